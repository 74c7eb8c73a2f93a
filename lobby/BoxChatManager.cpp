// The tabbed chat panel: its tabs, input row and message list, and the sends through its callbacks.
#include "lobby/BoxChatManager.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Stage.h"
#include "engine/Utf8.h"
#include "kit/TextFormat.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/ItemChatBox.h"
#include "overlay/BoxParts.h"
#include "state/GameCatalogue.h"
#include "state/UserInfo.h"

using box_parts::centred;

namespace {

// Runs a chat panel with a message area above an input row, and two grids, emoticons and ready
// phrases, that the tabs swap. A sent line is added to the local list first and then passed to the
// matching callback, if one is set. Lines live in two parallel vectors, nodes and heights, and
// their nodes all stand inside a single table cell. Appending a line ends in onReload, which trims
// the list, stacks the lines again and scrolls to the newest. The class itself serves as the
// list's data source and the input field's delegate.
constexpr float kInputWidth = 553;
constexpr float kInputHeight = 50;
constexpr float kInputFontSize = 18;
constexpr float kPhraseScale = 0.36f;
constexpr float kLineGap = 5;
constexpr float kLineIndent = 8;
// How far below its place the message area starts its slide.
constexpr float kOutputRise = 50;
// Light enough to read on the dark message area.
const engine::Color3 kOwnName(70, 190, 225);
const engine::Color3 kOtherName(200, 100, 100);

WButtonSprite* button(const std::string& picture, std::function<void()> action) {
    WButtonSprite* b = centred(WButtonSprite::create(picture, ""));
    b->setOnTouchFunc([action = std::move(action)] {
        box_parts::clickSound();
        action();
    });
    return b;
}

// A blank has no letter of its own to colour.
bool hasGlyph(const engine::Label* label, char32_t letter) {
    // A letter that the font gives no advance counts as missing, and updateChat then leaves it
    // uncoloured.
    return letter != U' ' && label->advanceOf(letter) > 0;
}

}  // namespace

BoxChatManager* BoxChatManager::create() {
    BoxChatManager* panel = new BoxChatManager();
    if (!panel->initBoxChat()) {
        // A failed panel gives up its only reference here. A good one is handed to the autorelease
        // pool, so a caller who wants to keep it has to add it to a parent or retain it.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool BoxChatManager::initBoxChat() {
    if (!engine::Node::init())
        return false;
    m_outputBox = WSprite::create("box_chat_output.png");
    m_outputBox->setAnchorPoint(engine::Vec2());
    addChild(m_outputBox);
    m_inputBox = WSprite::create("box_chat_input.png");
    m_inputBox->setAnchorPoint(engine::Vec2());
    addChild(m_inputBox);
    const engine::Size in = m_inputBox->getContentSize();

    m_tabMarker = centred(WSprite::create("choose_tab_chat.png"));
    const engine::Size marker = m_tabMarker->getContentSize();
    m_tabMarker->setVisible(false);
    m_tabMarker->setPositionY(in.height - marker.height / 2);
    m_inputBox->addChild(m_tabMarker);

    m_emoticonTab = button("btn_show_emo.png", [this] { chooseTab(0); });
    const float row = in.height - m_emoticonTab->getContentSize().height / 2;
    // The two tab buttons stand at 0.5 and 1.5 marker widths, because chooseTab centres the marker
    // at half its width plus the tab number times its width. A marker 120 wide gives 60 and 180 in
    // both places; a change to one has to be made to the other.
    m_emoticonTab->setPosition(marker.width / 2, row);
    m_inputBox->addChild(m_emoticonTab);
    m_textTab = button("btn_show_text.png", [this] { chooseTab(1); });
    m_textTab->setPosition(marker.width * 1.5f, row);
    m_inputBox->addChild(m_textTab);
    m_sendButton = button("btn_send_chat.png", [this] { onSend(); });
    m_sendButton->setPosition(in.width - m_sendButton->getContentSize().width / 2, row);
    m_inputBox->addChild(m_sendButton);

    m_input = centred(engine::EditBox::create(engine::Size(kInputWidth, kInputHeight), "editbox_chat.png"));
    m_input->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    m_input->setInputMode(engine::EditBox::InputMode::Any);
    m_input->setFont(ItemChatBox::kFont, kInputFontSize);
    m_input->setPlaceholderFont(ItemChatBox::kFont, kInputFontSize);
    m_input->setMaxLength(kMaxInput);
    m_input->setFontColor(engine::Color3(0, 0, 0));
    m_input->setPlaceholderFontColor(engine::Color3(125, 125, 125));
    m_input->setTag(1);
    m_input->setDelegate(this);
    // 276 is half of the field's width of 553, rounded down, so the field begins at the right edge
    // of the second tab.
    m_input->setPosition(m_textTab->getPositionX() + marker.width / 2 + 276, row);
    m_inputBox->addChild(m_input);

    m_emoticonGrid = engine::Node::create();
    m_emoticonGrid->setVisible(false);
    m_inputBox->addChild(m_emoticonGrid);
    for (int i = 0; i < ItemChatBox::kEmoticonCount; ++i) {
        WButtonSprite* cell = button("box_chat_emo.png", [this, i] { sendEmoChat(i); });
        const engine::Size size = cell->getContentSize();
        // Fourteen to a row, rows growing upward, with column 7 starting at the middle of the
        // input box. With cells of 50 by 50 in a box 800 wide, id 15 falls in column 1 of row 1
        // and is centred at 107, 76.
        cell->setPosition(
            size.width / 2 + in.width / 2 - (size.width + 3) * 7 + (size.width + 3) * float(i % 14),
            size.height / 2 + (size.height + 1) * float(i / 14));
        WSprite* emoticon = centred(WSprite::create(TextFormat::fill("emo%d_1.png", i)));
        const engine::Size own = emoticon->getContentSize();
        emoticon->setPosition(size.width / 2, size.height / 2);
        // Each axis is stretched on its own to fill the cell. A picture without a size is left
        // alone, as the scale would divide by zero.
        if (own.width > 0 && own.height > 0) {
            emoticon->setScaleX(size.width / own.width);
            emoticon->setScaleY(size.height / own.height);
        }
        cell->addChild(emoticon);
        m_emoticonGrid->addChild(cell);
        m_emoticonButtons.push_back(cell);
    }

    m_quickChatGrid = engine::Node::create();
    m_quickChatGrid->setVisible(false);
    m_inputBox->addChild(m_quickChatGrid);
    for (int i = 0; i < kPhrases; ++i) {
        WButtonSprite* phrase = button("box_quick_text.png", [this, i] { quickChat(i); });
        const engine::Size size = phrase->getContentSize();
        // Four to a row, the first row at the bottom. With buttons of 100 by 30, phrase 5 falls in
        // column 1 of row 1 and is centred at 161, 52.
        phrase->setPosition(size.width / 2 + 7 + float(i % 4) * (size.width + 4),
                            size.height / 2 + 5 + float(i / 4) * (size.height + 2));
        engine::Label* label = box_parts::fontLabel("", kPhraseScale, engine::Vec2(0.5f, 0.5f));
        label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        label->setPosition(size.width / 2, size.height / 2);
        phrase->addChild(label);
        m_quickChatGrid->addChild(phrase);
        m_quickChatButtons.push_back(phrase);
        m_quickChatLabels.push_back(label);
    }
    // Fills the labels made just above, so it has to come after the loop. The texts depend on the
    // current game and need another refresh when that changes.
    refreshQuickChat();

    const engine::Size out = m_outputBox->getContentSize();
    // The list gets its cell size from this class, which reads it from m_outputBox, so that box
    // has to exist by now. The list is 10 smaller each way and set in by 5, which leaves an even
    // margin.
    m_table = engine::TableView::create(this, engine::Size(out.width - 10, out.height - 10));
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setPosition(5, in.height + 5);
    addChild(m_table);
    // Besides choosing the phrases, this lifts the message area to the top edge of the input box,
    // where it has had no place until now.
    chooseTab(1);

    m_listener = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    m_listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    engine::Stage::instance().input().addListener(m_listener.get(), this);
    return true;
}

// --- Showing and hiding ---

void BoxChatManager::show() {
    m_input->setText("");
    // Has to run before the start positions are set below, because it puts the message area
    // straight at its final height.
    chooseTab(0);
    // A second call during a slide would otherwise leave the old moves running against the new
    // ones.
    m_inputBox->stopAllActions();
    m_outputBox->stopAllActions();
    m_table->stopAllActions();
    const float in = m_inputBox->getContentSize().height;
    m_inputBox->setVisible(true);
    m_outputBox->setVisible(true);
    m_outputBox->setOpacity(0);
    // The input box starts wholly below the panel's origin and slides up to it. The message area
    // follows 0.2 s later, moving and fading in at the same time.
    m_inputBox->setPosition(0, -in);
    m_inputBox->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0)));
    m_outputBox->setPosition(0, in - kOutputRise);
    m_outputBox->runAction(engine::Spawn::create(
        {engine::Sequence::create(
             {engine::DelayTime::create(0.2), engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, in))}),
         engine::Sequence::create({engine::DelayTime::create(0.2), engine::FadeIn::create(0.2)})}));
    // The list appears once the boxes have arrived.
    m_table->setVisible(false);
    m_table->runAction(engine::Sequence::create({engine::DelayTime::create(0.4), engine::Show::create()}));
    // hide() turns these off one by one, so showing the panel alone would not bring them back. The
    // grid buttons were already restored by chooseTab.
    m_emoticonTab->setVisible(true);
    m_textTab->setVisible(true);
    m_sendButton->setVisible(true);
    setVisible(true);
}

void BoxChatManager::hide() {
    // Text typed but not sent is thrown away whenever the panel closes, also after a quick phrase
    // or an emoticon.
    m_input->setText("");
    m_outputBox->setVisible(false);
    m_inputBox->setVisible(false);
    m_table->setVisible(false);
    m_emoticonTab->setVisible(false);
    m_textTab->setVisible(false);
    m_sendButton->setVisible(false);
    for (WButtonSprite* b : m_emoticonButtons)
        b->setVisible(false);
    for (WButtonSprite* b : m_quickChatButtons)
        b->setVisible(false);
    setVisible(false);
}

void BoxChatManager::chooseTab(int tab) {
    for (engine::Node* grid : {m_emoticonGrid, m_quickChatGrid})
        grid->setVisible(false);
    for (WButtonSprite* b : m_emoticonButtons)
        b->setVisible(false);
    for (WButtonSprite* b : m_quickChatButtons)
        b->setVisible(false);
    m_tabMarker->setVisible(true);
    // Tab 0 shows the emoticons and any other number the phrases, but the marker moves by the
    // number itself, so callers should pass only 0 or 1.
    const bool emoticons = tab == 0;
    (emoticons ? m_emoticonGrid : m_quickChatGrid)->setVisible(true);
    for (WButtonSprite* b : emoticons ? m_emoticonButtons : m_quickChatButtons)
        b->setVisible(true);
    const float width = m_tabMarker->getContentSize().width;
    m_tabMarker->setPositionX(width / 2 + float(tab) * width);
    m_outputBox->setPositionY(m_inputBox->getContentSize().height);
}

// --- Sending ---

// Some games share another game's phrases (the game catalogue says whose).
std::string BoxChatManager::quickChatKey(int gameId, int phrase) {
    // A game missing from the catalogue keeps its own id. If game 7 borrows from game 3, its
    // phrase 2 is looked up as "quick_chat3_2".
    if (const games::GameInfo* game = games::find(gameId))
        gameId = game->quickChatGame;
    return TextFormat::fill("quick_chat%d_%d", gameId, phrase);
}

void BoxChatManager::refreshQuickChat() {
    const int game = UserInfo::getInstance()->getGameId();
    for (size_t i = 0; i < m_quickChatLabels.size(); ++i)
        WXmlReader::getInstance()->setTextOf(m_quickChatLabels[i], quickChatKey(game, int(i) + 1));
}

void BoxChatManager::quickChat(int i) {
    if (i < 0 || i >= kPhrases)
        return;
    // Buttons count from 0 and keys from 1, so button 0 sends phrase 1. The text is looked up
    // again by key and not taken from the label.
    const std::string phrase = box_parts::text(quickChatKey(UserInfo::getInstance()->getGameId(), i + 1));
    // A game without phrases sends no empty line.
    if (!phrase.empty())
        sendChat(phrase);
    hide();
}

void BoxChatManager::onSend() {
    const std::string text = m_input->getText();
    // Sending with nothing typed closes the panel, while a real text leaves it open for the next
    // one. The Return key comes through here as well and behaves the same.
    if (text.empty()) {
        hide();
        return;
    }
    m_input->setText("");
    sendChat(text);
}

void BoxChatManager::sendChat(const std::string& text) {
    // The line is shown at once, without waiting for the callback or an answer. It carries the
    // player's full name, which is how updateChat knows to colour it as the player's own.
    updateChat(UserInfo::getInstance()->getFullName(), text);
    if (m_funcSendText)
        m_funcSendText(text);
}

void BoxChatManager::sendEmoChat(int id) {
    updateChatWithEmotion(UserInfo::getInstance()->getFullName(), id);
    if (m_funcSendEmo)
        m_funcSendEmo(id);
    hide();
}

void BoxChatManager::editBoxTextChanged(engine::EditBox*, const std::string&) {}

void BoxChatManager::editBoxReturn(engine::EditBox*) {
    onSend();
}

// --- Lines ---

engine::Node* BoxChatManager::_container() {
    // A line can arrive before the list has asked for its cell. The cell is then built here
    // through the same method, so there is only one container.
    if (!m_container)
        tableCellAtIndex(m_table, 0);
    return m_container;
}

engine::Label* BoxChatManager::_addLineLabel(engine::Node* line, const std::string& text) {
    engine::Label* label = box_parts::fontLabel(text, kLineScale, engine::Vec2(0.5f, 0.5f));
    label->setAlignment(engine::TextHAlignment::Left);
    const engine::Size size = label->getContentSize();
    // The label is centred on its position, so half the scaled width plus the indent puts its left
    // edge at the indent. The content size is unscaled, hence the factor.
    label->setPosition(size.width * kLineScale / 2 + kLineIndent, size.height * kLineScale / 2);
    line->addChild(label);
    return label;
}

void BoxChatManager::_appendLine(engine::Node* line, float height) {
    _container()->addChild(line);
    // Node and height go in together, because onReload and _removeLine use one index for both
    // vectors. The layout runs only after both are stored.
    m_lineHeights.push_back(height);
    m_lineNodes.push_back(line);
    onReload();
}

void BoxChatManager::updateChat(const std::string& name, const std::string& text) {
    engine::Node* line = engine::Node::create();
    // No line is longer than a player can type here: a longer one from the server is cut.
    engine::Label* label = _addLineLabel(line, name + ": " + engine::utf8::prefix(text, kMaxInput));
    const bool own = name == UserInfo::getInstance()->getFullName();
    // The name and its colon, counted in letters, not bytes.
    const std::vector<char32_t> letters = engine::utf8::decode(label->getString());
    // The extra 1 is the colon: the name "Ana" colours four letters. The minimum keeps the loop
    // inside the label's text should that be shorter.
    const size_t named = std::min(letters.size(), engine::utf8::length(name) + 1);
    for (size_t i = 0; i < named; ++i) {
        if (hasGlyph(label, letters[i]))
            label->setLetterColor(i, own ? kOwnName : kOtherName);
    }
    _appendLine(line, label->getContentSize().height * kLineScale + kLineGap);
}

void BoxChatManager::updateChatWithEmotion(const std::string& name, int id) {
    engine::Node* line = engine::Node::create();
    engine::Label* label = _addLineLabel(line, name + ": ");
    label->setColor(name == UserInfo::getInstance()->getFullName() ? kOwnName : kOtherName);
    WSprite* emoticon =
        centred(ItemChatBox::isEmoticonId(id) ? WSprite::create(TextFormat::fill("emo%d_1.png", id))
                                              : WSprite::create());
    emoticon->setScale(kLineScale);
    // The tag carries the id to onReload, which starts the animation from it. An id without
    // pictures gets an empty sprite, and onReload passes over it.
    emoticon->setTag(id);
    const engine::Size size = emoticon->getContentSize();
    // Half of both scaled widths are added to the label's centre, so the emoticon begins exactly
    // where the name ends.
    emoticon->setPosition(
        label->getPositionX() + label->getContentSize().width * kLineScale / 2 + size.width * kLineScale / 2,
        size.height * kLineScale / 2);
    line->addChild(emoticon);
    _appendLine(line, size.height * kLineScale);
}

void BoxChatManager::_removeLine(size_t index) {
    m_lineNodes[index]->removeFromParent();
    m_lineNodes.erase(m_lineNodes.begin() + long(index));
    m_lineHeights.erase(m_lineHeights.begin() + long(index));
}

void BoxChatManager::onReload() {
    // The oldest line is at index 0 and goes first.
    while (m_lineNodes.size() > kMaxLines)
        _removeLine(0);
    float y = 0;
    float total = 0;
    // Counts down from the newest line, which gets y 0, and stacks older ones above it. Heights of
    // 20, 30 and 25 from oldest to newest give y 55, 25 and 0, and a total of 75.
    for (size_t i = m_lineNodes.size(); i-- > 0;) {
        m_lineNodes[i]->setPosition(0, y);
        y += m_lineHeights[i];
        total += m_lineHeights[i];
        for (engine::Node* child : m_lineNodes[i]->getChildren()) {
            WSprite* emoticon = dynamic_cast<WSprite*>(child);
            if (!emoticon || !ItemChatBox::isEmoticonId(emoticon->getTag()))
                continue;
            // Each reload passes over every line again, so without the stop a sprite would collect
            // one more loop with every new message.
            emoticon->stopAllActions();
            emoticon->runAction(
                ItemChatBox::createEmoticonLoop(emoticon->getTag(), kEmoticonFrames, kEmoticonFrameSeconds));
        }
    }
    // The list asks for the cell size again here, and that size is the sum of the heights, so the
    // trimming has to be finished first.
    m_table->reloadData();
    // From the offset that shows the top of the lines, up by all but the shown height: the
    // newest line stands at the bottom of the list.
    if (total > 0)
        m_table->setContentOffset(engine::Vec2(0, m_table->minContainerOffset().y + total - kShownHeight));
}

void BoxChatManager::clearChat() {
    m_input->setText("");
    // Removing from the back spares the vectors from shifting the rest. The cell and its container
    // stay and take the next lines.
    while (!m_lineNodes.empty())
        _removeLine(m_lineNodes.size() - 1);
    m_table->reloadData();
}

// --- The list's one cell ---

ssize_t BoxChatManager::numberOfCellsInTableView(engine::TableView*) {
    // All lines share one cell, which grows with them; the row index is therefore ignored in the
    // methods below.
    return 1;
}

engine::Size BoxChatManager::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    float total = 0;
    for (float h : m_lineHeights)
        total += h;
    return engine::Size(m_outputBox->getContentSize().width - 10, total);
}

engine::TableViewCell* BoxChatManager::tableCellAtIndex(engine::TableView*, ssize_t) {
    // Made once and held by a counted reference, so the same cell, with every line in it, is
    // returned after each reload.
    if (!m_cell) {
        m_cell = engine::RefPtr<engine::TableViewCell>(engine::TableViewCell::create());
        m_container = engine::Node::create();
        m_cell->addChild(m_container);
    }
    return m_cell.get();
}

void BoxChatManager::tableCellTouched(engine::TableView*, engine::TableViewCell*) {}

void BoxChatManager::scrollViewDidScroll(engine::ScrollView*) {}

void BoxChatManager::scrollViewDidZoom(engine::ScrollView*) {}

// --- Touches ---

bool BoxChatManager::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A hidden panel refuses the touch, which leaves it to whatever else is listening.
    if (!WSprite::_isVisible(this))
        return false;
    // A touch above the message area closes the panel; the panel takes every touch while shown.
    if (convertToNodeSpace(touch->getLocation()).y > m_outputBox->getPositionY2())
        hide();
    // True even when the touch has just closed the panel, so that the closing tap does not also
    // press something behind it.
    return true;
}

void BoxChatManager::onTouchMoved(engine::Touch*, engine::Event*) {}

void BoxChatManager::onTouchEnded(engine::Touch*, engine::Event*) {}
