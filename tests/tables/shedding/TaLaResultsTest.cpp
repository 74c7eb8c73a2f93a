// The Ta La results on the rig: the rank signs with their flips, sounds and the glow, the money
// labels and their pool, a result of type 1 during the deal, the countdown after a result and
// the eight-card table's type 0.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "state/UserInfo.h"
#include "support/TaLaTables.h"
#include "tables/shedding/TaLaPlay.h"

using namespace shedding_test;

namespace {

// One row of a result, in the order of the places. The shown cards must be a string, empty at
// least, since result() builds a std::string from the pointer.
struct Line {
    const char* user;
    int change;
    const char* shown;  // the cards shown, empty: no entry
};

// The names used throughout sit at fixed seats: lan_pham at 0, the own seat, then bac, chi and
// dung at 1, 2 and 3. A test feeds a built message to the scene and then moves the rig's clock by
// hand, so it can look at an animation before, during and after it runs.
class TaLaResultsTest : public TaLaTables {
public:
    // Builds the message from its rows. A row without cards still gives a money record but no
    // player entry, so the player list may be shorter than the records or empty.
    static std::unique_ptr<MpResultGameNotifyMessage> result(uint8_t type, const std::vector<Line>& lines) {
        auto m = std::make_unique<MpResultGameNotifyMessage>();
        m->setResultType(type);
        std::vector<StructPlayerResult> records;
        // Static because the message is given pointers into it, which must outlive this call. The
        // next call clears it, so a message has to be used up before another one is built.
        static std::vector<StructTaLaPlayer> players;
        players.clear();
        for (const Line& line : lines) {
            // The balance is the same 5000 for all. Tests that look at a balance call
            // _taLaShowMoneyAdd with their own number instead.
            records.push_back(StructPlayerResult{line.user, 5000, line.change});
            if (std::string(line.shown).empty())
                continue;
            StructTaLaPlayer p;
            p.userName = line.user;
            p.cards = cards(line.shown);
            p.cardCount = static_cast<uint8_t>(p.cards.size());
            players.push_back(p);
        }
        m->setLstPlayerResult(records);
        // The addresses are taken only once the list is complete: a push_back can move the records
        // and would leave earlier pointers dangling.
        std::vector<StructTaLaPlayer*> pointers;
        for (StructTaLaPlayer& p : players)
            pointers.push_back(&p);
        m->setLstPlayer(pointers);
        return m;
    }
    static WSprite* sign(SheddingScene* scene, int seat) {
        return scene->seatSlots()[static_cast<size_t>(seat)].rankSign;
    }
    static std::string picture(SheddingScene* scene, int seat) {
        return sign(scene, seat)->getimageNameNow();
    }
};

// Seats 1 and 3 have melds and show their places, second and fourth. Seats 0 and 2 have none and
// both start with picture 5; only seat 0, named first in the result, turns into the winner later.
TEST_F(TaLaResultsTest, SignsShowThePlacesAndTheFirstPlayerWithoutMeldsTurnsIntoTheWinner) {
    struct Case {
        const char* what;
        bool seated;
        // Seconds from the result to the start of the turn.
        double turnsAt;
        // Horizontal scale of the sign at rest, before it turns.
        float scale;
    };
    for (const Case& c : {Case{"centre form", true, 0.95, 1.0f}, Case{"seat form", false, 1.35, 0.33f}}) {
        SCOPED_TRACE(c.what);
        // The play counts add up on the rig, so they start afresh for this case.
        rig.audio().clear();
        SheddingScene* scene = table();
        scene->state().seated = c.seated;
        laid(scene, 1, "3/1 4/1 5/1");
        laid(scene, 3, "7/2 7/3 7/4");
        scene->excuteResultNotify(*result(
            0, {{"lan_pham", 300, ""}, {"bac", -100, ""}, {"chi", -100, ""}, {"dung", -100, "1/1 13/4"}}));
        EXPECT_EQ(picture(scene, 0), "img_result_5.png");
        EXPECT_EQ(picture(scene, 1), "img_result_2.png");
        EXPECT_EQ(picture(scene, 2), "img_result_5.png");
        EXPECT_EQ(picture(scene, 3), "img_result_4.png");
        EXPECT_EQ(scene->state().ownState, OwnState::Finished);
        // A result of type 0 leaves the room running; only the own state is finished. Type 1 sets
        // both back to waiting.
        EXPECT_EQ(scene->state().roomState, RoomState::Running);
        // The sign turns over from its moment on and shows the winner's picture.
        rig.advance(c.turnsAt - 0.03);
        // Still at rest 0.03 s before the moment. The next steps look 0.07 s and 0.67 s after it:
        // for the centre form that is 0.92, 1.02 and 1.62 s after the result.
        EXPECT_FLOAT_EQ(sign(scene, 0)->getScaleX(), c.scale);
        rig.advance(0.1);
        EXPECT_LT(sign(scene, 0)->getScaleX(), c.scale);
        rig.advance(0.6);
        EXPECT_EQ(picture(scene, 0), "img_result_1.png");
        EXPECT_EQ(picture(scene, 2), "img_result_5.png");
        // Only the centre sign sounds, by the code it is shown with.
        EXPECT_EQ(playsOf("snd_lose.mp3"), c.seated ? 1u : 0u);
        // The turn to the winner's picture brings no winning sound, so a seated winner without
        // melds hears only the losing one.
        EXPECT_EQ(playsOf("snd_win.mp3"), 0u);
        EXPECT_EQ(playsOf("snd_upcard.mp3"), 1u);
        // The cards of tag 39 are shown face up.
        EXPECT_EQ(text(scene->seatSlots()[3].hand).substr(0, 11), "1/1 13/4 0/");
    }
}

// Nobody is given melds here, yet types 2 and 3 show the others picture 4 and not 5: at a U the
// type decides, not what was laid down.
TEST_F(TaLaResultsTest, AUShowsTheWinnersSignWithTheGlowAndTheOthersByType) {
    struct Case {
        uint8_t type;
        const char* first;
        const char* others;
        const char* sound;
    };
    for (const Case& c : {Case{2, "img_result_6.png", "img_result_4.png", "snd_tala_u.mp3"},
                          Case{3, "img_result_7.png", "img_result_4.png", "snd_tala_utron.mp3"},
                          Case{4, "img_result_8.png", "img_result_5.png", "snd_tala_u.mp3"}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        rig.audio().clear();
        SheddingScene* scene = table();
        scene->excuteResultNotify(
            *result(c.type, {{"lan_pham", 900, ""}, {"bac", -300, ""}, {"chi", -300, ""}}));
        EXPECT_EQ(picture(scene, 0), c.first);
        EXPECT_EQ(picture(scene, 1), c.others);
        EXPECT_EQ(picture(scene, 2), c.others);
        // Checked both ways: the glow hangs on the sign at type 2 and must not at types 3 and 4.
        EXPECT_EQ(scene->getResultGlow()->getParent() == sign(scene, 0), c.type == 2);
        EXPECT_EQ(playsOf(c.sound), 1u);
    }
    // A sign of another code leaves the glow detached.
    SheddingScene* scene = table();
    // Both results go to the same scene, so the second one has to take off the glow that the first
    // put on.
    scene->excuteResultNotify(*result(2, {{"lan_pham", 900, ""}}));
    scene->excuteResultNotify(*result(0, {{"lan_pham", 900, ""}}));
    EXPECT_EQ(scene->getResultGlow()->getParent(), nullptr);
}

TEST_F(TaLaResultsTest, MoneyLabelsShowTheChangeWithDotsAndSkipAZeroChange) {
    struct Case {
        int change;
        const char* shown;  // null: no label
        const char* font;
    };
    for (const Case& c : {Case{1500, "+1.500", "font_score_1.fnt"}, Case{-1500, "-1.500", "font_score_2.fnt"},
                          Case{0, nullptr, ""}, Case{INT_MIN, "-2.147.483.648", "font_score_2.fnt"}}) {
        SCOPED_TRACE(c.change);
        SheddingScene* scene = table();
        // The last argument tells an eat (true) from a result (false).
        scene->taLaPlay()._taLaShowMoneyAdd(1, c.change, 7000, false);
        EXPECT_EQ(scene->seatSlots()[1].avatar->getMoneyLabel()->getString(), "7.000");
        ASSERT_EQ(scene->screen().labels.used.size(), c.shown ? 1u : 0u);
        if (!c.shown)
            continue;
        engine::Label* label = scene->screen().labels.used.back();
        EXPECT_EQ(label->getString(), c.shown);
        EXPECT_EQ(label->getFontName(), c.font);
        // A result's label pops up within half a second and stays.
        rig.advance(0.5);
        EXPECT_FLOAT_EQ(label->getScale(), 0.8f);
        // Ten more seconds show that no later step of the animation hides the label.
        rig.advance(10);
        EXPECT_TRUE(label->isVisible());
    }
}

TEST_F(TaLaResultsTest, AResultsMoneyLabelLiesOverNoEatLabelOfItsSeat) {
    // An eat just before the result: its label still rises or waits when the result's comes.
    for (int seat : {0, 1, 2}) {
        // Seconds between the eat and the result, to catch the eat label at different points of
        // its way.
        for (double since : {0.0, 1.5, 4.0}) {
            SCOPED_TRACE(std::to_string(seat) + " after " + std::to_string(since));
            SheddingScene* scene = table();
            scene->taLaPlay()._taLaShowMoneyAdd(seat, -400, 4600, true);
            rig.advance(since);
            scene->excuteResultNotify(
                *result(0, {{"lan_pham", 600, ""}, {"bac", -300, ""}, {"chi", -300, ""}, {"dung", 0, ""}}));
            rig.advance(1);
            std::vector<engine::Rect> shown;
            for (engine::Label* label : scene->screen().labels.used) {
                // A label can be in use and yet not be seen, so hidden and fully transparent ones
                // do not count as an overlap. The tag holds the seat and keeps the labels of the
                // other seats out.
                if (label->isVisible() && label->getOpacity() > 0 && label->getTag() == seat)
                    shown.push_back(label->getBoundingBox());
            }
            // Without a label in sight the comparison below would pass without having checked
            // anything. A single label is fine and leaves no pair to compare.
            ASSERT_FALSE(shown.empty());
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " " << j;
        }
    }
}

TEST_F(TaLaResultsTest, AResultNeedingMoreLabelsThanThePoolHoldsSkipsThemAndGoesOn) {
    SheddingScene* scene = table();
    // Nine labels of earlier eats are still rising at a seat the result does not name.
    for (int i = 0; i < 9; ++i)
        scene->taLaPlay()._taLaShowMoneyAdd(3, 10, 100, true);
    // Captured only from here, so the message found below comes from the result and not from the
    // nine eats.
    engine::Log::startCapture();
    scene->excuteResultNotify(*result(0, {{"lan_pham", 300, ""}, {"bac", -100, ""}, {"chi", -200, ""}}));
    const std::string log = engine::Log::stopCapture();
    // The pool holds ten. The result has three changes to show: one takes the last free label, the
    // other two are skipped and logged.
    EXPECT_EQ(scene->screen().labels.used.size(), 10u);
    EXPECT_TRUE(scene->screen().labels.free.empty());
    EXPECT_NE(log.find("no free money label"), std::string::npos);
    // The rest of the result still runs.
    for (int s = 0; s < 3; ++s)
        EXPECT_TRUE(sign(scene, s)->isVisible()) << s;
    // The countdown has to start as well, or the table would stall after a result that ran short
    // of labels.
    EXPECT_TRUE(scene->screen().readyClock->isVisible());
}

// The table is first filled with leftovers (a hand, a pile, a visible sign, a hidden ready button)
// so that the reset has something to undo. No time is advanced before the checks, hence at once.
TEST_F(TaLaResultsTest, AResultOfTypeOneDuringTheDealResetsTheTableAtOnce) {
    for (bool seated : {true, false}) {
        SCOPED_TRACE(seated);
        SheddingScene* scene = table();
        scene->state().seated = seated;
        hand(scene, "3/1 4/1 5/1");
        pile(scene, 1, "9/2");
        sign(scene, 2)->setVisible(true);
        scene->screen().ready->setVisible(false);
        scene->state().dealing = true;
        // Goes in through executePacket and not straight to excuteResultNotify, because a running
        // deal must not hold this result back.
        scene->executePacket(result(1, {{"lan_pham", 200, ""}, {"bac", -200, ""}}));
        EXPECT_FALSE(scene->state().dealing);
        EXPECT_EQ(scene->state().roomState, RoomState::Waiting);
        EXPECT_EQ(scene->state().ownState, OwnState::Waiting);
        EXPECT_EQ(scene->state().currentSeat, -1);
        EXPECT_TRUE(scene->ownHand().empty());
        EXPECT_TRUE(scene->seatSlots()[1].discards.empty());
        EXPECT_FALSE(sign(scene, 2)->isVisible());
        // The reset clears the cards but keeps the two money labels of this same result.
        EXPECT_EQ(scene->screen().labels.used.size(), 2u);
        // The ready button comes back only for a seated player; a watcher has nothing to be ready
        // for.
        EXPECT_EQ(scene->screen().ready->isVisible(), seated);
    }
}

TEST_F(TaLaResultsTest, TheCountdownStartsAfterAResultByTheKindOfTable) {
    struct Case {
        const char* what;
        Table table;
        bool seated;
        bool tournament;
        const char* shown;  // null: the clock is not touched
    };
    for (const Case& c :
         {Case{"tournament", kTala, true, true, "01:15"}, Case{"seated", kTala, true, false, "15"},
          Case{"watcher", kTala, false, false, nullptr}, Case{"Ta La 8", kTala8, false, false, "15"}}) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table(c.table);
        scene->state().seated = c.seated;
        scene->state().tournament = c.tournament;
        // Hidden beforehand, so a clock seen afterwards was started by the result.
        scene->screen().readyClock->setVisible(false);
        auto m = result(0, {{"lan_pham", 300, ""}});
        // All four cases carry the tag, so only the kind of table makes the difference. The
        // tournament shows its 75 seconds as minutes and seconds, 01:15.
        m->addUInt32(107, 75);
        scene->excuteResultNotify(*m);
        EXPECT_EQ(scene->screen().readyClock->isVisible(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(scene->screen().readyNumber->getString(), c.shown);
        }
    }
}

TEST_F(TaLaResultsTest, TheOwnBalanceFollowsTheResultWhereTheTableSaysSo) {
    struct Case {
        const char* what;
        Table table;
        bool seated;
        bool tournament;
        bool own;
    };
    // At Ta La the seat and the tournament flag decide. The eight-card table takes over the
    // balance even with seated false.
    for (const Case& c :
         {Case{"seated", kTala, true, false, true}, Case{"tournament", kTala, true, true, false},
          Case{"watcher", kTala, false, false, false}, Case{"Ta La 8", kTala8, false, false, true}}) {
        SCOPED_TRACE(c.what);
        SheddingScene* scene = table(c.table);
        scene->state().seated = c.seated;
        scene->state().tournament = c.tournament;
        UserInfo::getInstance()->setBalanceFree(1);
        UserInfo::getInstance()->setBalanceGold(1);
        scene->taLaPlay()._taLaShowMoneyAdd(0, 100, 4321, false);
        // Works whichever of the two balances the table writes: both start at 1, so one update
        // gives 4321 + 1 - 1 = 4321, and none gives 1 + 1 - 1 = 1.
        const uint32_t own =
            UserInfo::getInstance()->getBalanceFree() + UserInfo::getInstance()->getBalanceGold() - 1;
        EXPECT_EQ(own, c.own ? 4321u : 1u);
    }
}

TEST_F(TaLaResultsTest, TheEightCardTableKeepsTheLaidDownFlagsAtTypeZero) {
    for (Table t : {kTala, kTala8}) {
        SCOPED_TRACE(kNames[t]);
        SheddingScene* scene = table(t);
        laid(scene, 1, "3/1 4/1 5/1");
        // The places follow the order of the rows, not the seats: bac is first with melds and wins
        // at once, without the turn from picture 5.
        scene->excuteResultNotify(*result(0, {{"bac", 300, ""}, {"lan_pham", -300, ""}}));
        EXPECT_EQ(scene->seatSlots()[1].laidDownFlag, t == kTala8);
        EXPECT_EQ(picture(scene, 1), "img_result_1.png");
        EXPECT_EQ(picture(scene, 0), "img_result_5.png");
    }
}

TEST_F(TaLaResultsTest, EffectsComeFromTheirPoolAndGoBack) {
    SheddingScene* scene = table();
    auto m = result(0, {{"lan_pham", 300, ""}});
    // chi has no row in this result; the penalty finds its seat by name alone, and the sprite's
    // tag holds that seat, 2.
    m->setPenaltyPlayer("chi");
    scene->excuteResultNotify(*m);
    ASSERT_EQ(scene->screen().sprites.used.size(), 1u);
    // Kept in a variable because the sprite leaves the used list later and must then be checked to
    // be hidden too.
    WSprite* effect = scene->screen().sprites.used.back();
    EXPECT_EQ(effect->getimageNameNow(), "img_tala_3.png");
    EXPECT_EQ(effect->getTag(), 2);
    rig.advance(6.8);
    EXPECT_TRUE(scene->screen().sprites.used.empty());
    EXPECT_FALSE(effect->isVisible());
    // With every sprite in use an effect is skipped.
    for (int i = 0; i < 10; ++i)
        scene->taLaPlay()._taLaShowEffect(1, 0, false);
    engine::Log::startCapture();
    scene->taLaPlay()._taLaShowEffect(1, 1, true);
    EXPECT_NE(engine::Log::stopCapture().find("no free effect sprite"), std::string::npos);
    // A penalty name without a seat and unknown codes show nothing.
    scene->taLaPlay()._taLaShowEffect(1, 3, true);
    scene->taLaPlay()._taLaShowEffect(4, 0, true);
    EXPECT_EQ(scene->screen().sprites.used.size(), 10u);
}

TEST_F(TaLaResultsTest, TheEatStickersOfTheGameGoAtItsResultAndOnlyThePenaltyShows) {
    SheddingScene* scene = table();
    scene->taLaPlay()._taLaShowEffect(0, 0, true);
    scene->taLaPlay()._taLaShowEffect(3, 1, true);
    ASSERT_EQ(scene->screen().sprites.used.size(), 2u);
    auto m = result(0, {{"lan_pham", 300, ""}});
    m->setPenaltyPlayer("chi");
    // No time passes after the two eats, so it is the result that removes their stickers, not
    // their running out. They have to go before the penalty's sticker is counted.
    scene->excuteResultNotify(*m);
    ASSERT_EQ(scene->screen().sprites.used.size(), 1u);
    EXPECT_EQ(scene->screen().sprites.used.back()->getimageNameNow(), "img_tala_3.png");
}

// An eat sticker stands on the seat it names, the own one too: at the table's centre it lay over
// the own hand.
TEST_F(TaLaResultsTest, EachEatStickerStandsOnItsSeatsWidget) {
    SheddingScene* scene = table();
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        // The code alternates between 0 and 1, so both stickers are tried, each at two seats.
        scene->taLaPlay()._taLaShowEffect(seat, seat % 2, true);
        ASSERT_FALSE(scene->screen().sprites.used.empty());
        // The earlier stickers stay in use, so the newest one is taken from the back of the list.
        const WSprite* sticker = scene->screen().sprites.used.back();
        const engine::Vec2 at = sticker->getPosition();
        const engine::Vec2 seatAt = scene->seatAt(seat)->avatar->getPosition();
        EXPECT_FLOAT_EQ(at.x, seatAt.x);
        EXPECT_FLOAT_EQ(at.y, seatAt.y);
    }
}

}  // namespace
