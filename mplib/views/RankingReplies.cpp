// The registry rows of the typed views of the ranking, event, task and lucky-draw replies.
#include "mplib/views/RankingReplies.h"

#define MP_VIEWS_FILE "mplib/views/RankingReplies.def"
#define MP_VIEWS_TABLE RankingReplies
#include "mplib/MpViewRowsExpand.h"
