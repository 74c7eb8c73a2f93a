// The typed views of the profile, account and item replies.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/ProfileReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
