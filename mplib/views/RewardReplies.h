// The typed views of the reward, top-up, exchange and transfer replies.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/RewardReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
