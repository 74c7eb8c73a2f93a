// The registry rows of the typed views of the profile, account and item replies.
#include "mplib/views/ProfileReplies.h"

#define MP_VIEWS_FILE "mplib/views/ProfileReplies.def"
#define MP_VIEWS_TABLE ProfileReplies
#include "mplib/MpViewRowsExpand.h"
