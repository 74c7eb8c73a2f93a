// The bases of every typed view: the sign-in token of requests and pushes, the error of replies.
#pragma once

#include "mplib/MpViewSupport.h"

#define MP_VIEWS_FILE "mplib/views/Bases.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
