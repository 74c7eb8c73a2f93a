// The typed views of the friend, mail and invitation replies.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/FriendReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
