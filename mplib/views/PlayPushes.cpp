// The registry rows of the typed views of the table pushes of plays, bets and results, with the base of the
// card-action pushes.
#include "mplib/views/PlayPushes.h"

#define MP_VIEWS_FILE "mplib/views/PlayPushes.def"
#define MP_VIEWS_TABLE PlayPushes
#include "mplib/MpViewRowsExpand.h"
