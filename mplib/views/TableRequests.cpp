// The registry rows of the typed views of the requests a seated player sends, with the base of the
// card-action requests.
#include "mplib/views/TableRequests.h"

#define MP_VIEWS_FILE "mplib/views/TableRequests.def"
#define MP_VIEWS_TABLE TableRequests
#include "mplib/MpViewRowsExpand.h"
