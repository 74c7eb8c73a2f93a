// The lobby chat box on the home screen: a panel parked at the left edge whose animated handle
// sticks out and asks the home screen to slide it in and out. It lists the lines of the lobby
// chat room (the history handed over on joining, then every new line), masks the bad words,
// counts the lines that came while it was closed on a badge of the handle, and opens the
// overlay's chat panel for typing. It only displays: nothing is sent from here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "kit/WButtonSprite.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine
class ItemChatBox;
class WSprite;

class BoxChatRoomscene : public WButtonSprite {
public:
    // The list keeps this many lines, the oldest going first; a history is read up to its 255th
    // line and the bad-word list up to its 255th word.
    static constexpr size_t kMaxLines = 100;
    static constexpr size_t kMaxHistoryLines = 255;
    static constexpr float kListWidth = 185;
    static constexpr float kListHeight = 190;
    static constexpr float kLineGap = 5;
    static constexpr uint8_t kFontSize = 14;
    static constexpr double kLineSeconds = 0.3;
    static constexpr float kScrollSeconds = 0.15f;
    // After a taken tap the handle rests this long.
    static constexpr double kTapGuardSeconds = 1.0;
    // From this many unread lines on the badge says "99+".
    static constexpr int kManyUnread = 100;
    static constexpr const char* kNewMessageSound = "sound_new_message.mp3";

    static BoxChatRoomscene* create();
    bool initBox();

    virtual std::function<void(unsigned)> getFunChangeBets() const { return m_funChangeBets; }
    virtual void setFunChangeBets(std::function<void(unsigned)> fn) { m_funChangeBets = std::move(fn); }
    virtual std::function<void(unsigned)> getFunChangeTableInfo() const { return m_funChangeTableInfo; }
    virtual void setFunChangeTableInfo(std::function<void(unsigned)> fn) {
        m_funChangeTableInfo = std::move(fn);
    }
    // The handle's tap: the home screen slides the box.
    virtual std::function<void()> getFuncMoveCallBack() const { return m_funcMoveCallBack; }
    virtual void setFuncMoveCallBack(std::function<void()> fn) { m_funcMoveCallBack = std::move(fn); }

    // A new line of the room; while the box is closed it sounds and is counted on the badge.
    void addMessage(uint8_t vip, const std::string& userName, const std::string& fullName,
                    const std::string& text, const engine::Color3& colour);
    // A line of the history: neither sounded nor counted.
    void addMessageHistory(uint8_t vip, const std::string& userName, const std::string& fullName,
                           const std::string& text, const engine::Color3& colour);
    // The room's history as the server sends it: lines by "|", fields by ";" (sender, text and an
    // optional colour "r,g,b"); a line of fewer than two fields is skipped, and a colour that is
    // not three numbers gives green.
    void ShowHistoryChat(const std::string& history);
    // The open button: the overlay's chat panel slides in.
    void btnAgreeClicked();
    void btnIgnoreClicked();
    // Takes every line off the list.
    void clearAnything();
    static std::vector<std::string> split(const std::string& text, char delimiter);
    // Every place where `word` stands in `text`, its letters A to Z read as a to z, becomes
    // `mask`, left to right without overlaps; a word with capitals thus never matches, and an
    // empty word changes nothing.
    static std::string ReplaceString(const std::string& text, const std::string& word,
                                     const std::string& mask);
    // The text with each bad word, in list order, masked by "***".
    std::string maskBadWords(std::string text) const;

    // --- What the home screen and the tests read ---
    const std::vector<ItemChatBox*>& getLines() const { return m_lines; }
    WButtonSprite* getHandle() const { return m_handle; }
    WButtonSprite* getOpenButton() const { return m_openButton; }
    WSprite* getBadge() const { return m_badge; }
    engine::Label* getCounterLabel() const { return m_counterLabel; }
    engine::ScrollView* getListView() const { return m_listView; }
    int getUnread() const { return m_unread; }
    bool isTapReady() const { return m_tapReady; }
    const std::vector<std::string>& getBadWords() const { return m_badWords; }

    BoxChatRoomscene() = default;

private:
    void _onHandleTapped();

    std::function<void()> m_funcMoveCallBack;
    std::function<void(unsigned)> m_funChangeBets;
    std::function<void(unsigned)> m_funChangeTableInfo;
    WButtonSprite* m_openButton = nullptr;
    WButtonSprite* m_handle = nullptr;
    engine::ScrollView* m_listView = nullptr;
    std::vector<ItemChatBox*> m_lines;
    WSprite* m_badge = nullptr;
    engine::Label* m_counterLabel = nullptr;
    int m_unread = 0;
    bool m_tapReady = true;
    std::vector<std::string> m_badWords;
};
