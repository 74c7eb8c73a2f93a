// The registry rows of the typed views of the replies to the sit request, one per game.
#include "mplib/views/JoinReplies.h"

#define MP_VIEWS_FILE "mplib/views/JoinReplies.def"
#define MP_VIEWS_TABLE JoinReplies
#include "mplib/MpViewRowsExpand.h"
