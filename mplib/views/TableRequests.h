// The typed views of the requests a seated player sends, with the base of the card-action requests.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/TableRequests.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
