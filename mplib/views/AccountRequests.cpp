// The registry rows of the sign-in and account requests and of the pushes outside the table.
#include "mplib/views/AccountRequests.h"

#define MP_VIEWS_FILE "mplib/views/AccountRequests.def"
#define MP_VIEWS_TABLE AccountRequests
#include "mplib/MpViewRowsExpand.h"
