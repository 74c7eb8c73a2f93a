// The tabbed chat panel and the three-piece speech bubble on the test rig: phrases by game, the
// send rules and the own line, emoticon lines, the 60-line list, the slide and the close touch;
// then the bubble's two directions and its emoticon form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/TableView.h"
#include "engine/TestRig.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChatDisplay.h"
#include "lobby/BoxChatManager.h"
#include "state/UserInfo.h"

namespace {

const engine::Color3 kOwn(70, 190, 225);
const engine::Color3 kOther(200, 100, 100);

// The label is a line's first child and the emoticon, when there is one, its last, so the two
// helpers look from opposite ends. The casts give null for a child of another type.
engine::Label* lineLabel(engine::Node* line) {
    return dynamic_cast<engine::Label*>(line->getChildren().front());
}

WSprite* lineEmoticon(engine::Node* line) {
    return dynamic_cast<WSprite*>(line->getChildren().back());
}

// The callbacks record only what goes out, so a test can tell a send from a line that appears in
// the list. panel is a plain pointer into the rig's scene.
class TabbedChat : public testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo::getInstance()->setFullName("Lan Pham");
        UserInfo::getInstance()->setGameId(12);
        panel = BoxChatManager::create();
        rig.scene()->addChild(panel, 50);
        panel->setFuncSendText([this](const std::string& text) { texts.push_back(text); });
        panel->setFuncSendEmo([this](int id) { emoticons.push_back(id); });
        panel->show();
        // show() starts a slide. Half a second ends it, so each test begins with the boxes at
        // rest.
        rig.advance(0.5);
    }

    engine::TestRig rig;
    BoxChatManager* panel = nullptr;
    std::vector<std::string> texts;
    std::vector<int> emoticons;
};

}  // namespace

TEST_F(TabbedChat, PhrasesComeFromTheGamesKeysAndAPhraseGoesOutAndHides) {
    // Some games borrow phrases: 9 takes those of 1, 16 those of 12 and 17 those of 11. Labels
    // count from 0 and keys from 1, so the first label of game 16 expects quick_chat12_1.
    const struct {
        int game;
        int keyGame;
    } cases[] = {{9, 1}, {11, 11}, {16, 12}, {17, 11}, {12, 12}, {15, 15}};
    for (const auto& c : cases) {
        UserInfo::getInstance()->setGameId(c.game);
        panel->refreshQuickChat();
        for (int i = 0; i < BoxChatManager::kPhrases; ++i) {
            const std::string key = "quick_chat" + std::to_string(c.keyGame) + "_" + std::to_string(i + 1);
            EXPECT_EQ(panel->getQuickChatLabels()[size_t(i)]->getTextKey(), key) << "game " << c.game;
            EXPECT_EQ(BoxChatManager::quickChatKey(c.game, i + 1), key);
        }
    }
    // The loop left the labels on game 15 and refreshQuickChat() is not called here, yet the
    // phrase sent must be game 9's. The text tab comes first because the panel opens on the
    // emoticon tab with the phrase buttons hidden.
    UserInfo::getInstance()->setGameId(9);
    ASSERT_TRUE(rig.tap(panel->getTextTab()));
    ASSERT_TRUE(rig.tap(panel->getQuickChatButtons()[2]));
    const std::string phrase = WXmlReader::getInstance()->getNodeTextByTagName("quick_chat1_3");
    EXPECT_EQ(texts, std::vector<std::string>{phrase});
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(panel->getLineNodes().size(), 1u);
    EXPECT_EQ(lineLabel(panel->getLineNodes()[0])->getString(), "Lan Pham: " + phrase);

    // A game without phrases sends no empty line.
    UserInfo::getInstance()->setGameId(0);
    panel->show();
    panel->quickChat(0);
    // The one entry is the phrase sent before. The panel hides even though nothing new went out.
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(TabbedChat, AnEmptySendHidesAndATextStaysOpenWithTheOwnLine) {
    ASSERT_TRUE(rig.tap(panel->getSendButton()));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(panel->getLineNodes().empty());

    panel->show();
    rig.advance(0.5);
    rig.typeText(panel->getInput(), "xin chao");
    ASSERT_TRUE(rig.tap(panel->getSendButton()));
    EXPECT_EQ(texts, std::vector<std::string>{"xin chao"});
    EXPECT_EQ(panel->getInput()->getText(), "");
    EXPECT_TRUE(panel->isVisible());
    panel->getInput()->setText("again");
    panel->editBoxReturn(panel->getInput());
    EXPECT_EQ(texts.back(), "again");

    // The own name and its colon take the own colour, the blank in it and the text none.
    engine::Label* own = lineLabel(panel->getLineNodes()[0]);
    ASSERT_EQ(own->getString(), "Lan Pham: xin chao");
    for (size_t i = 0; i < own->getStringLength(); ++i) {
        // In "Lan Pham: xin chao" letters 0 to 7 are the name, with its blank at 3, and 8 is the
        // colon. The blank after the colon is letter 9 and already belongs to the uncoloured part.
        const bool named = i <= 8 && i != 3;
        EXPECT_EQ(own->hasLetterColor(i), named) << i;
        if (named) {
            EXPECT_EQ(own->getLetterColor(i), kOwn) << i;
        }
    }
    // Another sender's name, counted in letters: a name of 7 letters in 10 bytes colours 8.
    panel->updateChat("\xC4\x90\xE1\xBB\xA9\x63 Anh", "hi");
    engine::Label* other = lineLabel(panel->getLineNodes().back());
    EXPECT_EQ(other->getLetterColor(0), kOther);
    // Letter 7 is the colon. Counting the name's ten bytes instead would stretch the colour to
    // letter 10, the end of this eleven-letter line, and the loop below would catch it.
    EXPECT_EQ(other->getLetterColor(7), kOther);
    for (size_t i = 8; i < other->getStringLength(); ++i)
        EXPECT_FALSE(other->hasLetterColor(i)) << i;
}

TEST_F(TabbedChat, AnEmoticonGoesOutAsALineThatPlaysItsFifteenFrames) {
    ASSERT_TRUE(rig.tap(panel->getEmoticonButtons()[3]));
    EXPECT_EQ(emoticons, std::vector<int>{3});
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(panel->getLineNodes().size(), 1u);
    engine::Node* line = panel->getLineNodes()[0];
    EXPECT_EQ(lineLabel(line)->getString(), "Lan Pham: ");
    EXPECT_EQ(lineLabel(line)->getColor(), kOwn);
    WSprite* emoticon = lineEmoticon(line);
    ASSERT_NE(emoticon, nullptr);
    EXPECT_EQ(emoticon->getTag(), 3);
    EXPECT_FLOAT_EQ(emoticon->getScale(), 0.4f);
    EXPECT_FLOAT_EQ(panel->getLineHeights()[0], 40 * 0.4f);
    // Right of the label's scaled width.
    engine::Label* label = lineLabel(line);
    // The two factors of 0.2 differ in meaning: the first is the label's scale, the second is half
    // the emoticon's 0.4. So 40 * 0.2 = 8 is half the drawn width, as the position marks the
    // sprite's centre.
    EXPECT_FLOAT_EQ(emoticon->getPositionX(),
                    label->getPositionX() + label->getContentSize().width * 0.2f + 40 * 0.2f);
    // Fifteen frames of 0.1 s make a round of 1.5 s: 1.42 falls in the last frame's time, and 1.52
    // is back in the first. The panel is hidden by then, and the animation runs on all the same.
    rig.advance(1.42);
    EXPECT_EQ(emoticon->getFrameName(), "emo3_15.png");
    rig.advance(0.1);
    EXPECT_EQ(emoticon->getFrameName(), "emo3_1.png");

    panel->updateChatWithEmotion("Bo", 7);
    EXPECT_EQ(lineLabel(panel->getLineNodes().back())->getColor(), kOther);
}

TEST_F(TabbedChat, TheSixtyFirstLineRemovesTheFirstAndTheNewestSitsAtTheBottom) {
    for (int i = 0; i < 60; ++i)
        panel->updateChat("Bo", "line " + std::to_string(i));
    // The reference keeps the first line alive after the list drops it. Without it the getParent()
    // check could read a node that is already freed.
    engine::RefPtr<engine::Node> first(panel->getLineNodes().front());
    panel->updateChat("Bo", "line 60");
    ASSERT_EQ(panel->getLineNodes().size(), 60u);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(lineLabel(panel->getLineNodes().front())->getString(), "Bo: line 1");
    EXPECT_EQ(panel->getLineHeights().size(), 60u);

    // Newest at y 0, each older one a line higher; the cell holds them all and the list shows
    // its bottom.
    float y = 0;
    for (size_t i = 60; i-- > 0;) {
        EXPECT_FLOAT_EQ(panel->getLineNodes()[i]->getPositionY(), y) << i;
        y += panel->getLineHeights()[i];
    }
    EXPECT_FLOAT_EQ(y, 60 * 25.0f);
    engine::TableView* table = panel->getTable();
    EXPECT_EQ(table->getContentSize().height, y);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 0);
    EXPECT_TRUE(table->isNodeVisible(panel->getContainer()->getChildren().back()));

    panel->clearChat();
    EXPECT_TRUE(panel->getLineNodes().empty());
    EXPECT_TRUE(panel->getContainer()->getChildren().empty());
}

TEST_F(TabbedChat, ShowSlidesTheBoxesInOnTheEmoticonTabAndATouchAboveCloses) {
    panel->hide();
    for (engine::Node* hidden : std::initializer_list<engine::Node*>{
             panel->getOutputBox(), panel->getInputBox(), panel->getTable(), panel->getSendButton(),
             panel->getEmoticonButtons()[0], panel->getQuickChatButtons()[0]})
        EXPECT_FALSE(hidden->isVisible());
    panel->show();
    // The slide starts with the input box 160 below its place and the output box 50 below (110
    // against 160) and fully transparent. The input box has arrived by 0.3 s, but the table stays
    // hidden until the output box is in place too.
    EXPECT_EQ(panel->getInputBox()->getPosition(), engine::Vec2(0, -160));
    EXPECT_EQ(panel->getOutputBox()->getPosition(), engine::Vec2(0, 110));
    EXPECT_EQ(panel->getOutputBox()->getOpacity(), 0);
    EXPECT_FALSE(panel->getTable()->isVisible());
    EXPECT_TRUE(panel->getEmoticonButtons()[0]->isVisible());
    EXPECT_FALSE(panel->getQuickChatButtons()[0]->isVisible());
    EXPECT_FLOAT_EQ(panel->getTabMarker()->getPositionX(), 30);
    rig.advance(0.3);
    EXPECT_EQ(panel->getInputBox()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(panel->getTable()->isVisible());
    rig.advance(0.2);
    EXPECT_EQ(panel->getOutputBox()->getPosition(), engine::Vec2(0, 160));
    EXPECT_EQ(panel->getOutputBox()->getOpacity(), 255);
    EXPECT_TRUE(panel->getTable()->isVisible());

    ASSERT_TRUE(rig.tap(panel->getTextTab()));
    EXPECT_FLOAT_EQ(panel->getTabMarker()->getPositionX(), 90);
    EXPECT_TRUE(panel->getQuickChatButtons()[7]->isVisible());
    EXPECT_FALSE(panel->getEmoticonButtons()[0]->isVisible());

    // The panel takes every touch while shown; one above the message area (top 330) closes it.
    rig.tap(engine::Vec2(400, 300));
    EXPECT_TRUE(panel->isVisible());
    rig.tap(engine::Vec2(400, 340));
    EXPECT_FALSE(panel->isVisible());
}

// --- The speech bubble ---

TEST(SpeechBubble, GrowsUpwardForDirectionTwoAndDownwardOtherwise) {
    engine::TestRig rig;
    // Direction 0 grows downward like 1 but flips neither cap. Directions 2 and 1 flip one each,
    // at opposite ends.
    const struct {
        int direction;
        bool nearFlipped;
        bool farFlipped;
    } cases[] = {{2, true, false}, {1, false, true}, {0, false, false}};
    for (const auto& c : cases) {
        BoxChatDisplay* bubble = BoxChatDisplay::create(c.direction);
        rig.scene()->addChild(bubble);
        bubble->chatWithText("hello there, friends of the hall");
        const float nearY = bubble->getNearCap()->getPositionY();
        const float middleY = bubble->getMiddle()->getPositionY();
        const float farY = bubble->getFarCap()->getPositionY();
        // The factor lets one set of checks serve both directions. The near cap is at 6 with the
        // rest above it, or at -6 with the rest below it, and sign * y rises from the near cap to
        // the far one in both.
        const float sign = c.direction == 2 ? 1.0f : -1.0f;
        EXPECT_FLOAT_EQ(nearY, sign * 6) << c.direction;
        EXPECT_GT(sign * middleY, sign * nearY) << c.direction;
        EXPECT_GT(sign * farY, sign * middleY) << c.direction;
        EXPECT_EQ(bubble->getNearCap()->isFlippedY(), c.nearFlipped) << c.direction;
        EXPECT_EQ(bubble->getFarCap()->isFlippedY(), c.farFlipped) << c.direction;
        // The middle piece is as high as the wrapped, scaled text, which sits on it.
        engine::Label* text = bubble->getText();
        EXPECT_GT(text->getStringNumLines(), 1u);
        EXPECT_FLOAT_EQ(20 * bubble->getMiddle()->getScaleY(), text->getContentSize().height * 0.4f);
        EXPECT_EQ(text->getPosition(), bubble->getMiddle()->getPosition());
        EXPECT_FLOAT_EQ(bubble->getWidth(), 84);
        // No frame has run yet: the bubble starts at scale 0, is full size within 0.3 s and
        // shrinks back by itself.
        EXPECT_FLOAT_EQ(bubble->getScale(), 0);
        rig.advance(0.3);
        EXPECT_FLOAT_EQ(bubble->getScale(), 1);
        rig.advance(5.0);
        EXPECT_FLOAT_EQ(bubble->getScale(), 0);
    }
}

TEST(SpeechBubble, AnEmoticonHidesTheTextPiecesAndTheWidthBecomesZero) {
    engine::TestRig rig;
    BoxChatDisplay* bubble = BoxChatDisplay::create(2);
    rig.scene()->addChild(bubble);
    bubble->chatWithText("abcdefghijkl");
    EXPECT_EQ(bubble->getText()->getString(), "abcdefgh ijkl");
    // The blank never splits a letter of two bytes.
    const std::string d = "\xC4\x90";
    bubble->chatWithText("a" + d + d + d + d + d);
    // The limit of eight counts bytes. The "a" takes one and each letter after it two, so the
    // eighth byte is the first half of the fourth of them. The blank waits until that letter is
    // complete, after 9 bytes.
    EXPECT_EQ(bubble->getText()->getString(), "a" + d + d + d + d + " " + d);
    WSprite* middle = bubble->getMiddle();
    bubble->chatWithEmotion(5);
    EXPECT_FLOAT_EQ(bubble->getWidth(), 0);
    for (engine::Node* piece : std::initializer_list<engine::Node*>{bubble->getText(), bubble->getNearCap(),
                                                                    bubble->getMiddle(), bubble->getFarCap()})
        EXPECT_FALSE(piece->isVisible());
    WSprite* emoticon = bubble->getEmoticon();
    EXPECT_TRUE(emoticon->isVisible());
    EXPECT_EQ(emoticon->getFrameName(), "emo5_1.png");
    EXPECT_EQ(emoticon->getPosition(), engine::Vec2(0, 20));
    rig.advance(1.42);
    EXPECT_EQ(emoticon->getFrameName(), "emo5_15.png");

    // Shown again, the bubble shows its emoticon, not the text it had before.
    bubble->setVisible(false);
    EXPECT_FALSE(emoticon->isVisible());
    // Showing the bubble again must bring back only the pieces of its present form, not simply
    // every child.
    bubble->setVisible(true);
    EXPECT_TRUE(emoticon->isVisible());
    EXPECT_FALSE(bubble->getText()->isVisible());

    // Back to text: the same pieces, the emoticon stopped and hidden.
    bubble->chatWithText("ok");
    EXPECT_EQ(bubble->getMiddle(), middle);
    EXPECT_TRUE(middle->isVisible());
    EXPECT_FALSE(emoticon->isVisible());
    // Hiding alone would leave the frame animation running, so it has to be stopped as well.
    EXPECT_EQ(emoticon->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(bubble->getWidth(), 84);
}
