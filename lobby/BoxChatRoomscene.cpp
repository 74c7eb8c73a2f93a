// The home screen's lobby chat box: the parked panel, its animated handle and the room's lines.
#include "lobby/BoxChatRoomscene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "engine/Utf8.h"
#include "kit/WAudioControl.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatManager.h"
#include "lobby/BoxChatNew.h"
#include "lobby/ChatColour.h"
#include "lobby/ChatLineStack.h"
#include "lobby/ItemChatBox.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"

namespace {
// Lists chat lines and counts those that arrive while the box is parked off the left edge.
// ShowHistoryChat and addMessage both end in addMessageHistory, which cuts and masks the text,
// drops the oldest line when the list is full and has stackChatLines make room for the new one.
// The box does not move itself: a tap on the handle calls m_funcMoveCallBack, and addMessage takes
// a negative x as closed. initBox has to run before a line comes in, since the list, the badge and
// the counter are made there.
constexpr const char* kBackground = "background_chat_roomscene.png";
constexpr const char* kOpenButton = "btn_chat_roomscene.png";
constexpr const char* kHandle = "img_chatroom_fream1.png";
constexpr const char* kHandleFrames = "img_chatroom_fream%d.png";
constexpr int kHandleFrameCount = 10;
constexpr float kHandleFrameSeconds = 0.15f;
constexpr const char* kBadge = "notifi_mail.png";
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr const char* kMask = "***";
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);

void click() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
}
}  // namespace

BoxChatRoomscene* BoxChatRoomscene::create() {
    auto* box = engine::makeNode<BoxChatRoomscene>();
    box->initBox();
    return box;
}

bool BoxChatRoomscene::initBox() {
    if (!WButtonSprite::init(kBackground, kBackground))
        return false;
    const engine::Size size = getContentSize();

    m_listView = addClippedChatList(this, engine::Vec2(12, 61), engine::Size(kListWidth, kListHeight));

    m_openButton = WButtonSprite::create(kOpenButton, "");
    m_openButton->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_openButton->setPosition(5, 30);
    m_openButton->setEffect(2, 1.0f);
    m_openButton->setOnTouchFunc([this] { btnAgreeClicked(); });
    addChild(m_openButton);

    m_handle = WButtonSprite::create(kHandle, "");
    m_handle->setAnchorPoint(engine::Vec2(0, 1));
    m_handle->setPosition(size.width - 10, size.height + 8);
    m_handle->setEffect(2, 1.0f);
    m_handle->setOnTouchFunc([this] { _onHandleTapped(); });
    // Ten frames of 0.15 s make a loop of 1.5 s. If no animation comes back, the handle keeps its
    // still picture.
    if (engine::Animate* frames =
            WSupport::createAnimateFrom(kHandleFrames, 1, kHandleFrameCount, kHandleFrameSeconds, true))
        m_handle->runAction(engine::RepeatForever::create(frames));
    addChild(m_handle);

    // The badge hangs on the handle and the number on the badge, so both travel with the handle
    // and hiding the badge hides the number too.
    const engine::Size handle = m_handle->getContentSize();
    m_badge = WSprite::create(kBadge);
    m_badge->setAnchorPoint(kCentre);
    m_badge->setPosition(handle.width - 10, handle.height - 10);
    m_badge->setVisible(false);
    m_handle->addChild(m_badge, 1);
    m_counterLabel = engine::Label::createWithBMFont("font.fnt", "");
    m_counterLabel->setAnchorPoint(kCentre);
    m_counterLabel->setScale(0.3f);
    m_counterLabel->setColor(kYellow);
    m_counterLabel->setPosition(m_badge->getContentSize().width / 2, m_badge->getContentSize().height / 2);
    m_badge->addChild(m_counterLabel);

    m_badWords = BoxChatNew::readBadWords(
        WXmlReader::getInstance()->getNodeTextByTagName(BoxChatNew::kBadWordsKey, "", ""));
    return true;
}

// Passes the tap on to the callback, then ignores further taps for kTapGuardSeconds, so a quick
// second tap cannot ask for another move. Each taken tap, whether it opens or closes the box, also
// marks the waiting lines as read.
void BoxChatRoomscene::_onHandleTapped() {
    if (!m_tapReady)
        return;
    if (m_funcMoveCallBack)
        m_funcMoveCallBack();
    m_tapReady = false;
    scheduleOnce(
        "handle ready", [this](float) { m_tapReady = true; }, kTapGuardSeconds);
    m_unread = 0;
    m_badge->setVisible(false);
}

void BoxChatRoomscene::btnAgreeClicked() {
    click();
    TopLayer::getInstance()->getBoxChat()->setVisible(true, true);
}

void BoxChatRoomscene::btnIgnoreClicked() {
    click();
}

void BoxChatRoomscene::addMessage(uint8_t vip, const std::string& userName, const std::string& fullName,
                                  const std::string& text, const engine::Color3& colour) {
    // The box's place is the only test for closed, so a line that comes during a slide, with x
    // still below 0, is counted too. The 99th unread line shows "99", the 100th "99+", while
    // m_unread itself counts on.
    if (getPositionX() < 0) {
        WAudioControl::getInstance()->playEffectSound(kNewMessageSound, false, nullptr);
        ++m_unread;
        m_counterLabel->setString(m_unread < kManyUnread ? std::to_string(m_unread) : "99+");
        m_badge->setVisible(true);
    }
    addMessageHistory(vip, userName, fullName, text, colour);
}

void BoxChatRoomscene::addMessageHistory(uint8_t vip, const std::string& userName,
                                         const std::string& fullName, const std::string& text,
                                         const engine::Color3& colour) {
    ItemChatBox* line = ItemChatBox::create(ItemChatBox::kLine);
    // No line is longer than the lobby chat lets a player type: a longer one from the server is
    // cut, so that a flood of long lines costs no more than one of typed ones.
    const std::string shown = engine::utf8::prefix(text, BoxChatManager::kMaxInput);
    line->setContent(vip, userName, fullName, maskBadWords(shown), engine::Vec2(), kFontSize, colour);
    m_listView->getContainer()->addChild(line);
    line->stopAllActions();
    // The height is read after setContent has given the line its text. The line starts below the
    // list at -h and rises to h + kLineGap, the place stackChatLines leaves open for it.
    const float h = line->getContentSize().height;
    line->setPosition(0, -h);
    line->runAction(engine::MoveTo::create(kLineSeconds, engine::Vec2(0, h + kLineGap)));

    // The list keeps its newest lines, the oldest going first.
    if (m_lines.size() >= kMaxLines) {
        // With 100 lines listed, one goes and the new one makes 100 again. The pointer leaves
        // m_lines before removeFromParent, which may destroy the node, and before the stacking,
        // which would still count its height.
        ItemChatBox* oldest = m_lines.front();
        oldest->stopAllActions();
        m_lines.erase(m_lines.begin());
        oldest->removeFromParent();
    }
    // Only the earlier lines are stacked. If the new one were already in m_lines, its height would
    // count twice and its own slide would be stopped.
    const float total = stackChatLines(m_lines, h, kLineGap, kListHeight, m_listView->getContentSize().height,
                                       true, kLineSeconds);
    m_listView->setContentSize(engine::Size(kListWidth, total));
    m_lines.push_back(line);
    m_listView->setContentOffsetInDuration(engine::Vec2(0, 0), kScrollSeconds);
}

void BoxChatRoomscene::ShowHistoryChat(const std::string& history) {
    const std::vector<std::string> lines = split(history, '|');
    const size_t count = std::min(lines.size(), kMaxHistoryLines);
    for (size_t i = 0; i < count; ++i) {
        const std::vector<std::string> fields = split(lines[i], ';');
        if (fields.size() < 2)
            continue;
        // The colour is read only from a line of exactly three fields. A semicolon inside the text
        // shifts them: "ann;hi;you;1,2,3" has four, shows "hi" and gets green.
        const engine::Color3 colour = readChatColour(fields.size() == 3 ? fields[2] : std::string());
        addMessageHistory(0, "", fields[0], fields[1], colour);
    }
}

void BoxChatRoomscene::clearAnything() {
    for (ItemChatBox* line : m_lines)
        line->removeFromParent();
    m_lines.clear();
}

std::vector<std::string> BoxChatRoomscene::split(const std::string& text, char delimiter) {
    return BoxHuInGame::split(text, delimiter);
}

std::string BoxChatRoomscene::ReplaceString(const std::string& text, const std::string& word,
                                            const std::string& mask) {
    // An empty word would be found again and again at the same position, and the loop below would
    // not end.
    if (word.empty())
        return text;
    // Only the bytes A to Z change, one for one, so a position found in the lowered copy fits the
    // original too, and the text between hits keeps its capitals. "BAD bAdger" with the word "bad"
    // becomes "*** ***ger".
    std::string lowered = text;
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    std::string out;
    size_t from = 0;
    for (size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, from)) {
        out.append(text, from, at - from);
        out += mask;
        from = at + word.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Each word works on the result of the one before, so order counts: with "bad" listed before
// "badger", the text "badger" becomes "***ger" and the longer word no longer matches.
std::string BoxChatRoomscene::maskBadWords(std::string text) const {
    for (const std::string& word : m_badWords)
        text = ReplaceString(text, word, kMask);
    return text;
}
