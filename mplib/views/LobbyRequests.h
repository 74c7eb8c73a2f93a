// The typed views of the lobby requests: games, rooms, tables, rankings, invitations, friends and mail.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/LobbyRequests.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
