// The registry rows of the typed views of the item, reward and money requests.
#include "mplib/views/EconomyRequests.h"

#define MP_VIEWS_FILE "mplib/views/EconomyRequests.def"
#define MP_VIEWS_TABLE EconomyRequests
#include "mplib/MpViewRowsExpand.h"
