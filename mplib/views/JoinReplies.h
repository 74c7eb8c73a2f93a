// The typed views of the replies to the sit request, one per game.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/JoinReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
