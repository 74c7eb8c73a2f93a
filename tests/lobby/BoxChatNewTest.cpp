// The chat panel on the test rig: emoticons and the send rules, the list with its arrow and its
// cap, the seat bubbles, bad words, quick chat and the slides; then the facade: what it sends
// and when, and what the server's chat notices show.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Label.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "lobby/ItemChatBox.h"
#include "lobby/support/ChatLineText.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"
#include "tools/testserver/BerReader.h"

namespace {

using chat_test::lineText;

// Also the colour a table line falls back to when its notice brings no usable one, and the colour
// of room lines.
const engine::Color3 kGreen(0, 255, 0);

// The colour of a line's name element.
engine::Color3 nameColour(const ItemChatBox* line) {
    RichTextCustom* rich = line->getRichText();
    // The name is the last element but one, with the text after it. Counting from the end finds it
    // whether or not a VIP tag stands in front. The line needs at least two elements.
    return rich->getElement(rich->getElementCount() - 2)->getColor();
}

class ChatPanel : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setGameId(9);
        panel = BoxChatNew::create();
        rig.scene()->addChild(panel, 50);
        // The second argument asks for the slide. Without it the panel is in place at once, so
        // tests that are not about the slide need not wait for it.
        panel->setVisible(false, false);
        panel->setFuncSend([this](const std::string& text) { sent.push_back(text); });
    }
    void open() {
        panel->setVisible(true, false);
        rig.frame();
    }
    void addLines(int n, const std::string& prefix = "line ") {
        for (int i = 0; i < n; ++i)
            panel->addMessage(0, "ann", "Ann", prefix + std::to_string(i), kGreen);
    }

    engine::TestRig rig;
    BoxChatNew* panel = nullptr;
    std::vector<std::string> sent;
};

}  // namespace

TEST_F(ChatPanel, EmoticonsGoOutAloneOrJoinTheInputUpToItsLimit) {
    open();
    // An empty input: the code goes out at once and the panel closes.
    ASSERT_TRUE(rig.tap(panel->getGridButtons()[8 + 3]));
    // Phrases take the first eight grid buttons, so 8 + 3 is emoticon 3, whose code is ":)". The
    // panel stays visible while its closing slide runs, hence the wait before the next check.
    EXPECT_EQ(sent, std::vector<std::string>{":)"});
    rig.advance(0.4);
    EXPECT_FALSE(panel->isVisible());

    open();
    panel->getInput()->setText("hi");
    panel->insertEmo(14);
    EXPECT_EQ(panel->getInput()->getText(), "hi:((");
    EXPECT_TRUE(panel->isVisible());
    // At the 70-byte limit: a code that fits exactly goes in, one byte more does not.
    panel->getInput()->setText(std::string(68, 'a'));
    panel->insertEmo(0);
    EXPECT_EQ(panel->getInput()->getText().size(), 70u);
    panel->getInput()->setText(std::string(68, 'a'));
    // Code 0 has two bytes, and 68 + 2 = 70 fits. Code 14 has three, and 71 is over the limit, so
    // it is refused whole and not cut. Index 99 names no emoticon and changes nothing.
    panel->insertEmo(14);
    EXPECT_EQ(panel->getInput()->getText(), std::string(68, 'a'));
    panel->insertEmo(99);
    EXPECT_EQ(panel->getInput()->getText(), std::string(68, 'a'));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ChatPanel, SendRulesForTheButtonPhrasesAndReturn) {
    open();
    // Nothing typed: the send button closes the panel and sends nothing.
    ASSERT_TRUE(rig.tap(panel->getSendButton()));
    rig.advance(0.4);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(sent.empty());

    open();
    rig.typeText(panel->getInput(), "xin chao");
    ASSERT_TRUE(rig.tap(panel->getSendButton()));
    EXPECT_EQ(sent, std::vector<std::string>{"xin chao"});
    EXPECT_EQ(panel->getInput()->getText(), "");
    rig.advance(0.4);
    EXPECT_TRUE(panel->isVisible());
    // Return sends like the button.
    panel->getInput()->setText("again");
    panel->editBoxReturn(panel->getInput());
    EXPECT_EQ(sent.back(), "again");

    // A phrase of the current game goes out and the panel closes, the input emptied.
    panel->changeMode(1);
    panel->getInput()->setText("half typed");
    EXPECT_EQ(panel->getQuickChatLabels()[0]->getString(), "Hello everyone!");
    ASSERT_TRUE(rig.tap(panel->getGridButtons()[0]));
    EXPECT_EQ(sent.back(), "Hello everyone!");
    EXPECT_EQ(panel->getInput()->getText(), "");
    rig.advance(0.4);
    EXPECT_FALSE(panel->isVisible());
    // Being out of sight is not enough: the buttons of a closed panel must take no touches either.
    EXPECT_FALSE(panel->getGridButtons()[0]->isTouchEnabled());
}

TEST_F(ChatPanel, ALineWhileScrolledUpLeavesTheListAndRaisesTheArrow) {
    open();
    addLines(12);
    rig.advance(0.5);
    EXPECT_EQ(panel->getArrow()->getOpacity(), 0);
    engine::ScrollView* list = panel->getListView();
    EXPECT_NEAR(list->getContentOffset().y, 0, 0.01);
    // The newest line's bottom stands 5 above the content's bottom.
    EXPECT_FLOAT_EQ(panel->getLines().back()->getPositionY(), 25);
    // Lines are 20 high and placed by their top edge: 5 + 20 = 25 for the newest, 25 + 20 = 45 for
    // the one before it.
    EXPECT_FLOAT_EQ(panel->getLines()[10]->getPositionY(), 45);

    list->setContentOffset(list->minContainerOffset());
    // A new line makes the content taller, so the offset that shows the top changes with it. The
    // list has to shift its offset to keep the view, and the check below asks for the minimum
    // afresh.
    panel->addMessage(0, "bo", "Bo", "while away", kGreen);
    rig.advance(0.3);
    // The list stays at its top, where the player scrolled.
    EXPECT_EQ(list->getContentOffset(), list->minContainerOffset());
    EXPECT_EQ(panel->getArrow()->getOpacity(), 255);

    list->setContentOffset(engine::Vec2(0, 0));
    rig.advance(0.3);
    EXPECT_EQ(panel->getArrow()->getOpacity(), 0);
}

TEST_F(ChatPanel, TheHundredAndFirstLineDropsTheFirst) {
    addLines(101);
    ASSERT_EQ(panel->getLines().size(), BoxChatNew::kMaxLines);
    EXPECT_EQ(lineText(panel->getLines().front()), "Ann:  line 1");
    EXPECT_EQ(lineText(panel->getLines().back()), "Ann:  line 100");
    EXPECT_EQ(panel->getListView()->getContainer()->getChildrenCount(), BoxChatNew::kMaxLines);
    EXPECT_FLOAT_EQ(panel->getListView()->getContentSize().height, 100 * 20 + 5);
    panel->clearAnything();
    EXPECT_TRUE(panel->getLines().empty());
    EXPECT_EQ(panel->getListView()->getContainer()->getChildrenCount(), 0u);
}

TEST_F(ChatPanel, OneBubblePerSeatShownForFiveSecondsAndRestarted) {
    panel->addChatbox("ann", "hi", engine::Vec2(200, 325));
    ASSERT_EQ(panel->getBubbles().size(), 1u);
    ItemChatBox* bubble = panel->getBubbles()[0];
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(200, 300));
    EXPECT_EQ(bubble->getUsername(), "ann");
    rig.advance(0.31);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1);
    rig.advance(4.0);
    // The same seat again: the same bubble, its five seconds from the start.
    panel->addChatbox("ann", "again", engine::Vec2(230, 325));
    ASSERT_EQ(panel->getBubbles().size(), 1u);
    EXPECT_EQ(bubble->getBubbleLabel()->getString(), "again");
    // The clock started again at 4.31 s, so 8.62 s after the first text the bubble is still full
    // size; without the restart it would have gone after about five. Another 1.4 s brings the
    // second showing to 5.71 s, past its end.
    rig.advance(0.31 + 4.0);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1);
    rig.advance(1.4);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0);
    // Another seat, 100 or more away, has a bubble of its own; both stay with the panel closed.
    panel->addChatbox("bo", "yo", engine::Vec2(330, 325));
    // A finished bubble stays in the list at scale 0, so the first still counts and "bo" is at
    // index 1.
    EXPECT_EQ(panel->getBubbles().size(), 2u);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getItemChatboxByUsername("bo"), panel->getBubbles()[1]);
}

TEST_F(ChatPanel, BadWordsAreMaskedInsideWordsAndEveryTime) {
    // The shipped list.
    panel->addMessage(0, "", "Bo", "shit, shitty shitshit", kGreen);
    // Each hit becomes three stars whatever its length, so two hits in one word give six, and the
    // letters around a hit stay.
    EXPECT_EQ(lineText(panel->getLines().back()), "Bo:  ***, ***ty ******");
    panel->addChatbox("bo", "you bitch", engine::Vec2(100, 100));
    EXPECT_EQ(panel->getBubbles()[0]->getBubbleLabel()->getString(), "you ***");

    struct Case {
        std::string entry;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {"bad,worse", {"bad", "worse"}},
        {",bad,,worse,", {"bad", "worse"}},
        {",", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(BoxChatNew::readBadWords(c.entry), c.words);
    }
    std::string many;
    for (int i = 0; i < 300; ++i)
        many += "w" + std::to_string(i) + ",";
    const std::vector<std::string> kept = BoxChatNew::readBadWords(many);
    ASSERT_EQ(kept.size(), 255u);
    EXPECT_EQ(kept.back(), "w254");
    // The replacement contains the text searched for. The search has to go on behind what it has
    // put in, or it would find its own X again without end.
    EXPECT_EQ(BoxChatNew::ReplaceString("aXbXc", "X", "XX"), "aXXbXXc");
}

TEST_F(ChatPanel, QuickChatTakesNoTouchInTheLobby) {
    open();
    panel->resetChatBackground(true);
    EXPECT_EQ(panel->getListPanel()->getOpacity(), 190);
    // The tap's result is not asserted, as the button is expected to take no touch, and the mode
    // tells instead. Outside the lobby the same tap must succeed.
    rig.tap(panel->getQuickChatButton());
    EXPECT_EQ(panel->getMode(), 0);
    EXPECT_TRUE(panel->getEmoticonGrid()->isVisible());
    panel->resetChatBackground(false);
    ASSERT_TRUE(rig.tap(panel->getQuickChatButton()));
    EXPECT_EQ(panel->getMode(), 1);
    EXPECT_TRUE(panel->getQuickChatGrid()->isVisible());
    EXPECT_FALSE(panel->getEmoticonGrid()->isVisible());
    EXPECT_EQ(panel->getEmoticonButton()->getFrameName(), "btn_chat_emo_1_p.png");
}

TEST_F(ChatPanel, SlidesWithinTheWindowAreIgnoredAndAnInstantCloseWins) {
    const engine::Vec2 closed = panel->getInputPanel()->getPosition();
    panel->setVisible(true, true);
    rig.advance(0.1);
    const engine::Vec2 midway = panel->getInputPanel()->getPosition();
    panel->setVisible(true, true);
    // A slide restarted at 0.1 s would now be back at the midway height. A higher position shows
    // that the second request left the first slide running.
    rig.advance(0.1);
    // One slide: it goes on from where it was, not from the start again.
    EXPECT_GT(panel->getInputPanel()->getPositionY(), midway.y);
    rig.advance(0.2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FLOAT_EQ(panel->getInputPanel()->getPositionY(), 80);

    // A close with the slide, then at once one without it: put away at once.
    panel->setVisible(false, true);
    // The instant close also has to stop the slide just begun. Half a second later the panel still
    // stands at its closed place, so no leftover movement carried it off.
    panel->setVisible(false, false);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getInputPanel()->getPosition(), closed);
    rig.advance(0.5);
    EXPECT_EQ(panel->getInputPanel()->getPosition(), closed);
    EXPECT_FALSE(panel->onKeyback());
}

TEST_F(ChatPanel, TheOpenPanelIsModalAndItsTopStripClosesIt) {
    open();
    rig.tap(engine::Vec2(400, 470));
    EXPECT_TRUE(panel->isRunningEffect());
    rig.advance(0.4);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isRunningEffect());
}

// --- The facade ---

namespace {

// Encodes the message and reads the bytes back with the test server's reader, so the tags are
// those found in the encoded form, in their order. length goes in as the buffer's size and comes
// back as the number of bytes written.
std::vector<int64_t> tagsOf(const mp::protocol::MpMessage& message) {
    std::string bytes(4096, '\0');
    int length = int(bytes.size());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return one.
    EXPECT_TRUE(message.getRawData(bytes.data(), length));
    testserver::Packet packet(0);
    size_t consumed = 0;
    EXPECT_EQ(testserver::readBer(std::string_view(bytes.data(), size_t(length)), packet, consumed),
              testserver::ReadStatus::Complete);
    std::vector<int64_t> tags;
    for (const testserver::Param& param : packet.params())
        tags.push_back(param.tag);
    return tags;
}

class ChatFacade : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setTokenId("tok-1");
        UserInfo::getInstance()->setUserName("lan_pham");
        chat = BoxChat::create();
        rig.scene()->addChild(chat, 50);
        chat->setVisible(false, true);
    }
    // The pointers are borrowed from the queue, so they are good only while it keeps the messages.
    // The queue belongs to a singleton, and the exact counts below need it empty when a test
    // starts.
    static std::vector<const mp::protocol::MpMessage*> queued() {
        std::vector<const mp::protocol::MpMessage*> all;
        for (const auto& m : MpClientManager::getInstance()->getQueuedMessages())
            all.push_back(m.get());
        return all;
    }
    BoxChatNew* panel() const { return chat->getBoxChatNew(); }

    engine::TestRig rig;
    BoxChat* chat = nullptr;
};

}  // namespace

TEST_F(ChatFacade, TableChatGoesOutAfterAPauseOnlyWhileATableRuns) {
    rig.scene()->setTag(2);
    chat->setIsChatInGame(true);
    chat->processChat("hello :)");
    // The pause ends between 0.1 and 0.16 s. Scene tag 2 counts as a running table; with tag 1,
    // set further down, the waiting line is dropped.
    rig.advance(0.1);
    EXPECT_TRUE(queued().empty());
    rig.advance(0.06);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0]->getType(), 80u);
    EXPECT_EQ(tagsOf(*queued()[0]), (std::vector<int64_t>{0, 64}));
    EXPECT_EQ(queued()[0]->getString(0, ""), "tok-1");
    EXPECT_EQ(queued()[0]->getString(64, ""), "hello :)");
    // Nothing shows until the server's notice comes back.
    EXPECT_TRUE(panel()->getLines().empty());

    // The table goes before the pause ends: the line is dropped.
    chat->processChat("too late");
    rig.scene()->setTag(1);
    rig.advance(0.2);
    EXPECT_EQ(queued().size(), 1u);
}

TEST_F(ChatFacade, LobbyChatGoesOutAsRoomChat) {
    chat->setIsChatInGame(false);
    chat->processChat("hi all");
    // The second line comes inside the first one's pause and must neither replace it nor be lost.
    chat->processChat("second");
    rig.advance(0.16);
    ASSERT_EQ(queued().size(), 2u);
    for (const mp::protocol::MpMessage* message : queued()) {
        EXPECT_EQ(message->getType(), 223u);
        EXPECT_EQ(tagsOf(*message), (std::vector<int64_t>{0, 64}));
    }
    // The queue holds its newest first: the first line goes out first.
    EXPECT_EQ(queued()[1]->getString(64, ""), "hi all");
    EXPECT_EQ(queued()[0]->getString(64, ""), "second");
}

TEST_F(ChatFacade, NoticesShowLinesBubblesAndTellTheTable) {
    struct Case {
        const char* what;
        std::string colour;
        bool present;
        engine::Color3 expected;
    };
    // A colour needs three numbers, or the line falls back to green. A piece that is no number
    // counts as 0, and a value past 255 wraps: 300 - 256 = 44. An empty piece after a trailing
    // comma does not count, so "10,20,30," is still three.
    const std::vector<Case> cases = {
        {"red", "255,0,0", true, engine::Color3(255, 0, 0)},
        {"two numbers", "1,2", true, kGreen},
        {"absent", "", false, kGreen},
        {"a trailing comma", "10,20,30,", true, engine::Color3(10, 20, 30)},
        {"not numbers", "a,b,300", true, engine::Color3(0, 0, 44)},
    };
    std::vector<std::string> told;
    chat->setFuncNewMessageCallback([&told](const std::string& name) { told.push_back(name); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mp::protocol::MpMessage notice(80);
        notice.addString(4, "ann");
        notice.addString(15, "Ann Tran");
        notice.addString(64, "hey");
        notice.addUInt8(88, 2);
        if (c.present)
            notice.addString(100, c.colour);
        chat->excuteChatNotify(notice);
        EXPECT_EQ(nameColour(panel()->getLines().back()), c.expected);
    }
    EXPECT_EQ(lineText(panel()->getLines().back()), "[VIP2] Ann Tran:  hey");
    // No seat lookup: lines and the table told, no bubble.
    EXPECT_TRUE(panel()->getBubbles().empty());
    EXPECT_EQ(told.size(), cases.size());

    chat->setFuncGetPositionPlayer([](const std::string& name) {
        // Another name would put the bubble at (600, 100), so its position also shows which name
        // was looked up.
        return name == "ann" ? engine::Vec2(200, 300) : engine::Vec2(600, 100);
    });
    mp::protocol::MpMessage notice(80);
    notice.addString(4, "ann");
    notice.addString(64, "at my seat");
    chat->excuteChatNotify(notice);
    ASSERT_EQ(panel()->getBubbles().size(), 1u);
    // The bubble stands at the seat's own point. addChatbox() places a bubble 25 below the point
    // it is given, as the seat test shows, so the facade has to hand it a height of 325.
    EXPECT_EQ(panel()->getBubbles()[0]->getPosition(), engine::Vec2(200, 300));

    // A lookup that fails keeps the frame loop going; the line is there.
    chat->setFuncGetPositionPlayer(
        [](const std::string&) -> engine::Vec2 { throw std::runtime_error("gone"); });
    const size_t lines = panel()->getLines().size();
    EXPECT_NO_THROW(chat->excuteChatNotify(notice));
    EXPECT_EQ(panel()->getLines().size(), lines + 1);
}

TEST_F(ChatFacade, RoomNoticesAreGreenLinesNamedByTheirSender) {
    mp::protocol::MpMessage notice(289);
    notice.addString(4, "Bo Nguyen");
    notice.addString(64, "hello lobby");
    // In a table notice fields 100 and 15 carry the colour and the shown name. Both are set here
    // to show that a room notice ignores them and takes its name from field 4.
    notice.addString(100, "255,0,0");
    notice.addString(15, "other name");
    chat->excuteChatRoomNotify(notice);
    ASSERT_EQ(panel()->getLines().size(), 1u);
    EXPECT_EQ(lineText(panel()->getLines()[0]), "Bo Nguyen:  hello lobby");
    EXPECT_EQ(nameColour(panel()->getLines()[0]), kGreen);
    EXPECT_TRUE(panel()->getBubbles().empty());
    // An empty piece between commas is kept, one after the last comma is dropped, and an empty
    // text gives no piece at all.
    EXPECT_EQ(BoxChat::split("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(BoxChat::split("", ',').empty());
}
