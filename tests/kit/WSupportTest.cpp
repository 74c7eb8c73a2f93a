// The text, geometry and picture helpers, checked against the examples the game's screens depend on.
#include <gtest/gtest.h>

#include <climits>

#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "kit/WSupport.h"
#include "support/KitFixture.h"

// Checks the text, number, geometry and picture helpers, mostly by running tables of inputs
// against expected results, with a trace naming the row that fails. The text, number and geometry
// tests are plain calls that set up no engine. The picture tests run on the kit fixture, because
// they need its log, its scene and picture files such as panel.png and frame_1.png. They read the
// log to tell a reported failure from a quiet one, and step frames to watch an animation play to
// its end.
TEST(WSupport, MoneyTexts) {
    struct Case {
        unsigned int amount;
        const char* dotted;
        const char* shortForm;
    };
    // The short form is plain below 10000 and then cuts to two decimals without rounding, so 12345
    // gives 12.34K. Decimals that come out as zero are dropped: 10009 leaves 9 over, which is less
    // than one hundredth of a thousand, so it reads 10K, while 10010 reads 10.01K. Seven digits
    // still use K, and the M form is seen at ten digits.
    const Case kCases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "1.000", "1000"},
        {9999, "9.999", "9999"},
        {10000, "10.000", "10K"},
        {10005, "10.005", "10K"},
        {10009, "10.009", "10K"},
        {10010, "10.010", "10.01K"},
        {10050, "10.050", "10.05K"},
        {10500, "10.500", "10.50K"},
        {12345, "12.345", "12.34K"},
        {99999, "99.999", "99.99K"},
        {1234567, "1.234.567", "1234.56K"},
        {1234567890, "1.234.567.890", "1234.56M"},
        {4294967295u, "4.294.967.295", "4294.96M"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(WSupport::convertMoneyAndAddDot(c.amount), c.dotted);
        EXPECT_EQ(WSupport::convertMoneyAndAddText(c.amount), c.shortForm);
    }
}

TEST(WSupport, NumbersAndTimes) {
    // The parameter is unsigned but the text is that of a signed number: -5 turns into 4294967291
    // on the way in and is printed as -5 again. Amounts above INT_MAX therefore come out negative.
    EXPECT_EQ(WSupport::convertIntToString(static_cast<unsigned int>(-5)), "-5");
    EXPECT_EQ(WSupport::convertIntToString(4294967295u), "-1");
    EXPECT_EQ(WSupport::convertIntToString(123), "123");

    struct Case {
        const char* text;
        int value;
    };
    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // digit. With no digits the result is 0, and a number too large for an int ends at INT_MAX.
    const Case kReads[] = {{"  -42abc", -42}, {"+7", 7}, {"abc", 0}, {"", 0}, {"99999999999", INT_MAX}};
    for (const auto& c : kReads) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WSupport::convertStringToInt(c.text), c.value);
    }

    // Minutes are not carried into hours, so 6000 seconds read 100:00. 754 seconds are 12 times 60
    // plus 34, and a negative time reads as zero.
    const std::pair<int, const char*> kTimes[] = {{0, "00:00"},   {-3, "00:00"},  {5, "00:05"},
                                                  {125, "02:05"}, {754, "12:34"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : kTimes)
        EXPECT_EQ(WSupport::convertIntToTime(seconds), text) << seconds;
}

TEST(WSupport, ReplaceString) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* expected;
    };
    // A count of -1 replaces each match in one pass, while 0, other negative counts and an empty
    // search text change nothing. With a positive count, "ab" first becomes "aab", and the second
    // round finds the first a again and gives "aaab".
    const Case kCases[] = {
        {"a-b-c", "-", "+", -1, "a+b+c"},
        {"aaa", "a", "aa", -1, "aaaaaa"},  // inserted text is not searched
                                           // again
        {"ab", "a", "aa", 2, "aaab"},      // each round searches from the start
        {"a-b-c", "-", "", 1, "ab-c"},
        {"a-b-c", "-", "+", 5, "a+b+c"},
        {"a-b", "-", "+", 0, "a-b"},
        {"a-b", "-", "+", -2, "a-b"},
        {"a-b", "", "+", -1, "a-b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.text << " " << c.from << " " << c.to << " " << c.count);
        // replaceString edits its argument in place, so the row's text is copied first.
        std::string text = c.text;
        WSupport::replaceString(text, c.from, c.to, c.count);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(WSupport, AddSpaceAndSpecialCharacters) {
    // A full run gets its blank even at the end of the text, hence the trailing one.
    EXPECT_EQ(WSupport::addSpaceInStdString("abcdef", 3), "abc def ");
    // A blank already in the text starts the count again, so the run of three is c, d, e and not
    // the three characters at the front.
    EXPECT_EQ(WSupport::addSpaceInStdString("ab cdef", 3), "ab cde f");
    EXPECT_EQ(WSupport::addSpaceInStdString("abcdef", 0), "abcdef");
    // Vietnamese text: a run that ends inside a character gets its blank after that character.
    // "Nguyễn" is N g u y (4 bytes), ễ (3 bytes), n.
    EXPECT_EQ(WSupport::addSpaceInStdString("Nguy\xe1\xbb\x85nVanAnh", 5), "Nguy\xe1\xbb\x85 nVanA nh");
    // The seven letters and the first byte of the two-byte character make 8, so the run ends
    // inside the character and the blank moves behind it.
    EXPECT_EQ(WSupport::addSpaceInStdString("abcdefg\xc3\xa9xyz", 8), "abcdefg\xc3\xa9 xyz");
    // Here the eight letters fill the run exactly, so the blank goes before the character. Its two
    // bytes start a new run that stays short and gets no blank.
    EXPECT_EQ(WSupport::addSpaceInStdString("abcdefgh\xc3\xa9", 8), "abcdefgh \xc3\xa9");

    struct Case {
        std::string text;
        bool digits;
        const char* allowed;
        bool special;
    };
    // The digits flag decides whether numbers pass, so abc1 is special only because of its last
    // character. The row with the zero byte gives its length of 12 explicitly; otherwise the
    // string would end at "ok" and the blank behind the zero byte would not be in it.
    const Case kCases[] = {
        {"User_Name99", true, "", false},
        {"has blank", true, "", true},
        {"vi\xe1\xbb\x87t", true, "", true},  // a letter with a Vietnamese diacritic
        {"john.doe@mail.com", true, "_.@", false},
        {"john.doe@mail.com", true, "", true},
        {"ABC", true, "abc", false},  // the text is lower-cased, the allowed set is not
        {"abc", true, "ABC", false},
        {"abc1", false, "", true},
        {std::string("ok\0 not read", 12), true, "", false},  // scanning ends at a zero byte
        {"", true, "", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WSupport::isSpecialCharacterInString(c.text, c.digits, c.allowed), c.special);
    }
}

TEST(WSupport, GameIdLists) {
    struct Case {
        const char* text;
        std::vector<int> values;
    };
    // Reading stops for good at the first piece that is not a number: "1,,2" gives only 1 and the
    // 2 is lost. A comma at the end and blanks before a number do no harm.
    const Case kCases[] = {{"1,2,3", {1, 2, 3}}, {"1,2,3,", {1, 2, 3}}, {"", {}},
                           {"1,,2", {1}},        {" 4, 5", {4, 5}},     {"7", {7}},
                           {"1,2,x", {1, 2}},    {"-3,x", {-3}}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WSupport::convertStringtoVectorInt(c.text), c.values);
    }
    // Each number is written with a comma after it, the last one too. The reader accepts that
    // final comma, which lets a list survive the round trip below.
    EXPECT_EQ(WSupport::convertVectorIntToString({1, 12, 3}), "1,12,3,");
    EXPECT_EQ(WSupport::convertVectorIntToString({}), "");
    EXPECT_EQ(WSupport::convertStringtoVectorInt(WSupport::convertVectorIntToString({255, 0, 9})),
              (std::vector<int>{255, 0, 9}));
}

TEST(WSupport, Geometry) {
    struct Direction {
        float x2, y2, degrees;
    };
    // Angles start at straight up and grow clockwise, so right is 90 and down is 180. Left is -90,
    // not 270.
    const Direction kDirections[] = {{0, 1, 0}, {1, 0, 90}, {0, -1, 180}, {-1, 0, -90}, {1, 1, 45}};
    for (const auto& d : kDirections) {
        SCOPED_TRACE(::testing::Message() << d.x2 << "," << d.y2);
        EXPECT_NEAR(WSupport::getDirectionByRotate(0, 0, d.x2, d.y2), d.degrees, 1e-4);
        // The point in that direction at distance 2 lies on the line to (x2, y2).
        const engine::Vec2 centre(10, 20);
        // The two helpers have to agree on the angle. For 90 degrees this gives (12, 20), and the
        // direction from (10, 20) to that point is 90 again.
        const engine::Vec2 p = WSupport::getPointInCircle(centre, 2, d.degrees);
        EXPECT_NEAR(WSupport::countDistance(centre, p), 2.0f, 1e-5);
        EXPECT_NEAR(WSupport::getDirectionByRotate(centre, p), d.degrees, 1e-3);
    }
    EXPECT_EQ(WSupport::countDistance(1, 1, 4, 5), 5.0f);
    EXPECT_EQ(WSupport::getPointInCircle(0, 0, 3, 90).x, 3.0f);
    // Coordinates are compared with their fractions cut off: 1.9 and 1.1 both become 1, and -1.9
    // and -1.2 both become -1. Rounding would tell them apart.
    EXPECT_TRUE(WSupport::equalVec2({1.9f, -1.9f}, {1.1f, -1.2f}));
    // Only 0.1 apart, yet unequal, because 2.0 is cut to 2 and 1.9 to 1.
    EXPECT_FALSE(WSupport::equalVec2({2.0f, 0}, {1.9f, 0}));
    EXPECT_TRUE(WSupport::equalRect({0.5f, 0.5f, 10.2f, 5.1f}, {0.1f, 0.9f, 10.0f, 5.0f}));
    EXPECT_FALSE(WSupport::equalRect({0, 0, 10, 5}, {0, 0, 11, 5}));
}

namespace {
using WSupportPictures = kittest::KitTest;
}  // namespace

TEST_F(WSupportPictures, CheckTextureCacheLoadsIntoTheFrameCache) {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // An empty or null name is refused without a log line, even with logging asked for.
    EXPECT_FALSE(WSupport::checkTextureCache("", true));
    EXPECT_FALSE(WSupport::checkTextureCache(nullptr, true));
    EXPECT_EQ(m_rig.logText(), "");

    EXPECT_TRUE(WSupport::checkTextureCache("panel.png", true));
    ASSERT_TRUE(frames.hasSpriteFrame("panel.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("panel.png")->getRect(), engine::Rect(0, 0, 30, 30));
    EXPECT_FALSE(engine::TextureCache::instance().hasTexture("panel.png"));  // the frame keeps it
    // Asking again has to succeed too, although the texture cache no longer holds the picture.
    EXPECT_TRUE(WSupport::checkTextureCache("panel.png", true));

    // The quiet call has to come before the loud one: the log keeps what was written, so the check
    // that nothing was reported would fail after it.
    EXPECT_FALSE(WSupport::checkTextureCache("nope.png", false));
    EXPECT_EQ(m_rig.logText().find("Error 'checkTextureCache'"), std::string::npos);
    EXPECT_FALSE(WSupport::checkTextureCache("nope.png", true));
    EXPECT_NE(m_rig.logText().find("Error 'checkTextureCache': nope.png\n"), std::string::npos);

    EXPECT_TRUE(WSupport::checkTextureFile("btn.png", true));
    EXPECT_FALSE(WSupport::checkTextureFile("", true));
    EXPECT_FALSE(WSupport::checkTextureFile("nope.png", true));
    EXPECT_NE(m_rig.logText().find("Error 'checkTextureFile': nope.png\n"), std::string::npos);
}

TEST_F(WSupportPictures, AnimationStopsAtItsFirstMissingFrame) {
    m_rig.clearLog();
    // Frames 1 to 5 are asked for, but loading stops at the missing frame 4. Three frames remain,
    // and frame 5 is not even tried, so the log does not name it.
    engine::Animate* animate = WSupport::createAnimateFrom("frame_%d.png", 1, 5, 0.1f, true);
    // 0.1f is not exactly 0.1, so the expected length is built from the same float widened to
    // double.
    EXPECT_DOUBLE_EQ(animate->getDuration(), 3 * double(0.1f));
    EXPECT_NE(m_rig.logText().find("Error 'createAnimateFrom': frame_4.png\n"), std::string::npos);
    EXPECT_EQ(m_rig.logText().find("frame_5.png"), std::string::npos);

    engine::Sprite* sprite = engine::Sprite::create();
    scene()->addChild(sprite);
    sprite->runAction(animate);
    std::vector<std::string> shown;
    for (int i = 0; i < 12; ++i) {
        m_rig.frame();
        // Only changes are recorded, so a picture that stays up for several steps appears once in
        // the list.
        if (shown.empty() || shown.back() != sprite->getFrameName())
            shown.push_back(sprite->getFrameName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"frame_1.png", "frame_2.png", "frame_3.png"}));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // A pattern whose first frame is missing gives an animation of no frames; a pattern asking
    // for a text gets the number in its own form, never a read past it.
    EXPECT_DOUBLE_EQ(WSupport::createAnimateFrom("missing_%d.png", 1, 3, 0.1f, false)->getDuration(), 0);
    EXPECT_DOUBLE_EQ(WSupport::createAnimateFrom("frame_%s.png", 1, 3, 0.1f, false)->getDuration(),
                     3 * double(0.1f));
}
