// The registry rows of the typed views of the lobby and table-access replies.
#include "mplib/views/LobbyReplies.h"

#define MP_VIEWS_FILE "mplib/views/LobbyReplies.def"
#define MP_VIEWS_TABLE LobbyReplies
#include "mplib/MpViewRowsExpand.h"
