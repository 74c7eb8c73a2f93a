// The chat line and bubble: the emoticon codes and their conversion, the cut names, the line's
// heights in the lobby's and the table's sizes, the bubble's forms and placement classes, and the
// UTF-8 check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WSprite.h"
#include "lobby/ItemChatBox.h"
#include "lobby/support/ChatLineText.h"

namespace {

using Piece = StructChatTextContent;

// A text piece carries id -1, the value _findEmoNext also reports when it finds no code.
Piece text(const std::string& t) {
    return Piece{Piece::kText, t, -1};
}
Piece emo(int id) {
    return Piece{Piece::kEmoticon, "", id};
}
// Wraps the digits in byte 0x12 in front and byte 0x10 behind. The digits must stay out of the
// literal: a hex escape takes in every hex digit after it, so "\x1205" would be read as one
// number.
std::string token(const std::string& digits) {
    return "\x12" + digits + "\x10";
}

const engine::Color3 kGreen(0, 255, 0);

}  // namespace

// Longest first matters because ":(" is the beginning of ":((": a search that met the short code
// first would leave a stray bracket behind.
TEST(ItemChatBox, TheCodeTableHoldsTwentyEightCodesLongestFirst) {
    const std::vector<StructChatEmoContent>& table = ItemChatBox::emoticonTable();
    ASSERT_EQ(table.size(), 28u);
    EXPECT_EQ(table.front().code, "/-bd");
    int two = 0;
    int three = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        // In the table itself index stays -1. Only the copy that _findEmoNext returns has it
        // filled in.
        EXPECT_EQ(table[i].index, -1);
        if (i > 0) {
            EXPECT_GE(table[i - 1].code.size(), table[i].code.size());
        }
        // Each comparison adds 0 or 1. The 9 codes of two bytes, 18 of three and the single "/-bd"
        // of four make up the 28.
        two += table[i].code.size() == 2;
        three += table[i].code.size() == 3;
    }
    EXPECT_EQ(two, 9);
    EXPECT_EQ(three, 18);
    EXPECT_EQ(ItemChatBox::codeOfEmoticon(14), ":((");
    EXPECT_EQ(ItemChatBox::codeOfEmoticon(27), ":-H");
    // Valid ids run from 0 to 27, so 28 is the first one past the end. An unknown id gives an
    // empty code, not an error.
    for (int outside : {-1, 28, 99})
        EXPECT_EQ(ItemChatBox::codeOfEmoticon(outside), "");

    // Both ":(" and ":((" match at byte 3, and the longer one is reported. The ":)" further on
    // plays no part, as the earliest match counts.
    const StructChatEmoContent found = ItemChatBox::_findEmoNext("so :(( then :)");
    EXPECT_EQ(found.code, ":((");
    EXPECT_EQ(found.emoticonId, 14);
    // index is the place in the table, not in the searched text. The assertion stops the test on
    // -1, which the cast to size_t below would turn into a huge subscript.
    ASSERT_GE(found.index, 0);
    EXPECT_EQ(table[size_t(found.index)].code, ":((");
    const StructChatEmoContent none = ItemChatBox::_findEmoNext("no codes here");
    EXPECT_EQ(none.emoticonId, -1);
    EXPECT_EQ(none.index, -1);
}

TEST(ItemChatBox, ConversionTurnsAtMostThreeCodesIntoEmoticons) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Piece> pieces;
    };
    // In the first case ":)", ":D" and ":(" use up the limit of three, so " :-s <3" stays together
    // as one closing text piece. Blanks between emoticons are kept as pieces of their own, while
    // no empty text piece appears before, between or after emoticons, and an empty input gives no
    // pieces at all.
    const std::vector<Case> cases = {
        {"three codes, then two left as typed",
         "hey :) :D :( :-s <3",
         {text("hey "), emo(3), text(" "), emo(1), text(" "), emo(0), text(" :-s <3")}},
        {"the longer code wins", ":((", {emo(14)}},
        {"first occurrence first, then the longer at a shared start", ":( :((", {emo(0), text(" "), emo(14)}},
        {"the four-byte code", "/-bd", {emo(24)}},
        {"no code", "xin chao", {text("xin chao")}},
        {"empty", "", {}},
        {"a sender's own token", "a" + token("05") + "b", {text("a"), emo(5), text("b")}},
        {"a token of letters reads as 0", token("ab"), {emo(0)}},
        {"a token beyond the table keeps its number", token("99"), {emo(99)}},
        {"a token cut short is text",
         "\x12"
         "05",
         {text("\x12"
               "05")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ItemChatBox::_convertStringChatToIco(c.text), c.pieces);
    }
    // The in-place form writes ids with two digits, so emoticon 3 becomes "03". The fourth ":)" is
    // over the limit and stays as typed.
    std::string replaced = ":) :) :) :)";
    ItemChatBox::_replaceStringToSupportEmo(replaced);
    EXPECT_EQ(replaced, token("03") + " " + token("03") + " " + token("03") + " :)");
    // 18 is 0x12, the byte that opens a token.
    EXPECT_EQ(ItemChatBox::_convertByInt(18), "\x12");
}

TEST(ItemChatBox, NamesAreCutByWholeCharacters) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // The limit counts bytes, not letters: up to 13 bytes stay whole, and a longer name keeps at
    // most 12 bytes plus two dots. A character that would cross the 12-byte mark is dropped whole,
    // so the "Nguyễn" name keeps 11 bytes and the "Lê" name exactly 12.
    const std::vector<Case> cases = {
        {"abcdefghijklm", "abcdefghijklm"},     // 13 bytes: whole
        {"abcdefghijklmn", "abcdefghijkl.."},   // 14 bytes
        {"abcdefghijklmno", "abcdefghijkl.."},  // 15 bytes
        // "Nguyễn Thị Ánh": the 13th byte is inside "ị", which goes whole.
        {"Nguy\xe1\xbb\x85n Th\xe1\xbb\x8b \xc3\x81nh", "Nguy\xe1\xbb\x85n Th.."},
        // "Lê Thị Phượng": "ư" starts at the 13th byte and goes whole.
        {"L\xc3\xaa Th\xe1\xbb\x8b Ph\xc6\xb0\xe1\xbb\xa3ng", "L\xc3\xaa Th\xe1\xbb\x8b Ph.."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemChatBox::cutName(c.name), c.shown);
        // utf8_length throws on a broken sequence, so this check catches a cut that leaves half a
        // character before the dots.
        EXPECT_NO_THROW(ItemChatBox::utf8_length(ItemChatBox::cutName(c.name)));
    }
}

// The result is a byte count: "a" plus a two-byte letter gives 3, not 2.
TEST(ItemChatBox, Utf8LengthCountsBytesOfValidTextAndNamesEachFault) {
    EXPECT_EQ(ItemChatBox::utf8_length("a\xc3\xa9"), 3);
    EXPECT_EQ(ItemChatBox::utf8_length(""), 0);
    EXPECT_EQ(ItemChatBox::utf8_length("\xf0\x9f\x98\x80"), 4);
    struct Case {
        std::string text;
        const char* error;
    };
    // The cases are a two-byte lead with nothing after it, a three-byte lead with one byte of two,
    // a byte that UTF-8 never uses, a continuation byte where a character should start, and a lead
    // followed by a plain letter. The last literal is split because "A" is itself a hex digit and
    // would be drawn into the escape.
    for (const Case& c : std::vector<Case>{{"\xc3", "utf8_length: string too short"},
                                           {"ab\xe1\xbb", "utf8_length: string too short"},
                                           {"\xff", "utf8_length: invalid UTF-8"},
                                           {"\x80", "utf8_length: invalid UTF-8"},
                                           {"\xc3"
                                            "A",
                                            "utf8_length: expected continuation byte"}}) {
        try {
            ItemChatBox::utf8_length(c.text);
            // Reached only when the call above returns normally, so a missing exception counts as
            // a failure too.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(ItemChatBox, PlacementClassesFollowTheGridOverTheNodesSize) {
    const engine::Size area(780, 20);
    struct Case {
        engine::Vec2 point;
        int type;
    };
    // Thirds of 780 by 20 put the borders at x 260 and 520 and at y 6.67 and 13.33. Classes run
    // left to right, 0 to 2 in the top row, 3 to 5 in the middle and 6 to 8 at the bottom, with y
    // growing upwards. A point exactly on x 260 still belongs to the left column, one on 520
    // already to the right. Points outside the area take the nearest cell: (-50, -50) gives 6 and
    // (900, 400) gives 2.
    const std::vector<Case> cases = {
        {{260, 0}, 6},  {{260.5f, 0}, 7}, {{519.5f, 0}, 7}, {{520, 0}, 8},   {{0, 6.6f}, 6},
        {{0, 6.7f}, 3}, {{0, 13.3f}, 3},  {{0, 13.34f}, 0}, {{400, 300}, 1}, {{700, 300}, 2},
        {{700, 10}, 5}, {{100, 10}, 3},   {{400, 10}, 4},   {{-50, -50}, 6}, {{900, 400}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ(ItemChatBox::_getPosition9TypeByPositionVec2(c.point, area), c.type);
    }
}

TEST(ItemChatBox, LineHeightsInTheTablesAndTheLobbysSizes) {
    engine::TestRig rig;
    struct Case {
        const char* what;
        uint8_t vip;
        std::string name;
        std::string text;
        uint8_t size;
        float height;
        std::vector<std::string> shown;
    };
    // A row of text is 20 high, and a line with an emoticon is 75. At size 14 mixed text keeps its
    // codes as letters, and only a message that is nothing but an emoticon becomes a picture.
    const std::vector<Case> cases = {
        {"table: text only", 0, "Lan", "hello", 18, 20, {"Lan:  ", "hello"}},
        {"table: a word and an emoticon", 0, "Lan", "hi :)", 18, 75, {"Lan:  ", "hi ", "<emoticon>"}},
        {"table: VIP prefix", 3, "Lan", "ok", 18, 20, {"[VIP3] ", "Lan:  ", "ok"}},
        {"table: empty text", 0, "Lan", "", 18, 20, {"Lan:  "}},
        {"table: a long name is cut", 0, "abcdefghijklmn", "x", 18, 20, {"abcdefghijkl..:  ", "x"}},
        {"lobby: a word and an emoticon stay as typed", 0, "Lan", "hi :)", 14, 20, {"Lan:  ", "hi :)"}},
        {"lobby: an emoticon alone", 0, "Lan", ":)", 14, 75, {"Lan:  ", "<emoticon>"}},
        // "Lan:  " and 40 letters at 8.4 a letter: 386 wide, three rows of 175.
        {"lobby: a long text wraps",
         0,
         "Lan",
         std::string(40, 'w'),
         14,
         60,
         {"Lan:  ", std::string(40, 'w')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemChatBox* line = ItemChatBox::create(ItemChatBox::kLine);
        rig.scene()->addChild(line);
        line->setContent(c.vip, "lan_pham", c.name, c.text, engine::Vec2(), c.size, kGreen);
        EXPECT_FLOAT_EQ(line->getContentSize().height, c.height);
        // Sizes below 18 use the lobby's width of 175, the others the table's 780. The width is
        // the same however short the text is.
        EXPECT_FLOAT_EQ(line->getContentSize().width, c.size < 18 ? 175 : 780);
        EXPECT_EQ(chat_test::pieceTexts(line), c.shown);
        // The line hangs down from the node's origin, its top left corner.
        RichTextCustom* rich = line->getRichText();
        // With a height of 75 the rich text sits at -37.5, with 20 at -10. No frame has run since
        // setContent, so the layout must be finished by the time that call returns.
        EXPECT_FLOAT_EQ(rich->getPosition().y, -c.height / 2);
        EXPECT_FALSE(rich->getElementRenders().empty());
    }
}

TEST(ItemChatBox, LinesShowTextAsItIsWithoutReadingMarkup) {
    engine::TestRig rig;
    ItemChatBox* line = ItemChatBox::create(ItemChatBox::kLine);
    rig.scene()->addChild(line);
    // Holds a colour tag, printf marks and a format slot, so any formatting step on the way to the
    // screen would change the string and fail the comparison.
    const std::string raw = "<color=#ff0000>big</color> %s %d {0}";
    line->setContent(0, "", "Bo", raw, engine::Vec2(), 18, engine::Color3(1, 2, 3));
    EXPECT_EQ(chat_test::pieceTexts(line), (std::vector<std::string>{"Bo:  ", raw}));
    EXPECT_TRUE(rig.findByText(raw));
    // With VIP level 0 there is no prefix, so element 0 is the name. With a prefix it would be
    // another piece.
    auto* name = static_cast<engine::RichElementCustomNode*>(line->getRichText()->getElement(0));
    EXPECT_EQ(name->getColor(), engine::Color3(1, 2, 3));
}

TEST(ItemChatBox, BubbleFormsAndTheEmoticonsFiveSeconds) {
    engine::TestRig rig;
    ItemChatBox* bubble = ItemChatBox::create(ItemChatBox::kBubble);
    rig.scene()->addChild(bubble);

    // One emoticon alone: the big emoticon, mirrored in the right column.
    bubble->setContent(0, "", "", ":)", engine::Vec2(600, 15), 18, kGreen);
    EXPECT_TRUE(bubble->getBigEmoticon()->isVisible());
    EXPECT_FALSE(bubble->getBackground()->isVisible());
    EXPECT_FLOAT_EQ(bubble->getBigEmoticon()->getScale(), 1.2f);
    EXPECT_EQ(bubble->getBigEmoticon()->getAnchorPoint(), engine::Vec2(1, 0));
    EXPECT_EQ(bubble->getBigEmoticon()->getFrameName(), "emo3_1.png");
    // A different frame after one second shows that the animation is running. The next step brings
    // the total to 5.1 seconds, just past its end, when no action may be left.
    rig.advance(1.0);
    EXPECT_NE(bubble->getBigEmoticon()->getFrameName(), "emo3_1.png");
    rig.advance(4.1);
    EXPECT_EQ(bubble->getBigEmoticon()->getNumberOfRunningActions(), 0u);

    // Text with codes: the text as typed, one of its emoticons beside it.
    bubble->setContent(0, "", "", "hi :) :D", engine::Vec2(100, 15), 18, kGreen);
    // The same bubble is used again for each form, so setContent has to hide what the previous
    // form showed.
    EXPECT_FALSE(bubble->getBigEmoticon()->isVisible());
    EXPECT_TRUE(bubble->getBackground()->isVisible());
    EXPECT_EQ(bubble->getBubbleLabel()->getString(), "hi :) :D");
    EXPECT_EQ(bubble->getBackground()->getColor(), kGreen);
    EXPECT_TRUE(bubble->getSideEmoticon()->isVisible());
    const std::string side = bubble->getSideEmoticon()->getFrameName();
    // Either of the two emoticons in the text may be picked, so the test accepts both and must not
    // be narrowed to one.
    EXPECT_TRUE(side == "emo3_1.png" || side == "emo1_1.png") << side;
    EXPECT_EQ(bubble->getBackground()->getAnchorPoint(), engine::Vec2(0.5f, 0.1f));
    const engine::Size size = bubble->getBackground()->getContentSize();
    // The horizontal anchor is the middle, so half the width as x puts the left edge at 0.
    EXPECT_EQ(bubble->getBackground()->getPosition(), engine::Vec2(size.width / 2, -size.height / 2));

    // Long words get a blank every 8 bytes; the width stops at 250.
    bubble->setContent(0, "", "", std::string(30, 'a'), engine::Vec2(100, 0), 18, kGreen);
    // 30 letters split into 8, 8, 8 and 6, which adds three blanks. They give the label places to
    // break a word that has none.
    EXPECT_EQ(bubble->getBubbleLabel()->getString(), "aaaaaaaa aaaaaaaa aaaaaaaa aaaaaa");
    EXPECT_FLOAT_EQ(bubble->getBackground()->getContentSize().width, 250);
    EXPECT_FALSE(bubble->getSideEmoticon()->isVisible());
    // Bottom right: the side emoticon mirrored at the left edge.
    bubble->setContent(0, "", "", "ok :D", engine::Vec2(700, 0), 18, kGreen);
    EXPECT_TRUE(bubble->getSideEmoticon()->isFlippedX());
    EXPECT_FLOAT_EQ(bubble->getSideEmoticon()->getPositionX(), 0);

    // An empty text: a bubble 20 wide.
    bubble->setContent(0, "", "", "", engine::Vec2(100, 0), 18, kGreen);
    EXPECT_FLOAT_EQ(bubble->getBackground()->getContentSize().width, 20);
}

TEST(ItemChatBox, AnEmoticonIdOutsideTheTableShowsNoPicture) {
    engine::TestRig rig;
    ItemChatBox* bubble = ItemChatBox::create(ItemChatBox::kBubble);
    rig.scene()->addChild(bubble);
    // Starts from a valid emoticon so that the bad ids below have a picture and a running
    // animation to clear away.
    bubble->setContent(0, "", "", ":)", engine::Vec2(100, 15), 18, kGreen);
    rig.clearLog();
    // 28 is the first id past the table, 99 lies far beyond it, and "-5" checks the lower end.
    for (const std::string& digits : {std::string("99"), std::string("28"), std::string("-5")}) {
        SCOPED_TRACE(digits);
        bubble->setContent(0, "", "", token(digits), engine::Vec2(100, 15), 18, kGreen);
        EXPECT_TRUE(bubble->getBigEmoticon()->isVisible());
        EXPECT_EQ(bubble->getBigEmoticon()->getFrameName(), "");
        EXPECT_EQ(bubble->getBigEmoticon()->getNumberOfRunningActions(), 0u);
    }
    // The log was emptied after the valid emoticon, so this covers just the three bad ids: they
    // must not even cause a message.
    EXPECT_TRUE(rig.logLines().empty());
    ItemChatBox* line = ItemChatBox::create(ItemChatBox::kLine);
    rig.scene()->addChild(line);
    line->setContent(0, "", "Bo", "x" + token("77"), engine::Vec2(), 18, kGreen);
    // The unknown emoticon still takes its full height in the line. The frames after it let the
    // line with the missing picture go through normal updates.
    EXPECT_FLOAT_EQ(line->getContentSize().height, 75);
    rig.frames(3);
}
