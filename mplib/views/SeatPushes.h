// The typed views of the table pushes of seats, deals and table settings.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/SeatPushes.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
