// The registry rows of the typed views of the friend, mail and invitation replies.
#include "mplib/views/FriendReplies.h"

#define MP_VIEWS_FILE "mplib/views/FriendReplies.def"
#define MP_VIEWS_TABLE FriendReplies
#include "mplib/MpViewRowsExpand.h"
