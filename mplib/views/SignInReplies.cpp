// The registry rows of the typed views of the sign-in, registration and forgotten-password replies.
#include "mplib/views/SignInReplies.h"

#define MP_VIEWS_FILE "mplib/views/SignInReplies.def"
#define MP_VIEWS_TABLE SignInReplies
#include "mplib/MpViewRowsExpand.h"
