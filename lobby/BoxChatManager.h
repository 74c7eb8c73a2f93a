// A chat panel with two tabs, the 28 emoticons and the eight quick phrases of the current game,
// under an input row and over a message list. The player's own lines show at once; what the
// player sends goes to the owner's two callbacks (text and emoticon id), and the owner pushes the
// other players' lines in. The owner creates it, places it and shows or hides it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/TableView.h"

namespace engine {
class Label;
}
class WButtonSprite;
class WSprite;

class BoxChatManager : public engine::Node,
                       public engine::EditBoxDelegate,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate {
public:
    static constexpr size_t kMaxLines = 60;
    static constexpr int kMaxInput = 100;
    static constexpr int kPhrases = 8;
    static constexpr float kLineScale = 0.4f;
    // The list's content offset is reckoned against a view this high.
    static constexpr float kShownHeight = 160;
    static constexpr int kEmoticonFrames = 15;
    static constexpr float kEmoticonFrameSeconds = 0.1f;
    static constexpr double kSlideSeconds = 0.25;

    static BoxChatManager* create();
    bool initBoxChat();

    void show();
    void hide();
    // 0 the emoticons, any other value the quick phrases.
    void chooseTab(int tab);
    void refreshQuickChat();
    // Sends phrase i (0 to 7) and hides.
    void quickChat(int i);
    // Sends the input's text; an empty input hides the panel.
    void onSend();
    void sendChat(const std::string& text);
    void sendEmoChat(int id);
    void updateChat(const std::string& name, const std::string& text);
    void updateChatWithEmotion(const std::string& name, int id);
    void clearChat();
    void onReload();

    // The text-table key of phrase 1 to 8 of a game; Lieng, Xi To and Tien len speak the phrases
    // of Ba Cay, Poker and Sam.
    static std::string quickChatKey(int gameId, int phrase);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Told each text and each emoticon id the player sends.
    void setFuncSendText(std::function<void(const std::string&)> fn) { m_funcSendText = std::move(fn); }
    void setFuncSendEmo(std::function<void(int)> fn) { m_funcSendEmo = std::move(fn); }

    // --- What the owner and the tests read ---
    WSprite* getOutputBox() const { return m_outputBox; }
    WSprite* getInputBox() const { return m_inputBox; }
    WSprite* getTabMarker() const { return m_tabMarker; }
    WButtonSprite* getEmoticonTab() const { return m_emoticonTab; }
    WButtonSprite* getTextTab() const { return m_textTab; }
    WButtonSprite* getSendButton() const { return m_sendButton; }
    engine::EditBox* getInput() const { return m_input; }
    engine::Node* getEmoticonGrid() const { return m_emoticonGrid; }
    engine::Node* getQuickChatGrid() const { return m_quickChatGrid; }
    const std::vector<WButtonSprite*>& getEmoticonButtons() const { return m_emoticonButtons; }
    const std::vector<WButtonSprite*>& getQuickChatButtons() const { return m_quickChatButtons; }
    const std::vector<engine::Label*>& getQuickChatLabels() const { return m_quickChatLabels; }
    engine::TableView* getTable() const { return m_table; }
    engine::Node* getContainer() const { return m_container; }
    const std::vector<engine::Node*>& getLineNodes() const { return m_lineNodes; }
    const std::vector<float>& getLineHeights() const { return m_lineHeights; }

    BoxChatManager() = default;

private:
    engine::Node* _container();
    // A line node holding "name: " (and the text), its label placed as every line's.
    engine::Label* _addLineLabel(engine::Node* line, const std::string& text);
    void _appendLine(engine::Node* line, float height);
    void _removeLine(size_t index);

    std::function<void(const std::string&)> m_funcSendText;
    std::function<void(int)> m_funcSendEmo;
    WSprite* m_outputBox = nullptr;
    WSprite* m_inputBox = nullptr;
    WSprite* m_tabMarker = nullptr;
    WButtonSprite* m_emoticonTab = nullptr;
    WButtonSprite* m_textTab = nullptr;
    WButtonSprite* m_sendButton = nullptr;
    engine::EditBox* m_input = nullptr;
    engine::Node* m_emoticonGrid = nullptr;
    engine::Node* m_quickChatGrid = nullptr;
    std::vector<WButtonSprite*> m_emoticonButtons;
    std::vector<WButtonSprite*> m_quickChatButtons;
    std::vector<engine::Label*> m_quickChatLabels;
    engine::TableView* m_table = nullptr;
    // The one cell, kept for the panel's life: the lines live in its container.
    engine::RefPtr<engine::TableViewCell> m_cell;
    engine::Node* m_container = nullptr;
    engine::RefPtr<engine::TouchListener> m_listener;
    std::vector<engine::Node*> m_lineNodes;
    std::vector<float> m_lineHeights;
};
