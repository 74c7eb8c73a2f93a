// The lobby chat box on the home screen: a panel parked at the left edge whose handle sticks out
// and slides it in and out, with the lines of the lobby chat room. It keeps the lines it is given
// and shows the newest; the full list view, bad-word masking and the unread badge come with the
// lobby chat.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Label.h"
#include "kit/WButtonSprite.h"

class BoxChatRoomscene : public WButtonSprite {
public:
    // One line of the room.
    struct Line {
        int vip = 0;
        std::string userName;
        std::string fullName;
        std::string text;
        engine::Color3 colour;
    };

    static BoxChatRoomscene* create();
    bool initBox();

    // The handle's tap: the home screen slides the box.
    void setFuncMoveCallBack(std::function<void()> fn) { m_funcMoveCallBack = std::move(fn); }
    std::function<void()> getFuncMoveCallBack() const { return m_funcMoveCallBack; }

    void addMessage(int vip, const std::string& userName, const std::string& fullName,
                    const std::string& text, const engine::Color3& colour);
    // The room's history as the server sends it: lines by "|", fields by ";" (sender, text and an
    // optional colour).
    void ShowHistoryChat(const std::string& history);

    const std::vector<Line>& getLines() const { return m_lines; }
    WButtonSprite* getHandle() const { return m_handle; }
    // The newest line, as "sender: text" in its colour.
    engine::Label* getLastLineLabel() const { return m_lastLine; }

    BoxChatRoomscene() = default;

private:
    void _show(const Line& line);

    std::function<void()> m_funcMoveCallBack;
    WButtonSprite* m_handle = nullptr;
    engine::Label* m_lastLine = nullptr;
    std::vector<Line> m_lines;
};
