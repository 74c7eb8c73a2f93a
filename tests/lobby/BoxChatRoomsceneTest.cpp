// The lobby chat box on the rig: its parts, the room history and its malformed lines, the list's
// layout and cap, the unread badge with its sound and the handle's rest, masking that ignores the
// case of ASCII letters, and the open button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/TestRig.h"
#include "engine/Utf8.h"
#include "kit/WSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatManager.h"
#include "lobby/BoxChatNew.h"
#include "lobby/BoxChatRoomscene.h"
#include "lobby/ItemChatBox.h"
#include "lobby/support/ChatLineText.h"
#include "overlay/TopLayer.h"

namespace {

using chat_test::lineText;
using chat_test::nameColour;

const engine::Color3 kGreen(0, 255, 0);
const engine::Color3 kWhite(255, 255, 255);

// Tests drive the box through its public calls and read its parts back. The box starts closed, so
// a line said before open() counts as unread. The slide callback bound here only counts in moves;
// nothing in the fixture slides the box, so a test moves it with open() and close().
class ChatRoomBox : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        rig.scene()->addChild(TopLayer::getInstance(), 998);
        box = BoxChatRoomscene::create();
        // close() and open() compute x from half the width, which puts an edge of the box on the
        // screen's edge only with the anchor in the middle.
        box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        close();
        rig.scene()->addChild(box, 5);
        box->setFuncMoveCallBack([this] { ++moves; });
        rig.frame();
    }
    // With a centred anchor, x = -width/2 puts the right edge at 0, just off the screen. open()
    // mirrors it and puts the left edge at 0.
    void close() { box->setPosition(-box->getContentSize().width / 2, 235); }
    void open() { box->setPosition(box->getContentSize().width / 2, 235); }
    // Counts the recorded "play" calls whose path contains the given piece, so folder and
    // extension can be left out. The count runs from the start of the test, which is why later
    // checks expect growing totals.
    int plays(const char* file) const {
        const auto& calls = rig.audio().calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [file](const engine::AudioCall& c) {
            return c.what == "play" && c.file.find(file) != std::string::npos;
        }));
    }
    int newMessageSounds() const { return plays("sound_new_message"); }
    // Ann is the sender, so a line's text reads back as "Ann:  " with two spaces, then the
    // message.
    void say(const std::string& text) { box->addMessage(0, "", "Ann", text, kWhite); }
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const ItemChatBox* line : box->getLines())
            all.push_back(lineText(line));
        return all;
    }

    engine::TestRig rig;
    BoxChatRoomscene* box = nullptr;
    int moves = 0;
};

}  // namespace

TEST_F(ChatRoomBox, StandsItsPartsWhereTheHandleAloneShowsWhileClosed) {
    const engine::Size size = box->getContentSize();
    EXPECT_EQ(box->getListView()->getViewSize(), engine::Size(185, 190));
    EXPECT_EQ(box->getListView()->getContentSize(), engine::Size(185, 190));
    EXPECT_EQ(box->getListView()->getParent()->getPosition(), engine::Vec2(12, 61));
    EXPECT_EQ(box->getOpenButton()->getPosition(), engine::Vec2(5, 30));
    EXPECT_EQ(box->getOpenButton()->getAnchorPoint(), engine::Vec2(0, 0.5f));
    WButtonSprite* handle = box->getHandle();
    EXPECT_EQ(handle->getPosition(), engine::Vec2(size.width - 10, size.height + 8));
    // Anchored at its top left corner, the handle's position is its left edge, which the
    // closed-state check below relies on.
    EXPECT_EQ(handle->getAnchorPoint(), engine::Vec2(0, 1));
    // Closed, the box ends at the screen's edge and the handle's left edge 10 units before it.
    EXPECT_EQ(box->getPositionX() + size.width / 2, 0);
    EXPECT_FALSE(box->getBadge()->isVisible());
    EXPECT_EQ(box->getBadge()->getParent(), handle);
    EXPECT_EQ(box->getCounterLabel()->getColor(), engine::Color3(255, 255, 0));
    EXPECT_FLOAT_EQ(box->getCounterLabel()->getScale(), 0.3f);
    // The handle's frames run for ever.
    const std::string first = handle->getFrameName();
    rig.advance(0.16);
    EXPECT_NE(handle->getFrameName(), first);
    rig.advance(30);
    // Still exactly one action after 30 seconds: the animation neither ran out nor piled up
    // further copies of itself.
    EXPECT_EQ(handle->getNumberOfRunningActions(), 1u);
    // The words are in lower case because matching needs it: a listed word with a capital matches
    // nothing, as the masking test shows with "Shit".
    EXPECT_EQ(box->getBadWords(), (std::vector<std::string>{"fuck", "shit", "bitch", "asshole", "bastard"}));
}

TEST_F(ChatRoomBox, TheHistoryShowsItsLinesOldestFirstInTheirColoursAndSkipsShortOnes) {
    // A history is records split by '|', and a record is name;text;colour with the colour as
    // "r,g,b". A record without a text field is dropped; a missing or malformed colour falls back
    // to green.
    struct Case {
        const char* what;
        std::string history;
        std::vector<std::string> texts;
        std::vector<engine::Color3> colours;
    };
    // In the numbers case 300 is 256 + 44 and leaves 44, and -1 leaves 255. 4294967296 is first
    // held to 2147483647, whose low byte is 255; plain wrapping would have given 0. In the "d"
    // record the colour is read from the third field, "x", so the well-formed fourth field does
    // not help.
    const std::vector<Case> cases = {
        {"two lines of three fields",
         "ann;hi;255,0,0|bob;yo;0,0,255",
         {"ann:  hi", "bob:  yo"},
         {{255, 0, 0}, {0, 0, 255}}},
        {"one field is skipped, two are green", "lone|bob;yo", {"bob:  yo"}, {kGreen}},
        {"malformed colours are green",
         "a;1;1,2|b;2;1,2,3,4|c;3;|d;4;x;9,9,9",
         {"a:  1", "b:  2", "c:  3", "d:  4"},
         {kGreen, kGreen, kGreen, kGreen}},
        {"numbers held to an int, then their low byte", "a;1;300,-1,4294967296", {"a:  1"}, {{44, 255, 255}}},
        {"an empty history and empty lines", "||", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The history is added to the lines already there, so the box shared by the cases is
        // emptied first.
        box->clearAnything();
        box->ShowHistoryChat(c.history);
        EXPECT_EQ(texts(), c.texts);
        // Has to stop the test on a mismatch, because the loop below indexes the lines by the
        // expected colours.
        ASSERT_EQ(box->getLines().size(), c.colours.size());
        for (size_t i = 0; i < c.colours.size(); ++i)
            EXPECT_EQ(nameColour(box->getLines()[i]), c.colours[i]);
    }
    // The later line stands below the earlier one; the history neither sounds nor counts.
    box->clearAnything();
    box->ShowHistoryChat("ann;hi;255,0,0|bob;yo;0,0,255");
    rig.advance(0.5);
    EXPECT_GT(box->getLines()[0]->getPositionY(), box->getLines()[1]->getPositionY());
    EXPECT_EQ(newMessageSounds(), 0);
    EXPECT_EQ(box->getUnread(), 0);
    EXPECT_FALSE(box->getBadge()->isVisible());

    // Of a longer history the first 255 lines are read; the list keeps its newest 100 of them.
    box->clearAnything();
    std::string history;
    // Texts run from 0 to 299. The first 255 are 0 to 254, and the newest 100 of those are 155 to
    // 254, hence the front and back checked below.
    for (int i = 0; i < 300; ++i)
        history += "n;" + std::to_string(i) + "|";
    box->ShowHistoryChat(history);
    ASSERT_EQ(box->getLines().size(), 100u);
    EXPECT_EQ(lineText(box->getLines().front()), "n:  155");
    EXPECT_EQ(lineText(box->getLines().back()), "n:  254");
}

TEST_F(ChatRoomBox, LinesStackUpwardsAndTheHundredAndFirstRemovesTheOldest) {
    say("one");
    rig.advance(0.5);
    ItemChatBox* first = box->getLines()[0];
    const float h = first->getContentSize().height;
    // A line's y is 5 plus its own height plus the heights of the newer lines below it. With one
    // line that is h + 5; once "two" arrives, the first line moves up by the height of the second.
    EXPECT_EQ(first->getPosition(), engine::Vec2(0, h + 5));
    // While the lines fit, the content stays as tall as the view, 190; beyond that it follows the
    // sum of the heights plus 5.
    EXPECT_EQ(box->getListView()->getContentSize().height, 190);
    say("two");
    rig.advance(0.5);
    ItemChatBox* second = box->getLines()[1];
    EXPECT_EQ(second->getPosition(), engine::Vec2(0, second->getContentSize().height + 5));
    EXPECT_EQ(first->getPosition(), engine::Vec2(0, second->getContentSize().height + 5 + h));

    // Starts at 2 because "one" and "two" are already in: 98 more lines make exactly 100, the last
    // count before the cap removes something.
    for (int i = 2; i < 100; ++i)
        say("line " + std::to_string(i));
    ASSERT_EQ(box->getLines().size(), 100u);
    float heights = 0;
    for (const ItemChatBox* line : box->getLines())
        heights += line->getContentSize().height;
    EXPECT_EQ(box->getListView()->getContentSize().height, heights + 5);
    say("the 101st");
    ASSERT_EQ(box->getLines().size(), 100u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(box->getLines().front(), second);
    EXPECT_EQ(lineText(box->getLines().back()), "Ann:  the 101st");
    // The removed line must leave the scroll container as well as the line list, or hidden nodes
    // would pile up behind the cap.
    EXPECT_EQ(box->getListView()->getContainer()->getChildrenCount(), 100u);
    // Summed again, since the line that left and the one that came need not be equally tall.
    heights = 0;
    for (const ItemChatBox* line : box->getLines())
        heights += line->getContentSize().height;
    EXPECT_EQ(box->getListView()->getContentSize().height, heights + 5);
    // The list always scrolls to its newest line.
    box->getListView()->setContentOffset(box->getListView()->minContainerOffset());
    say("newest");
    rig.advance(0.2);
    // Offset 0 shows the bottom of the content, where the newest line stands, so the jump to the
    // other end made above is undone by the new line.
    EXPECT_EQ(box->getListView()->getContentOffset(), engine::Vec2(0, 0));
}

TEST_F(ChatRoomBox, LinesWhileClosedSoundAndCountUpToNinetyNinePlusAndTheHandleStartsAgain) {
    say("hello");
    EXPECT_EQ(newMessageSounds(), 1);
    EXPECT_TRUE(box->getBadge()->isVisible());
    EXPECT_EQ(box->getCounterLabel()->getString(), "1");
    // Together with "hello" these 98 lines make 99, the last count shown as a plain number.
    for (int i = 2; i < 100; ++i)
        say("more");
    EXPECT_EQ(box->getCounterLabel()->getString(), "99");
    say("the 100th");
    EXPECT_EQ(box->getCounterLabel()->getString(), "99+");
    say("the 101st");
    EXPECT_EQ(box->getCounterLabel()->getString(), "99+");
    // The cap is on the label alone; the count behind it goes on.
    EXPECT_EQ(box->getUnread(), 101);
    EXPECT_EQ(newMessageSounds(), 101);

    // The handle asks for the slide, hides the badge and starts the count again; it rests for a
    // second after.
    ASSERT_TRUE(rig.tap(box->getHandle()));
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(box->getBadge()->isVisible());
    EXPECT_EQ(box->getUnread(), 0);
    // The tap at 0.9 s still hits the handle, but the callback does not run. At 1.1 s the rest is
    // over.
    rig.advance(0.9);
    ASSERT_TRUE(rig.tap(box->getHandle()));
    EXPECT_EQ(moves, 1);
    rig.advance(0.2);
    EXPECT_TRUE(box->isTapReady());

    // Open (x at or past 0), lines neither sound nor count.
    open();
    say("while open");
    EXPECT_EQ(newMessageSounds(), 101);
    EXPECT_EQ(box->getUnread(), 0);
    EXPECT_FALSE(box->getBadge()->isVisible());
    close();
    say("closed again");
    // The count starts from 1, since the handle's tap set it back to 0 and the line said while
    // open added nothing.
    EXPECT_EQ(box->getCounterLabel()->getString(), "1");
    EXPECT_TRUE(box->getBadge()->isVisible());
}

TEST_F(ChatRoomBox, ListedWordsMaskEveryOccurrenceWhateverTheCaseOfTheMessage) {
    struct Case {
        const char* text;
        const char* word;
        const char* mask;
        const char* masked;
    };
    // In "aaaa" the search goes on behind a replaced match, at 0 and then 2, so two masks come out
    // and not three. A mask longer than its word is not searched again. The message is folded to
    // lower case for the comparison but the word is not, so "Shit" finds nothing. An empty word
    // leaves the text alone, and letters outside ASCII come through unchanged.
    const Case cases[] = {
        {"you SHIT, Shit and shit", "shit", "***", "you ***, *** and ***"},
        {"ShItShIt", "shit", "***", "******"},
        {"a longword here", "longword", "*", "a * here"},
        {"ab", "ab", "*****", "*****"},
        {"aaaa", "aa", "x", "xx"},
        {"Shit stays", "Shit", "***", "Shit stays"},
        {"nothing", "", "***", "nothing"},
        {"Ünïcode SHIT ß", "shit", "***", "Ünïcode *** ß"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BoxChatRoomscene::ReplaceString(c.text, c.word, c.mask), c.masked);
    }
    // The shipped list on a line of the box, in list order.
    say("BITCH please, FuCk");
    EXPECT_EQ(lineText(box->getLines().back()), "Ann:  *** please, ***");
    // History lines go through the same masking as new ones.
    box->ShowHistoryChat("bo;Asshole!");
    EXPECT_EQ(lineText(box->getLines().back()), "bo:  ***!");
}

TEST_F(ChatRoomBox, TheOpenButtonClicksAndSlidesTheOverlaysChatPanelIn) {
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    // The panel belongs to the shared top layer, so it is hidden first; otherwise its being
    // visible at the end would prove nothing.
    chat->setVisible(false, false);
    ASSERT_TRUE(rig.tap(box->getOpenButton()));
    EXPECT_EQ(plays("snd_button_clicked"), 1);
    rig.advance(0.5);
    EXPECT_TRUE(chat->isVisible());
    box->btnIgnoreClicked();
    EXPECT_EQ(plays("snd_button_clicked"), 2);
    // The two stored callbacks are only kept.
    unsigned kept = 0;
    box->setFunChangeBets([&kept](unsigned value) { kept = value; });
    box->getFunChangeBets()(7);
    EXPECT_EQ(kept, 7u);
    // A callback that was not set reads back empty, so a caller has to test it before the call.
    EXPECT_FALSE(box->getFunChangeTableInfo());
}

// A line far longer than the lobby chat lets anyone type (a crafted one of 19 KB) shows cut to
// what can be typed, counted in letters: a flood of such lines costs no more than typed ones.
TEST_F(ChatRoomBox, ALineLongerThanThePanelTakesIsCutToItsLetters) {
    // Two-byte and one-byte letters alternate, so a cut counted in bytes would give another length
    // and could split a letter.
    std::string longLine;
    while (longLine.size() < 19 * 1024)
        longLine += "\xc3\xa1x";  // a two-byte letter and a plain one, again and again
    say(longLine);
    ASSERT_EQ(box->getLines().size(), 1u);
    const std::string shown = lineText(box->getLines()[0]);
    EXPECT_EQ(shown, "Ann:  " + engine::utf8::prefix(longLine, BoxChatManager::kMaxInput));
    // The 6 is "Ann:  ", which stands outside the limit: the cut applies to the message and not to
    // the sender's name.
    EXPECT_EQ(engine::utf8::length(shown), 6 + BoxChatManager::kMaxInput);
    say("short");
    EXPECT_EQ(lineText(box->getLines()[1]), "Ann:  short");
}
