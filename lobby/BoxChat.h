// The chat box that the overlay owns and every scene shares: the chat panel and, at a table, the
// bubbles over the seats. Until the panel is drawn it records what it is told.
#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "mplib/MpMessage.h"
#include "overlay/StandInJournal.h"

class BoxChat : public engine::Node, public StandInJournal {
public:
    using PositionOfPlayer = std::function<engine::Vec2(const std::string& userName)>;

    static BoxChat* create();

    using engine::Node::setVisible;
    // Shows or hides the chat panel, sliding when animated.
    void setVisible(bool visible, bool animated);
    // The seat lookup of the table, for the bubbles.
    void setFuncGetPositionPlayer(PositionOfPlayer fn) { m_positionOfPlayer = std::move(fn); }
    PositionOfPlayer getFuncGetPositionPlayer() const { return m_positionOfPlayer; }
    void clearEmo();
    void clearChat();
    // The chat line of message 80 and the room chat line of message 289; neither is kept.
    void excuteChatNotify(const mp::protocol::MpMessage& message);
    void excuteChatRoomNotify(const mp::protocol::MpMessage& message);

    // --- At a table ---
    using NewMessageCallback = std::function<void(const std::string& userName)>;
    // True: what the player types goes out as table chat.
    void setIsChatInGame(bool inGame);
    bool getIsChatInGame() const { return m_isChatInGame; }
    // The list's background at 190; in the lobby (true) the quick-chat button takes no touch.
    void resetChatBackground(bool lobby);
    // The quick-chat phrases of the current game.
    void refreshQuickChat();
    // Run with the sender's user name for every table chat line shown; an empty one is skipped.
    void setFuncNewMessageCallback(NewMessageCallback fn) { m_newMessageCallback = std::move(fn); }
    NewMessageCallback getFuncNewMessageCallback() const { return m_newMessageCallback; }

    BoxChat() = default;

private:
    PositionOfPlayer m_positionOfPlayer;
    NewMessageCallback m_newMessageCallback;
    bool m_isChatInGame = false;
};
