// The one chat object of the program, kept by the overlay above every scene: it owns the chat
// panel and is the only place where chat reaches the network. What the player types goes out as
// table chat at a table and as lobby room chat elsewhere; the server's chat notices become lines
// in the panel, bubbles over the sender's seat and a new-message signal to the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "mplib/MpMessage.h"

class BoxChatNew;

class BoxChat : public engine::Node {
public:
    using PositionOfPlayer = std::function<engine::Vec2(const std::string& userName)>;
    using NewMessageCallback = std::function<void(const std::string& userName)>;

    // The message types of the chat: table chat both ways, lobby chat out and in.
    static constexpr unsigned int kTableChat = 80;
    static constexpr unsigned int kRoomChat = 223;
    static constexpr unsigned int kRoomChatNotice = 289;
    // What is sent goes out this long after the tap.
    static constexpr double kSendDelaySeconds = 0.15;
    // A bubble stands this far above the point the facade hands on (the panel lowers it again).
    static constexpr float kBubbleRaise = 25;

    static BoxChat* create();

    bool init() override;

    BoxChatNew* getBoxChatNew() const { return m_boxChatNew; }
    // Whether the panel shows (the facade itself always stands, for the bubbles).
    bool isVisible() const;
    using engine::Node::setVisible;
    // Shows or hides the chat panel, sliding when animated.
    void setVisible(bool visible, bool animated);
    // Both empty the panel: its lines, its bubbles and its input.
    void clearEmo();
    void clearChat();
    void resetChatBackground(bool lobby);
    // The panel refreshes its phrases itself when it is shown.
    void refreshQuickChat() {}
    void processChatEmo(int) {}
    void showBoxChatText(const std::string&, const engine::Vec2&, int) {}
    void showBoxChatEmo(int, const engine::Vec2&, int) {}
    // Sends the text 0.15 s later, as table chat or lobby chat by where the player is now.
    void processChat(const std::string& text);
    // The chat line of message 80 and the room chat line of message 289; neither is kept.
    void excuteChatNotify(const mp::protocol::MpMessage& message);
    void excuteChatRoomNotify(const mp::protocol::MpMessage& message);
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // True while the player is at a table: what is typed goes out as table chat.
    void setIsChatInGame(bool inGame) { m_isChatInGame = inGame; }
    bool getIsChatInGame() const { return m_isChatInGame; }
    // The seat lookup of the table, for the bubbles; the table empties it when it goes.
    void setFuncGetPositionPlayer(PositionOfPlayer fn) { m_positionOfPlayer = std::move(fn); }
    PositionOfPlayer getFuncGetPositionPlayer() const { return m_positionOfPlayer; }
    // Run with the sender's user name for every table chat line shown; an empty one is skipped.
    void setFuncNewMessageCallback(NewMessageCallback fn) { m_newMessageCallback = std::move(fn); }
    NewMessageCallback getFuncNewMessageCallback() const { return m_newMessageCallback; }

    BoxChat() = default;

private:
    void _send(const std::string& text, bool inGame);
    void _showChatNotify(const mp::protocol::MpMessage& message);

    BoxChatNew* m_boxChatNew = nullptr;
    PositionOfPlayer m_positionOfPlayer;
    NewMessageCallback m_newMessageCallback;
    bool m_isChatInGame = false;
};
