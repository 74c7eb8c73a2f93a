// The chat object: the delayed send of table and lobby chat, and the notices it shows as lines.
#include "lobby/BoxChat.h"

#include <exception>
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "lobby/BoxChatNew.h"
#include "lobby/ChatColour.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpRequest.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"

namespace {
// Passes chat between the panel, the network and the table. Typed text comes back from the panel
// through its send callback, waits a moment and goes out as a table request or a lobby message.
// Incoming notices are unpacked here and handed to the panel as lines. The two functions that the
// table sets are optional, and each is tested before it is called.
const engine::Color3 kGreen(0, 255, 0);
}  // namespace

BoxChat* BoxChat::create() {
    return engine::makeNode<BoxChat>();
}

bool BoxChat::init() {
    if (!engine::Node::init())
        return false;
    m_boxChatNew = BoxChatNew::create();
    m_boxChatNew->setVisible(false, false);
    m_boxChatNew->setFuncSend([this](const std::string& text) { processChat(text); });
    addChild(m_boxChatNew);
    return true;
}

bool BoxChat::isVisible() const {
    return m_boxChatNew->isVisible();
}

void BoxChat::setVisible(bool visible, bool animated) {
    m_boxChatNew->setVisible(visible, animated);
}

void BoxChat::clearEmo() {
    m_boxChatNew->clearAnything();
}

void BoxChat::clearChat() {
    m_boxChatNew->clearAnything();
}

void BoxChat::resetChatBackground(bool lobby) {
    m_boxChatNew->resetChatBackground(lobby);
}

void BoxChat::processChat(const std::string& text) {
    // The wait outlasts the caller's string, so the text is copied. The table flag is captured now
    // as well: a player who leaves the table during the delay does not have the line sent to the
    // lobby instead.
    const std::string copy = text;
    const bool inGame = m_isChatInGame;
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kSendDelaySeconds),
                                  engine::CallFunc::create([this, copy, inGame] { _send(copy, inGame); })}));
}

void BoxChat::_send(const std::string& text, bool inGame) {
    engine::Scene* running = engine::Stage::instance().getRunningScene();
    if (inGame) {
        // Table chat only while a table runs: a line typed as the table went is dropped.
        if (!running || running->getTag() != BaseGameScene::kTableTag)
            return;
        mp::sendRequest<MpChatRequestMessage>(false, [&](auto& m) { m.setText(text); });
        return;
    }
    if (!running)
        return;
    auto* message = new mp::protocol::MpMessage(kRoomChat);
    // Field 0 carries the session token and field 64 the text; the room notice is read from field
    // 64 too.
    message->addString(0, UserInfo::getInstance()->getTokenId());
    message->addString(64, text);
    MpClientManager::getInstance()->sendMessage(message, false);
}

void BoxChat::excuteChatNotify(const mp::protocol::MpMessage& message) {
    // Nothing a notice carries (nor a lookup or callback it reaches) may stop the frame loop.
    try {
        _showChatNotify(message);
    } catch (const std::exception& error) {
        engine::Log::print("BoxChat: chat notice not shown: %s\n", error.what());
    }
}

void BoxChat::_showChatNotify(const mp::protocol::MpMessage& message) {
    const MpChatRequestMessage::Reader notice(message);
    // The results of the getters below are not checked, so each value starts out empty or 0.
    std::string userName;
    std::string fullName;
    std::string text;
    uint8_t vip = 0;
    uint32_t emoticon = 0;
    notice.getUsername(userName);
    notice.getFullname(fullName);
    notice.getText(text);
    notice.getVip(vip);
    notice.getEmotionID(emoticon);
    const engine::Color3 colour = readChatColour(message.getString(100, ""));
    m_boxChatNew->addMessage(vip, userName, fullName, text, colour);
    // Without a seat lookup the line still appears in the panel, but no bubble is shown.
    if (m_positionOfPlayer) {
        engine::Vec2 seat = m_positionOfPlayer(userName);
        seat.y += kBubbleRaise;
        m_boxChatNew->addChatbox(userName, text, seat);
    }
    // Runs last, so an exception thrown by the callback leaves the line and the bubble already in
    // place.
    if (m_newMessageCallback)
        m_newMessageCallback(userName);
}

void BoxChat::excuteChatRoomNotify(const mp::protocol::MpMessage& message) {
    try {
        const std::string sender = message.getString(4, "");
        const std::string text = message.getString(64, "");
        // A room notice has no seat and no new-message signal. Its sender goes in as the full
        // name, with an empty user name and vip 0.
        m_boxChatNew->addMessage(0, "", sender, text, kGreen);
    } catch (const std::exception& error) {
        engine::Log::print("BoxChat: room chat notice not shown: %s\n", error.what());
    }
}

std::vector<std::string> BoxChat::split(const std::string& text, char delimiter) {
    return BoxChatNew::split(text, delimiter);
}
