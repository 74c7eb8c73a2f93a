// The chat panel that slides up from the bottom of the screen over a table or the lobby: the list
// of chat lines, the input with its send button and, below it, the 28 emoticons or the eight
// quick phrases of the current game. Apart from the panel it shows the speech bubbles at the
// seats, which stay while the panel is closed. It never talks to the server: what the player
// sends goes to the send callback, and lines and bubbles are pushed into it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine
class ItemChatBox;
class WButtonSprite;
class WSprite;

class BoxChatNew : public engine::Node, public engine::EditBoxDelegate {
public:
    static constexpr size_t kMaxLines = 100;
    static constexpr size_t kMaxBadWords = 255;
    static constexpr int kMaxInput = 70;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kBubbleSeconds = 5.0;
    // A bubble serves every message whose point lies closer than this to it.
    static constexpr float kBubbleReach = 100;
    static constexpr int kArrowFadeIn = 98;
    static constexpr int kArrowFadeOut = 99;
    static constexpr const char* kBadWordsKey = "txt_chat_character_infringe";

    static BoxChatNew* create();

    bool init() override;
    void update(float dt) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    using engine::Node::setVisible;
    void setVisible(bool show, bool animated);
    // Whether the panel shows.
    bool isVisible() const;
    void addMessage(uint8_t vip, const std::string& userName, const std::string& fullName,
                    const std::string& text, const engine::Color3& colour);
    void addChatbox(const std::string& userName, const std::string& text, const engine::Vec2& point);
    void clearAnything();
    void resetChatBackground(bool lobby);
    void changeMode(int mode);
    void insertEmo(int id);
    void onSend(const std::string& text);
    void preloadQuickchat();
    // Whether a slide runs; when none does, a 0.3 s slide window starts.
    bool isRunningEffect();
    bool onKeyback();
    ItemChatBox* getItemChatboxByPosition(const engine::Vec2& point) const;
    ItemChatBox* getItemChatboxByUsername(const std::string& userName) const;

    static std::vector<std::string> split(const std::string& text, char delimiter);
    static std::string ReplaceString(std::string text, const std::string& from, const std::string& to);
    // The words of the bad-word entry: empty ones skipped (they would mask every gap), the first
    // kMaxBadWords kept.
    static std::vector<std::string> readBadWords(const std::string& entry);
    // Every bad word of the list replaced by "***".
    std::string maskBadWords(std::string text) const;

    void setFuncSend(std::function<void(const std::string&)> fn) { m_funcSend = std::move(fn); }

    // --- What the owner and the tests read ---
    const std::vector<ItemChatBox*>& getLines() const { return m_lines; }
    const std::vector<ItemChatBox*>& getBubbles() const { return m_bubbles; }
    engine::EditBox* getInput() const { return m_input; }
    engine::ScrollView* getListView() const { return m_listView; }
    WSprite* getArrow() const { return m_arrow; }
    WSprite* getInputPanel() const { return m_inputPanel; }
    WSprite* getListPanel() const { return m_listPanel; }
    WButtonSprite* getSendButton() const { return m_sendButton; }
    WButtonSprite* getEmoticonButton() const { return m_emoticonButton; }
    WButtonSprite* getQuickChatButton() const { return m_quickChatButton; }
    engine::Node* getEmoticonGrid() const { return m_emoticonGrid; }
    engine::Node* getQuickChatGrid() const { return m_quickChatGrid; }
    const std::vector<engine::Label*>& getQuickChatLabels() const { return m_quickChatLabels; }
    // The 8 phrase buttons, then the 28 emoticon buttons.
    const std::vector<WButtonSprite*>& getGridButtons() const { return m_gridButtons; }
    const std::vector<std::string>& getBadWords() const { return m_badWords; }
    int getMode() const { return m_mode; }
    engine::Node* getBubbleLayer() const { return m_bubbleLayer; }

    BoxChatNew();

private:
    bool _listAtBottom(float within) const;
    engine::Vec2 _openInput() const;
    engine::Vec2 _openList() const;
    engine::Vec2 _closedInput() const;
    engine::Vec2 _closedList() const;
    bool _touchBegan(engine::Touch* touch);

    std::function<void(const std::string&)> m_funcSend;
    engine::Size m_screenSize;
    engine::Node* m_bubbleLayer = nullptr;
    engine::Node* m_touchLayer = nullptr;
    engine::RefPtr<engine::TouchListener> m_listener;
    engine::Node* m_root = nullptr;
    WSprite* m_inputPanel = nullptr;
    WSprite* m_listPanel = nullptr;
    WSprite* m_arrow = nullptr;
    engine::ScrollView* m_listView = nullptr;
    engine::EditBox* m_input = nullptr;
    WButtonSprite* m_sendButton = nullptr;
    WButtonSprite* m_emoticonButton = nullptr;
    WButtonSprite* m_quickChatButton = nullptr;
    engine::Node* m_emoticonGrid = nullptr;
    engine::Node* m_quickChatGrid = nullptr;
    std::vector<engine::Label*> m_quickChatLabels;
    std::vector<WButtonSprite*> m_gridButtons;
    std::vector<ItemChatBox*> m_lines;
    std::vector<ItemChatBox*> m_bubbles;
    bool m_effectRunning = false;
    int m_quickChatGameId = -1;
    int m_mode = -1;
    std::vector<std::string> m_badWords;
};
