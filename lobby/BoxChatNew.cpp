// The sliding chat panel: the list of lines, the input with its send button, the emoticons and phrases.
#include "lobby/BoxChatNew.h"

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "engine/Stage.h"
#include "engine/Utf8.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/ChatLineStack.h"
#include "lobby/ItemChatBox.h"
#include "overlay/BoxHuInGame.h"
#include "state/UserInfo.h"

namespace {

// The width and height of the list's visible window, in which the lines scroll. addMessage uses
// the same numbers for the content size and the stacking, so window and layout have to change
// together.
constexpr float kListWidth = 780;
constexpr float kListHeight = 174;
constexpr float kLineGap = 5;
// Touches above this distance from the top of the screen close the open panel.
constexpr float kCloseStrip = 185;
constexpr int kPhrases = 8;
constexpr uint8_t kFontSize = 18;
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kBubbleColour(0, 255, 0);

void click() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
}

}  // namespace

// The mode is chosen only once the node exists, because changeMode works on the two mode buttons
// and the two grids that init builds.
BoxChatNew* BoxChatNew::create() {
    BoxChatNew* panel = engine::makeNode<BoxChatNew>();
    if (panel)
        panel->changeMode(0);
    return panel;
}

// The word list is read once, here, and then serves both the lines and the bubbles for the panel's
// whole life.
BoxChatNew::BoxChatNew()
    : m_screenSize(engine::Stage::instance().getVisibleSize()),
      m_badWords(readBadWords(WXmlReader::getInstance()->getNodeTextByTagName(kBadWordsKey, "", ""))) {}

// Builds everything once, with the root hidden. Three layers share the node: bubbles at 10, the
// touch layer at 15 and the panel itself at 20. Bubbles hang outside the root, so they can show
// while the panel is closed.
bool BoxChatNew::init() {
    if (!engine::Node::init())
        return false;
    const float w = m_screenSize.width;
    m_bubbleLayer = engine::Node::create();
    addChild(m_bubbleLayer, 10);
    m_touchLayer = engine::Node::create();
    addChild(m_touchLayer, 15);
    m_listener = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return _touchBegan(touch); };
    engine::Stage::instance().input().addListener(m_listener.get(), m_touchLayer);
    m_root = engine::Node::create();
    m_root->setVisible(false);
    addChild(m_root, 20);

    m_inputPanel = WSprite::create("box_chat_input.png");
    m_inputPanel->setAnchorPoint(kCentre);
    m_root->addChild(m_inputPanel, 2);
    m_listPanel = WSprite::create("img_chat_up_bg.png");
    m_listPanel->setAnchorPoint(kCentre);
    m_root->addChild(m_listPanel, 1);
    m_inputPanel->setPosition(_openInput());
    m_listPanel->setPosition(_openList());
    (void)w;

    // Centres the list window in its panel and lifts it by one point: a panel 800 by 200 puts it
    // at x (800 - 780) / 2 = 10 and y (200 - 174) / 2 + 1 = 14.
    const engine::Size list = m_listPanel->getContentSize();
    m_listView = addClippedChatList(
        m_listPanel, engine::Vec2((list.width - kListWidth) / 2, (list.height - kListHeight) / 2 + 1),
        engine::Size(kListWidth, kListHeight));

    // The arrow tells a player who has scrolled up that newer lines wait below. It is turned a
    // quarter, so its width has become its height on screen, which is why y is reckoned from the
    // width as well.
    m_arrow = WSprite::create("img_main_arrow.png");
    m_arrow->setAnchorPoint(kCentre);
    m_arrow->setRotation(-90);
    const float arrowWidth = m_arrow->getContentSize().width;
    m_arrow->setPosition(list.width - arrowWidth / 2 - 5, arrowWidth / 2 + 3);
    // The two moves cancel out, so the endless bobbing never drifts from its place.
    m_arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(0.5, engine::Vec2(0, 10)),
                                  engine::MoveBy::create(0.5, engine::Vec2(0, -10))})));
    // Starts unseen; addMessage fades it in and update fades it out again.
    m_arrow->setOpacity(0);
    m_listPanel->addChild(m_arrow);

    const engine::Size input = m_inputPanel->getContentSize();
    WSprite* bottom = WSprite::create("img_chat_bottom_up.png");
    bottom->setAnchorPoint(kCentre);
    bottom->setPosition(bottom->getContentSize().width / 2, bottom->getContentSize().height / 2);
    m_inputPanel->addChild(bottom);
    m_emoticonGrid = engine::Node::create();
    bottom->addChild(m_emoticonGrid);
    m_quickChatGrid = engine::Node::create();
    bottom->addChild(m_quickChatGrid);

    // Two rows of four, 200 apart: phrases 0 to 3 stand at x 100, 300, 500 and 700 on y 79, and
    // phrases 4 to 7 at the same x on y 26.
    for (int i = 0; i < kPhrases; ++i) {
        WButtonSprite* phrase = WButtonSprite::create("img_chat_quicktext_bg.png", "");
        phrase->setAnchorPoint(kCentre);
        phrase->setEffect(7, 1.0f);
        phrase->setPosition(float(i % 4) * 200 + 100, i < 4 ? 79 : 26);
        engine::Label* label =
            engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Center, 160);
        label->setAnchorPoint(kCentre);
        label->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        label->setScale(0.32f);
        label->setPosition(phrase->getContentSize().width / 2, phrase->getContentSize().height / 2);
        phrase->addChild(label);
        // The label is read at the moment of the touch, so the button sends whatever
        // preloadQuickchat put there last, though the label is still empty here.
        phrase->setOnTouchFunc([this, label] { onSend(label->getString()); });
        m_quickChatGrid->addChild(phrase);
        m_quickChatLabels.push_back(label);
        m_gridButtons.push_back(phrase);
    }
    for (int i = 0; i < ItemChatBox::kEmoticonCount; ++i) {
        const int c = i % 14;
        WSprite* cell = WSprite::create("box_chat_emo.png");
        cell->setAnchorPoint(kCentre);
        // Fourteen cells of 50 with fifteen gaps of 20/3 fill 700 + 100 = 800 points. The first
        // centre is at about 6.7 + 25 = 31.7, and the last, for c = 13, at about 93.3 + 675 =
        // 768.3.
        cell->setPosition(float(c + 1) * 20 / 3 + (float(c) + 0.5f) * 50, i < 14 ? 79 : 26);
        m_emoticonGrid->addChild(cell);
        WButtonSprite* emoticon = WButtonSprite::create(TextFormat::fill("emo%d_1.png", i), "");
        emoticon->setAnchorPoint(kCentre);
        const engine::Size cellSize = cell->getContentSize();
        const engine::Size own = emoticon->getContentSize();
        emoticon->setPosition(cellSize.width / 2, cellSize.height / 2);
        // Stretches the picture to its cell, each axis by itself: one 100 wide in a cell 50 wide
        // gets scale 0.5. A picture without a size keeps its scale, as the division would have no
        // meaning.
        if (own.width > 0 && own.height > 0) {
            emoticon->setScaleX(cellSize.width / own.width);
            emoticon->setScaleY(cellSize.height / own.height);
        }
        emoticon->setOnTouchFunc([this, i] { insertEmo(i); });
        cell->addChild(emoticon);
        m_gridButtons.push_back(emoticon);
    }

    m_sendButton = WButtonSprite::create("btn_chat_send.png", "");
    m_sendButton->setAnchorPoint(kCentre);
    m_sendButton->setEffect(2, 1.0f);
    const engine::Size send = m_sendButton->getContentSize();
    m_sendButton->setPosition(input.width - send.width / 2 - 2, input.height - send.height / 2);
    // The empty text asks onSend to take what stands in the input.
    m_sendButton->setOnTouchFunc([this] {
        click();
        onSend("");
    });
    m_inputPanel->addChild(m_sendButton);

    m_input = engine::EditBox::create(engine::Size(559, 49), "img_chat_edittext_bg.png");
    m_input->setAnchorPoint(kCentre);
    m_input->setInputFlag(engine::EditBox::InputFlag::Sensitive);
    m_input->setInputMode(engine::EditBox::InputMode::Any);
    m_input->setFont(ItemChatBox::kFont, kFontSize);
    m_input->setPlaceholderFont(ItemChatBox::kFont, kFontSize);
    m_input->setMaxLength(kMaxInput);
    m_input->setFontColor(engine::Color3(0, 0, 0));
    m_input->setPlaceholderFontColor(engine::Color3(125, 125, 125));
    m_input->setDelegate(this);
    m_input->setTag(1);
    const engine::Vec2 sendAt = m_sendButton->getPosition();
    // Leaves one point between the input's right edge and the send button. With the button's
    // centre at 748 and its width 100, its left edge is at 698, the input's centre at 417.5 and
    // the input's right edge at 697.
    m_input->setPosition(sendAt.x - send.width / 2 - 559.0f / 2 - 1, sendAt.y);
    m_inputPanel->addChild(m_input);

    m_emoticonButton = WButtonSprite::create("btn_chat_emo_1.png", "");
    m_emoticonButton->setAnchorPoint(kCentre);
    const float emoWidth = m_emoticonButton->getContentSize().width;
    m_emoticonButton->setPosition(emoWidth / 2 + 4, sendAt.y);
    m_emoticonButton->setOnTouchFunc([this] {
        click();
        changeMode(0);
    });
    m_inputPanel->addChild(m_emoticonButton);
    m_quickChatButton = WButtonSprite::create("btn_chat_quickchat_1.png", "");
    m_quickChatButton->setAnchorPoint(kCentre);
    m_quickChatButton->setPosition(
        m_emoticonButton->getPositionX() + emoWidth / 2 + m_quickChatButton->getContentSize().width / 2 + 2,
        sendAt.y);
    m_quickChatButton->setOnTouchFunc([this] {
        click();
        changeMode(1);
    });
    m_inputPanel->addChild(m_quickChatButton);
    return true;
}

// --- Places ---

engine::Vec2 BoxChatNew::_openInput() const {
    return engine::Vec2(m_screenSize.width / 2, m_inputPanel->getContentSize().height / 2);
}

engine::Vec2 BoxChatNew::_openList() const {
    return engine::Vec2(m_screenSize.width / 2,
                        m_inputPanel->getContentSize().height + m_listPanel->getContentSize().height / 2);
}

engine::Vec2 BoxChatNew::_closedInput() const {
    return engine::Vec2(m_screenSize.width / 2, -m_inputPanel->getContentSize().height / 2);
}

// The open place mirrored below the screen's bottom edge. With an input 100 high and a list 200
// high, the list moves between 200 and -200 and the input between 50 and -50.
engine::Vec2 BoxChatNew::_closedList() const {
    return engine::Vec2(m_screenSize.width / 2,
                        -(m_inputPanel->getContentSize().height + m_listPanel->getContentSize().height / 2));
}

// --- Touches and modes ---

bool BoxChatNew::_touchBegan(engine::Touch* touch) {
    // While the panel is hidden, touches pass through to what lies beneath, except during a slide
    // window, when they are swallowed.
    if (!m_root->isVisible())
        return m_effectRunning;
    // On a screen 720 high, a touch above y 535 closes the panel. Every touch is claimed while the
    // root shows, wherever it falls, so nothing beneath reacts.
    if (touch->getLocation().y > m_screenSize.height - kCloseStrip)
        setVisible(false, true);
    return true;
}

void BoxChatNew::changeMode(int mode) {
    if (mode == m_mode)
        return;
    // The button of the mode not chosen wears the "_p" picture, and just one of the two grids
    // shows at a time.
    m_mode = mode;
    const bool emoticons = mode == 0;
    m_emoticonButton->setFrame(emoticons ? "btn_chat_emo_1.png" : "btn_chat_emo_1_p.png", "", true);
    m_quickChatButton->setFrame(emoticons ? "btn_chat_quickchat_1_p.png" : "btn_chat_quickchat_1.png", "",
                                true);
    m_emoticonGrid->setVisible(emoticons);
    m_quickChatGrid->setVisible(!emoticons);
}

void BoxChatNew::preloadQuickchat() {
    const int game = UserInfo::getInstance()->getGameId();
    // The phrases are looked up again only when the game has changed, so setVisible can call this
    // each time. For game 3 the first label takes the text under "quick_chat3_1".
    if (game == m_quickChatGameId)
        return;
    m_quickChatGameId = game;
    for (size_t i = 0; i < m_quickChatLabels.size(); ++i) {
        const std::string key = TextFormat::fill("quick_chat%d_%d", game, int(i) + 1);
        m_quickChatLabels[i]->setString(WXmlReader::getInstance()->getNodeTextByTagName(key, "", ""));
    }
}

void BoxChatNew::resetChatBackground(bool lobby) {
    m_listPanel->setOpacity(190);
    // This button is not among m_gridButtons, so setVisible leaves the choice made here alone.
    m_quickChatButton->enableTouch(!lobby);
}

// --- Opening and closing ---

bool BoxChatNew::isRunningEffect() {
    const bool running = m_effectRunning;
    if (!running) {
        m_effectRunning = true;
        runAction(engine::Sequence::create({engine::DelayTime::create(kSlideSeconds),
                                            engine::CallFunc::create([this] { m_effectRunning = false; })}));
    }
    return running;
}

bool BoxChatNew::isVisible() const {
    return m_root->isVisible();
}

void BoxChatNew::setVisible(bool show, bool animated) {
    for (WButtonSprite* button : m_gridButtons)
        button->enableTouch(show);
    preloadQuickchat();
    if (!animated) {
        // This also kills the timer that isRunningEffect started, so the flag has to be cleared by
        // hand; otherwise it would stay set and every later slide would be refused.
        stopAllActions();
        m_effectRunning = false;
        m_inputPanel->stopAllActions();
        m_listPanel->stopAllActions();
        if (show)
            scheduleUpdate();
        else
            unscheduleUpdate();
        m_inputPanel->setPosition(show ? _openInput() : _closedInput());
        m_listPanel->setPosition(show ? _openList() : _closedList());
        m_root->setVisible(show);
        return;
    }
    // A closed panel has nothing to slide away: no slide window, so nothing under it is held up
    // (every login screen asks this of the panel when it is built).
    if (!show && !m_root->isVisible() && !m_effectRunning) {
        unscheduleUpdate();
        return;
    }
    // A request made during a running slide is dropped, not queued.
    if (isRunningEffect())
        return;
    // Stopping the input's actions also cancels a hide still pending from an earlier close, which
    // would otherwise blank a panel that is just opening.
    m_inputPanel->stopAllActions();
    m_listPanel->stopAllActions();
    if (show) {
        m_root->setVisible(true);
        scheduleUpdate();
        m_inputPanel->runAction(engine::MoveTo::create(kSlideSeconds, _openInput()));
        m_listPanel->runAction(engine::MoveTo::create(kSlideSeconds, _openList()));
        return;
    }
    unscheduleUpdate();
    // The list leaves first, in 0.2 seconds; the input waits 0.15 and moves for 0.15. The input
    // therefore ends last, at 0.3 seconds, and for that reason its sequence is the one that hides
    // the root.
    m_listPanel->runAction(engine::MoveTo::create(0.2, _closedList()));
    m_inputPanel->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.15), engine::MoveTo::create(0.15, _closedInput()),
         engine::CallFunc::create([this] { m_root->setVisible(false); })}));
}

bool BoxChatNew::onKeyback() {
    // Read before the close begins, because the close sets the flag itself. The key press that
    // closes the panel thus returns false, and one during a slide returns true.
    const bool running = m_effectRunning;
    if (!running && isVisible())
        setVisible(false, true);
    return running;
}

// --- Sending ---

void BoxChatNew::onSend(const std::string& text) {
    if (text.empty()) {
        const std::string typed = m_input->getText();
        if (typed.empty()) {
            setVisible(false, true);
            return;
        }
        if (m_funcSend)
            m_funcSend(typed);
        m_input->setText("");
        return;
    }
    if (m_funcSend)
        m_funcSend(text);
    setVisible(false, true);
    m_input->setText("");
}

// With nothing typed the emoticon goes out at once as a message of its own. Otherwise its code
// joins the end of the typed text, and one that would pass the limit is left out whole, so no half
// code stands in the input.
void BoxChatNew::insertEmo(int id) {
    const std::string code = ItemChatBox::codeOfEmoticon(id);
    const std::string typed = m_input->getText();
    if (typed.empty()) {
        onSend(code);
        return;
    }
    if (typed.size() + code.size() <= size_t(m_input->getMaxLength()))
        m_input->setText(typed + code);
}

void BoxChatNew::editBoxTextChanged(engine::EditBox*, const std::string&) {}

void BoxChatNew::editBoxReturn(engine::EditBox*) {
    onSend("");
}

// --- Lines ---

bool BoxChatNew::_listAtBottom(float within) const {
    return m_listView->getContentOffset().y > -within;
}

void BoxChatNew::addMessage(uint8_t vip, const std::string& userName, const std::string& fullName,
                            const std::string& text, const engine::Color3& colour) {
    // Taken before anything changes, since the new line alters the content's size and offset. It
    // decides whether the list follows the new line or holds still for a reader further up.
    const bool atBottom = _listAtBottom(4);
    // The list keeps its newest lines: a long sitting neither grows it nor its layout for ever.
    while (m_lines.size() >= kMaxLines) {
        m_lines.front()->removeFromParent();
        m_lines.erase(m_lines.begin());
    }
    ItemChatBox* line = ItemChatBox::create(ItemChatBox::kLine);
    // No line is longer than a player can type here: a longer one from the server is cut.
    const std::string shown = engine::utf8::prefix(text, kMaxInput);
    line->setContent(vip, userName, fullName, maskBadWords(shown), engine::Vec2(), kFontSize, colour);
    m_listView->getContainer()->addChild(line);
    // Ends whatever setContent may have left running, so the slide below is the line's only
    // movement.
    line->stopAllActions();
    const float h = line->getContentSize().height;
    if (atBottom) {
        line->setPosition(0, -h);
        line->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, h + kLineGap)));
    } else {
        line->setPosition(0, h + kLineGap);
    }
    // The new line joins m_lines only after this call: the list passed here holds the older lines,
    // and the new one counts through its height h.
    const float total = stackChatLines(m_lines, h, kLineGap, kListHeight, m_listView->getContentSize().height,
                                       atBottom, kSlideSeconds);
    m_listView->setContentSize(engine::Size(kListWidth, total));
    m_lines.push_back(line);
    if (atBottom)
        m_listView->setContentOffsetInDuration(engine::Vec2(0, 0), 0.15f);
    // The arrow is for a reader who was away from the bottom; otherwise the list is already
    // scrolling down by itself. The tags keep a fade already under way from being started again by
    // each further line.
    if (!_listAtBottom(0.3f) && !atBottom) {
        m_arrow->stopActionByTag(kArrowFadeOut);
        if (!m_arrow->getActionByTag(kArrowFadeIn)) {
            engine::Action* fade = engine::FadeIn::create(0.15);
            fade->setTag(kArrowFadeIn);
            m_arrow->runAction(fade);
        }
    }
}

// Runs each frame while the panel is open and takes the arrow away once the reader is back at the
// bottom. The tag and opacity tests let one fade finish, instead of a new one starting every
// frame.
void BoxChatNew::update(float) {
    if (!_listAtBottom(0.3f))
        return;
    m_arrow->stopActionByTag(kArrowFadeIn);
    if (!m_arrow->getActionByTag(kArrowFadeOut) && m_arrow->getOpacity() > 0) {
        engine::Action* fade = engine::FadeOut::create(0.15);
        fade->setTag(kArrowFadeOut);
        m_arrow->runAction(fade);
    }
}

// --- Bubbles ---

ItemChatBox* BoxChatNew::getItemChatboxByPosition(const engine::Vec2& point) const {
    for (ItemChatBox* bubble : m_bubbles) {
        if (WSupport::countDistance(bubble->getPosition(), point) < kBubbleReach)
            return bubble;
    }
    return nullptr;
}

ItemChatBox* BoxChatNew::getItemChatboxByUsername(const std::string& userName) const {
    for (ItemChatBox* bubble : m_bubbles) {
        if (bubble->getUsername() == userName)
            return bubble;
    }
    return nullptr;
}

void BoxChatNew::addChatbox(const std::string& userName, const std::string& text, const engine::Vec2& point) {
    // The bubble sits 25 below the point given, and the search uses that same lowered place. A
    // second message for y 300 looks at 275, finds the bubble standing there and reuses it.
    const engine::Vec2 at(point.x, point.y - 25);
    ItemChatBox* bubble = getItemChatboxByPosition(at);
    const std::string shown = maskBadWords(text);
    if (!bubble) {
        bubble = ItemChatBox::create(ItemChatBox::kBubble);
        bubble->setUsername(userName);
        m_bubbleLayer->addChild(bubble);
        m_bubbles.push_back(bubble);
    }
    // A reused bubble may still be in its earlier sequence, which would shrink the new text too
    // soon.
    bubble->stopAllActions();
    bubble->setScale(0);
    bubble->setPosition(at);
    bubble->setContent(0, userName, "", shown, at, kFontSize, kBubbleColour);
    // Afterwards the bubble stays in m_bubbles at scale 0, ready for the next message at its
    // place, until clearAnything removes it.
    bubble->runAction(engine::Sequence::create({engine::ScaleTo::create(kSlideSeconds, 1.0f),
                                                engine::DelayTime::create(kBubbleSeconds),
                                                engine::ScaleTo::create(kSlideSeconds, 0.0f)}));
}

void BoxChatNew::clearAnything() {
    for (ItemChatBox* bubble : m_bubbles)
        bubble->removeFromParent();
    m_bubbles.clear();
    for (ItemChatBox* line : m_lines)
        line->removeFromParent();
    m_lines.clear();
    m_input->setText("");
}

// --- Texts ---

std::vector<std::string> BoxChatNew::split(const std::string& text, char delimiter) {
    return BoxHuInGame::split(text, delimiter);
}

std::string BoxChatNew::ReplaceString(std::string text, const std::string& from, const std::string& to) {
    WSupport::replaceString(text, from, to, -1);
    return text;
}

// Empty entries are skipped before the limit is tested, so they do not count towards it: "a,,b"
// gives the two words a and b.
std::vector<std::string> BoxChatNew::readBadWords(const std::string& entry) {
    std::vector<std::string> words;
    for (std::string& word : split(entry, ',')) {
        if (word.empty())
            continue;
        if (words.size() == kMaxBadWords)
            break;
        words.push_back(std::move(word));
    }
    return words;
}

// The words are applied in their listed order, each to the result of the one before. With "ab"
// listed ahead of "abc", the text "abc" becomes "***c" and the second word finds nothing more.
std::string BoxChatNew::maskBadWords(std::string text) const {
    for (const std::string& word : m_badWords)
        text = ReplaceString(std::move(text), word, "***");
    return text;
}
