// The registry rows of the typed views of the table pushes of seats, deals and table settings.
#include "mplib/views/SeatPushes.h"

#define MP_VIEWS_FILE "mplib/views/SeatPushes.def"
#define MP_VIEWS_TABLE SeatPushes
#include "mplib/MpViewRowsExpand.h"
