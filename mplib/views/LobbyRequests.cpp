// The registry rows of the typed views of the lobby requests: games, rooms, tables, rankings, invitations,
// friends and mail.
#include "mplib/views/LobbyRequests.h"

#define MP_VIEWS_FILE "mplib/views/LobbyRequests.def"
#define MP_VIEWS_TABLE LobbyRequests
#include "mplib/MpViewRowsExpand.h"
