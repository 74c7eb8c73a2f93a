// The typed views of the table pushes of plays, bets and results, with the base of the card-action pushes.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/PlayPushes.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
