// The registry rows of the bases of every typed view: the sign-in token of requests and pushes, the error of
// replies.
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/Bases.def"
#define MP_VIEWS_TABLE Bases
#include "mplib/MpViewRowsExpand.h"
