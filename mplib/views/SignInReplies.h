// The typed views of the sign-in, registration and forgotten-password replies.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/SignInReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
