// The one way a typed request goes out: made here, stamped with the sign-in token (tag 0, first),
// filled by the caller and queued on the connection manager, which owns it from then on; and the
// same for the one-shot sender.
#pragma once

#include <memory>
#include <utility>

#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpTcpManager.h"
#include "state/UserInfo.h"

namespace mp {

// For a request that carries the token alone.
struct NoFields {
    template <class Request>
    void operator()(Request&) const {}
};

template <class Request, class Fill = NoFields>
void sendRequest(bool awaitReply, Fill&& fill = {}) {
    auto request = std::make_unique<Request>();
    request->setTokenId(UserInfo::getInstance()->getTokenId());
    std::forward<Fill>(fill)(*request);
    MpClientManager::getInstance()->sendMessage(request.release(), awaitReply);
}

// A typed message for the one-shot sender, which carries no sign-in token (the purchase
// receipts); the sender owns it from here.
template <class Request, class Fill>
void sendOneShot(Fill&& fill) {
    auto message = std::make_unique<Request>();
    std::forward<Fill>(fill)(*message);
    MpTcpManager::create()->sendMessage(message.release(), false);
}

}  // namespace mp
