// What the hub's friends, mail and chat reply handlers share: their screen, the wait and the error.
#include "shell/HubReplies.h"

#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace hub_replies {

// The unsigned form is what refusedShown compares with 0, so a negative code also counts as a
// refusal.
uint32_t codeOf(const mp::protocol::MpMessage& reply) {
    return static_cast<uint32_t>(reply.getInt(1));
}

std::string errorTextOf(const mp::protocol::MpMessage& reply) {
    return reply.getString(2, "");
}

void hideWaiting() {
    TopLayer* top = TopLayer::getInstance();
    // Both tests are needed: a visible dialog that is not in its process state is a message for
    // the player and must stay.
    if (top->getBoxDialog()->isVisible() && top->getBoxDialog()->isEnableProcess())
        top->dialogHidden(-1);
}

void showServerError(const mp::protocol::MpMessage& reply) {
    TopLayer::getInstance()->notificationFromServer(static_cast<int>(codeOf(reply)), errorTextOf(reply),
                                                    nullptr, nullptr, nullptr);
}

// Leaves out the reply's text, unlike showServerError, so errorTextOf is not asked here.
void showServerCode(const mp::protocol::MpMessage& reply) {
    TopLayer::getInstance()->notificationFromServer(static_cast<int>(codeOf(reply)), nullptr, nullptr,
                                                    nullptr);
}

bool refusedShown(const mp::protocol::MpMessage& reply) {
    if (codeOf(reply) == 0)
        return false;
    showServerError(reply);
    return true;
}

bool acceptedAfterWaiting(const mp::protocol::MpMessage& reply) {
    // Waiting closes first, so that this step cannot touch the notice refusedShown may open next.
    hideWaiting();
    return !refusedShown(reply);
}

// Allocated with new and handed over as a plain pointer; the caller adds its own fields after tag
// 0.
mp::protocol::MpMessage* newRequest(unsigned int type) {
    auto* request = new mp::protocol::MpMessage(type);
    request->addString(0, UserInfo::getInstance()->getTokenId());
    return request;
}

}  // namespace hub_replies
