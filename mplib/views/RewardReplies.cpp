// The registry rows of the typed views of the reward, top-up, exchange and transfer replies.
#include "mplib/views/RewardReplies.h"

#define MP_VIEWS_FILE "mplib/views/RewardReplies.def"
#define MP_VIEWS_TABLE RewardReplies
#include "mplib/MpViewRowsExpand.h"
