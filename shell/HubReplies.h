// What the hub's reply handlers of the friends, mail and chat traffic share: the screen a reply is
// for, the waiting indicator they close and the server error they show.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "mplib/MpMessage.h"
#include "shell/SceneType.h"

namespace hub_replies {

// The current screen as `Screen` when its tag is `tag`, else null.
template <class Screen>
Screen* screenAs(engine::Node* current, SceneType tag) {
    return current && current->getTag() == tag ? dynamic_cast<Screen*>(current) : nullptr;
}

// The reply's error code (tag 1; 0 when absent) and text (tag 2; empty when absent).
uint32_t codeOf(const mp::protocol::MpMessage& reply);
std::string errorTextOf(const mp::protocol::MpMessage& reply);

// Closes the waiting indicator when it shows; a message box that shows something else stays.
void hideWaiting();
// The server's code with the reply's text, or without it.
void showServerError(const mp::protocol::MpMessage& reply);
void showServerCode(const mp::protocol::MpMessage& reply);

// Whether the reply is refused (its code is not 0); shows the code with the reply's text then.
bool refusedShown(const mp::protocol::MpMessage& reply);
// Closes the waiting indicator, then whether the reply went well (a refusal is shown).
bool acceptedAfterWaiting(const mp::protocol::MpMessage& reply);

// A request of the type carrying the sign-in token in tag 0, the tag every lobby request begins with.
mp::protocol::MpMessage* newRequest(unsigned int type);

}  // namespace hub_replies
