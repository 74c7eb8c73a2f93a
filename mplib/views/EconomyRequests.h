// The typed views of the item, reward and money requests.
#pragma once

#include "mplib/MpViewSupport.h"
#include "mplib/views/Bases.h"

namespace mp::views {

// The purchase receipt names its platform before any other parameter, in both constructors.
inline void addPurchasePlatform(mp::protocol::MpMessage& message) {
    message.addString(9, "a");
}

}  // namespace mp::views

#define MP_VIEWS_FILE "mplib/views/EconomyRequests.def"
#include "mplib/MpViewExpand.h"
#undef MP_VIEWS_FILE
