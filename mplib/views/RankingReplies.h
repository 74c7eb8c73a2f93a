// The typed views of the ranking, event, task and lucky-draw replies.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/RankingReplies.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
