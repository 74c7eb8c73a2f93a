// The typed views of the lobby and table-access replies.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/LobbyReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
