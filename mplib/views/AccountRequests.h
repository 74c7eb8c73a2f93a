// The typed views of the sign-in and account requests, and the pushes that reach the player outside the table
// rules.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/AccountRequests.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
