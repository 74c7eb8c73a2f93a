// The door-selling Xoc Dia table on the rig: the door touch by state and role, the bet, sale and
// purchase notifies, the stage notifies' badges, the join restore in each state and its guards,
// the ready countdown, and what its screen does differently.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/WSupport.h"
#include "kit/WTextButton.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"
#include "tables/common/LayerThrowItem.h"
#include "tables/dice/support/XocDiaRig.h"

namespace xocdia_test {
namespace {

using XocDiaDoors = XocDiaRig;
using Kind = Xocdia2Scene::BetKind;

// Me with two others; "host" hosts unless told otherwise; everybody plays the running game.
Join threeAtTable(bool ownHost = false, uint8_t roomState = 0) {
    // One host flag is set, on "host" or on "me", so the table has a single host either way. "me"
    // joins with number 2, not 0, which makes the own seat's place on the screen differ from its
    // number in the reply.
    Join join;
    join.players = {player("host", 0, !ownHost), player("me", 2, ownHost), player("ann", 4)};
    // State 1 makes each of the three take part in the running game; the door touch test sets its
    // own player back to 0 to get a viewer.
    for (StructTaLaPlayer& p : join.players)
        p.state = 1;
    join.roomState = roomState;
    return join;
}

uint8_t kindOf(const Message& m) {
    // 255 is none of the kinds 0, 1 and 2 that the tests expect, so a request whose kind is not
    // read fails the comparison instead of passing as a bet.
    uint8_t kind = 255;
    MpBetMoneyRequestMessage::Reader(m).getIndex(kind);
    return kind;
}

// The expected reaction is worked out first for 7 states, 3 roles and 2 totals, 42 cases in all,
// and then each case runs on a newly entered table. The scene's method is called directly, not
// through a tap, because in several states the buttons refuse touches and the method's own checks
// would not be reached.
TEST_F(XocDiaDoors, ADoorsTouchOpensTheBoxOrSendsByStateRoleAndTotal) {
    enum class Role { Host, Player, Viewer };
    enum class Does { Nothing, BetBox, SaleBox, Purchase };
    struct Case {
        uint8_t state;
        Role role;
        bool carriesBets;
        Does does;
    };
    std::vector<Case> cases;
    for (uint8_t state = 0; state <= 6; ++state) {
        for (Role role : {Role::Host, Role::Player, Role::Viewer}) {
            for (bool carriesBets : {false, true}) {
                Does does = Does::Nothing;
                // A viewer exists only while a game runs; between games the restore seats him.
                const bool viewer = role == Role::Viewer && state >= 2;
                // The bets on the door play no part here: while betting, a player may open the box
                // on an empty door too. The sale and the purchase below both need a total above
                // zero.
                if (!viewer && state == 3 && role != Role::Host)
                    does = Does::BetBox;
                else if (state == 4 && role == Role::Host && carriesBets)
                    does = Does::SaleBox;
                else if (!viewer && state == 5 && role != Role::Host && carriesBets)
                    does = Does::Purchase;
                cases.push_back({state, role, carriesBets, does});
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "state " << int(c.state) << " role " << int(c.role) << " bets " << c.carriesBets);
        Join join = threeAtTable(c.role == Role::Host, c.state);
        // The own player is the second in the list that threeAtTable builds. The host flag stays
        // with "host", as for the role Player, so state 0 is the one difference between the two
        // roles.
        if (c.role == Role::Viewer)
            join.players[1].state = 0;
        enterDoors(join);
        // Without the wanted state the case would test another row of the table, so a mismatch
        // ends the test here.
        ASSERT_EQ(doors->roomState(), c.state);
        if (c.carriesBets)
            push(doorBet("ann", 4000, 1, Kind::Bet));
        // Sent messages are dropped after the join and the bet and before the touch, so whatever
        // lastSent finds below comes from the touch or from the box it opened.
        forgetSent();
        doors->processSendBetMoneyByType(1);
        BoxBets* box = doors->getBetBox();
        // A purchase leaves the box closed: it takes the whole share on sale, so there is no
        // amount to choose and the request goes out at once.
        EXPECT_EQ(box->isVisible(), c.does == Does::BetBox || c.does == Does::SaleBox);
        if (c.does == Does::BetBox) {
            EXPECT_EQ(box->getMode(), 2);
            // Calling the box's callback stands for its confirmation with a chosen amount. The
            // 2000 must come back unchanged in the request read below.
            box->getFunChangeBets()(2000);
        } else if (c.does == Does::SaleBox) {
            EXPECT_EQ(box->getMode(), 3);
            // A quarter, a half or all of the door's 4.000.
            EXPECT_EQ(box->getRadioLabel(0)->getString(), "1.000");
            EXPECT_EQ(box->getRadioLabel(2)->getString(), "4.000");
            EXPECT_FALSE(box->getRadio(3)->isVisible()) << "three choices only";
            // Index 10 lies past the three choices shown. The call must do no harm, and the sale
            // of 2000 after it must still go out.
            box->radioButtonClicked(10);
            box->getFunChangeBets()(2000);
        }
        const Message* sent = lastSent(51);
        // This covers both directions: a missing request where one is due, and a request where the
        // touch should do nothing. The cases that expect nothing end at the check below.
        ASSERT_EQ(sent != nullptr, c.does != Does::Nothing);
        if (!sent)
            continue;
        const MpBetMoneyRequestMessage::Reader request(*sent);
        uint8_t door = 255;
        // In this request getType reads the door and getIndex, used in kindOf, reads the kind.
        // Swapping them would go unnoticed on door 1 with a sale, where both are 1, but shows with
        // a bet (0) or a purchase (2).
        request.getType(door);
        EXPECT_EQ(door, 1);
        uint32_t amount = 0;
        // The return value tells whether the message has an amount at all, which a zero in the
        // variable could not tell from an amount of 0.
        const bool hasAmount = request.getBalance(amount);
        switch (c.does) {
            case Does::BetBox:
                EXPECT_EQ(kindOf(*sent), 0);
                EXPECT_EQ(amount, 2000u);
                break;
            case Does::SaleBox:
                EXPECT_EQ(kindOf(*sent), 1);
                EXPECT_EQ(amount, 2000u);
                break;
            // Only a purchase gets here, since the cases without a request have left the loop
            // before the switch.
            default:
                EXPECT_EQ(kindOf(*sent), 2);
                EXPECT_FALSE(hasAmount) << "a purchase carries no amount";
                break;
        }
    }
}

TEST_F(XocDiaDoors, DoorButtonsTakeTouchesOnlyWhileBettingSellingOrBuying) {
    enterDoors(threeAtTable());
    auto enabled = [this] {
        int n = 0;
        // Each true adds 1, so the count is 6 when all doors take touches and 0 when none does; a
        // number between would show that the doors were not switched together.
        for (int d = 0; d < XocDiaScene::kDoors; ++d)
            n += doors->door(d).button->isTouchEnabled();
        return n;
    };
    EXPECT_EQ(enabled(), 0);
    struct Step {
        const char* what;
        // A function that makes the message is kept instead of the message itself, because a
        // unique_ptr held in a const array could not be moved out to push. Each message is thus
        // made when its step comes.
        std::function<std::unique_ptr<Message>()> message;
        Xocdia2State state;
        int enabled;
    } const steps[] = {
        {"start",
         [] {
             return startNumbered({"host", "me", "ann"}, 7);
         },
         Xocdia2State::Shaking, 0},
        {"shake", [] { return shaken(15); }, Xocdia2State::Betting, 6},
        {"selling", [] { return stage(4, 8); }, Xocdia2State::Selling, 6},
        {"buying", [] { return stage(5, 8); }, Xocdia2State::Buying, 6},
        {"opening",
         [] {
             return stage(6, 0, {1, 0, 1, 0});
         },
         Xocdia2State::Opening, 0},
        {"result",
         [] {
             return result({{"me", 100000, 0}});
         },
         Xocdia2State::AfterResult, 0},
        {"stake", [] { return stake(2000); }, Xocdia2State::Waiting, 0},
    };
    // The steps run on one table in the order of a game and each relies on the state the step
    // before left, so a new step belongs at its place in the game and not at the end.
    for (const Step& s : steps) {
        push(s.message());
        EXPECT_EQ(doors->doorState(), s.state) << s.what;
        EXPECT_EQ(enabled(), s.enabled) << s.what;
        // This ties isPlaying to the numeric order of the states: values above 1 are a running
        // game, 0 and 1 are not. Renumbering the enum would break this check.
        EXPECT_EQ(doors->isPlaying(), static_cast<int>(s.state) > 1) << s.what;
    }
    // A door that refuses touches gives nothing to a tap.
    EXPECT_FALSE(doors->door(0).button->isTouchEnabled());
}

TEST_F(XocDiaDoors, ASaleAndAPurchaseMarkTheDoorAndTheBuyersPictureLastsUntilTheNextStart) {
    enterDoors(threeAtTable());
    push(startNumbered({"host", "me", "ann"}, 7));
    push(shaken(15));
    push(doorBet("ann", 4000, 2, Kind::Bet));
    push(doorBet("me", 800, 3, Kind::Bet));
    EXPECT_EQ(doors->door(2).total, 4000u);
    push(stage(4, 8));
    push(doorBet("host", 2000, 2, Kind::Sale));
    push(doorBet("host", 400, 3, Kind::Sale));
    // The reference is kept to the end of the test and shows the door's parts as they are at each
    // check, so it must not outlive this table or be used after another enterDoors.
    const Xocdia2DoorParts& two = doors->doorParts(2);
    EXPECT_EQ(two.sellLabel->getString(), "2.000");
    EXPECT_TRUE(two.sellLabel->isVisible());
    EXPECT_EQ(two.badge->getimageNameNow(), Xocdia2Scene::kSellBadge);
    EXPECT_EQ(two.badge->getOpacity(), Xocdia2Scene::kOnSaleOpacity);
    EXPECT_TRUE(two.badge->isVisible());
    // The on-sale mark goes together with the badge's opacity in this test: true after the sale at
    // kOnSaleOpacity, false when the buying brings the badge to full strength, and the purchase
    // sets that opacity again.
    EXPECT_TRUE(doors->_doorOnSale(2));
    EXPECT_EQ(doors->door(2).total, 4000u) << "a sale is no bet";
    push(stage(5, 8));
    // The buying: each door on sale shows the buy badge at full strength.
    EXPECT_FALSE(doors->_doorOnSale(2));
    EXPECT_TRUE(two.badge->isVisible());
    EXPECT_EQ(two.badge->getimageNameNow(), Xocdia2Scene::kBuyBadge);
    // The two purchases differ in the buyer only. Both dim the badge of their door, but the "_0"
    // picture appears on door 2 alone, because there the buyer is the own player.
    push(doorBet("me", 0, 2, Kind::Purchase));
    push(doorBet("ann", 0, 3, Kind::Purchase));
    for (int d : {2, 3}) {
        EXPECT_EQ(doors->doorParts(d).badge->getimageNameNow(), Xocdia2Scene::kBuyBadge) << d;
        EXPECT_EQ(doors->doorParts(d).badge->getOpacity(), Xocdia2Scene::kOnSaleOpacity) << d;
    }
    EXPECT_EQ(doors->door(2).button->getimageNameNow(), "img_xocdia_center_bg_2_0.png");
    EXPECT_EQ(doors->door(3).button->getimageNameNow(), "img_xocdia_center_bg_3.png") << "another's purchase";
    // Door numbers past the last door change nothing.
    push(doorBet("host", 500, 6, Kind::Sale));
    // The doors are 0 to 5, so the 6 above is the first number out of range. This one carries the
    // own name, which on a real door would change the button's picture.
    push(doorBet("me", 0, 9, Kind::Purchase));
    push(stage(6, 0, {1, 1, 1, 1}));
    push(result({{"me", 101000, 1000}}));
    EXPECT_EQ(doors->door(2).button->getimageNameNow(), "img_xocdia_center_bg_2_0.png");
    // The start notify is what clears the sale: the plain picture returns, and the label and the
    // badge hide. The opening and the result before it leave the bought picture alone.
    push(startNumbered({"host", "me", "ann"}, 8));
    EXPECT_EQ(doors->door(2).button->getimageNameNow(), "img_xocdia_center_bg_2.png");
    EXPECT_FALSE(two.sellLabel->isVisible());
    EXPECT_FALSE(two.badge->isVisible());
    EXPECT_EQ(doors->gameNumber()->getString(), "#8");
}

TEST_F(XocDiaDoors, TheStageNotifiesMoveTheBadgesPicturesAndRing) {
    struct Seen {
        // The array sits in a struct because a function cannot return a plain array, and the
        // lambda hands back all badges at once.
        bool badges[XocDiaScene::kDoors];
    };
    auto badges = [this] {
        Seen seen{};
        for (int d = 0; d < XocDiaScene::kDoors; ++d)
            seen.badges[d] = doors->doorParts(d).badge->isVisible();
        return seen;
    };
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "the host" : "a player");
        Join join = threeAtTable(host);
        // The new list replaces the one from threeAtTable, along with the state 1 set there. The
        // table is joined between games, and the start notify below names all four as playing.
        join.players = {player("host", 0, !host), player("me", 2, host), player("ann", 4), player("bob", 5)};
        enterDoors(join);
        push(startNumbered({"host", "me", "ann", "bob"}, 1));
        push(shaken(15));
        // The bets come from another player in both rounds, so the badges seen below follow from
        // the own role and not from an own bet.
        const std::string better = host ? "ann" : "bob";
        push(doorBet(better, 4000, 0, Kind::Bet));
        push(doorBet(better, 1200, 4, Kind::Bet));
        push(stage(4, 8));
        EXPECT_EQ(doors->doorState(), Xocdia2State::Selling);
        EXPECT_EQ(doors->stagePicture()->getimageNameNow(), "img_xocdia_stage2.png");
        EXPECT_TRUE(doors->stagePicture()->isVisible());
        EXPECT_EQ(doors->ringPicture(), "img_xocdia_bowl_bg_3.png");
        EXPECT_TRUE(doors->countdownRing()->isVisible());
        // The selling was announced with 8 seconds, so after 4 of them the ring stands at half.
        // The tolerance of 2 leaves room for the frame steps.
        rig.advance(4);
        EXPECT_NEAR(doors->countdownRing()->getPercentage(), 50, 2);
        // The host sees a sell badge on each door with bets.
        Seen s = badges();
        // With bets on doors 0 and 4 the host gets exactly these two badges and a player gets
        // none, since nothing has been sold yet.
        for (int d = 0; d < XocDiaScene::kDoors; ++d)
            EXPECT_EQ(s.badges[d], host && (d == 0 || d == 4)) << d;
        // Door 4 has bets but is not sold. It had a badge for the host in the selling and must
        // lose it in the buying, which tells "has bets" from "is on sale".
        push(doorBet("host", 1000, 0, Kind::Sale));
        push(stage(5, 6));
        EXPECT_EQ(doors->stagePicture()->getimageNameNow(), "img_xocdia_stage3.png");
        EXPECT_EQ(doors->ringPicture(), "img_xocdia_bowl_bg_4.png");
        // The door put on sale in 4 shows in 5; the others hide.
        s = badges();
        for (int d = 0; d < XocDiaScene::kDoors; ++d)
            EXPECT_EQ(s.badges[d], d == 0) << d;
        EXPECT_EQ(doors->doorParts(0).badge->getOpacity(), Xocdia2Scene::kPlainOpacity);
        EXPECT_TRUE(doors->doorParts(0).sellLabel->isVisible());
        // A state notify of 3 only hides the bet box, stops the ring and re-centres the bowl.
        doors->getBetBox()->setVisible(true);
        // The bowl is moved off its place and the box above is shown on purpose, so that the
        // notify has something to undo.
        doors->bowl()->setPosition(doors->dishCentre() + engine::Vec2(9, 9));
        const float ring = doors->countdownRing()->getPercentage();
        push(stage(3, 8));
        EXPECT_EQ(doors->doorState(), Xocdia2State::Buying);
        EXPECT_FALSE(doors->getBetBox()->isVisible());
        EXPECT_EQ(doors->bowl()->getPosition(), doors->dishCentre());
        // The buying was announced with 6 seconds, so a ring still running would move by about 17
        // points in this second, far more than the 0.5 allowed.
        rig.advance(1);
        EXPECT_NEAR(doors->countdownRing()->getPercentage(), ring, 0.5);
        EXPECT_TRUE(doors->stagePicture()->isVisible());
        EXPECT_EQ(badges().badges[0], true);
        push(stage(6, 0, {1, 0, 1, 0}));
        EXPECT_EQ(doors->doorState(), Xocdia2State::Opening);
        EXPECT_FALSE(doors->stagePicture()->isVisible());
        EXPECT_FALSE(doors->countdownRing()->isVisible());
        s = badges();
        for (int d = 0; d < XocDiaScene::kDoors; ++d) {
            EXPECT_FALSE(s.badges[d]) << d;
            EXPECT_EQ(doors->doorParts(d).badge->getOpacity(), Xocdia2Scene::kPlainOpacity) << d;
        }
        EXPECT_EQ(doors->coin(0)->getimageNameNow(), "img_xocdia_coin_white.png");
        EXPECT_EQ(doors->coin(1)->getimageNameNow(), "img_xocdia_coin_black.png");
        // The dish grows to full size over a short move, so its scale is checked only after 0.4
        // seconds have passed.
        rig.advance(0.4);
        EXPECT_EQ(doors->dish()->getScale(), 1.0f);
    }
}

TEST_F(XocDiaDoors, TheJoinRestoreShowsEachRoomStateFromTheReply) {
    struct Case {
        uint8_t state;
        const char* stage;  // null: hidden
        const char* ring;
        bool ringShown;
        // In state 2 this differs from the live game: the restore has the doors take touches,
        // while the start notify, which leads to the same state, leaves them refusing.
        bool doorsTake;
        bool dishCentred;
        bool shakeArmed;
        // In state 4 the restore gives the host a badge on all 6 doors, also on doors 3 and 5 with
        // a total of 0, whereas the stage notify gives one only to doors with bets.
        int hostBadges;    // shown to the host
        int playerBadges;  // shown to the others
    } const cases[] = {
        {0, nullptr, "img_xocdia_bowl_bg_2.png", false, false, false, false, 0, 0},
        {1, nullptr, "img_xocdia_bowl_bg_2.png", false, false, false, false, 0, 0},
        {2, "img_xocdia_stage1.png", "img_xocdia_bowl_bg_2.png", false, true, true, true, 0, 0},
        {3, "img_xocdia_stage1.png", "img_xocdia_bowl_bg_2.png", true, true, false, false, 0, 0},
        // Selling: the host's sell badges; door 2 on sale shows to everybody.
        {4, "img_xocdia_stage2.png", "img_xocdia_bowl_bg_3.png", true, true, false, false, 6, 1},
        // Buying: the door on sale.
        {5, "img_xocdia_stage3.png", "img_xocdia_bowl_bg_4.png", true, true, false, false, 1, 1},
        {6, nullptr, "img_xocdia_bowl_bg_2.png", false, false, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool host : {true, false}) {
            SCOPED_TRACE(testing::Message() << "state " << int(c.state) << (host ? " host" : " player"));
            Join join = threeAtTable(host, c.state);
            join.doors = {100, 200, 3000, 0, 500, 0};
            // Only door 2 is on sale, for half of its 3000. The list needs one value for each
            // door; one of another length is ignored, as the test of the guards shows.
            join.onSale = {0, 0, 1500, 0, 0, 0};
            join.coins = {1, 1, 0, 0};
            join.seconds = 8;
            enterDoors(join);
            // The dish's move to the centre at a join while opening.
            rig.advance(0.4);
            EXPECT_EQ(doors->roomState(), c.state);
            EXPECT_EQ(doors->stagePicture()->isVisible(), c.stage != nullptr);
            if (c.stage) {
                EXPECT_EQ(doors->stagePicture()->getimageNameNow(), c.stage);
            }
            EXPECT_EQ(doors->ringPicture(), c.ring);
            EXPECT_EQ(doors->countdownRing()->isVisible(), c.ringShown);
            EXPECT_EQ(doors->door(0).button->isTouchEnabled(), c.doorsTake);
            // 0.36 is the dish's scale while it rests away from the centre and 1 its scale in the
            // centre, so the scale alone tells which of the two places the restore chose.
            EXPECT_EQ(doors->dish()->getScale(), c.dishCentred ? 1.0f : 0.36f);
            EXPECT_EQ(doors->shakeArmed(), c.shakeArmed);
            int badges = 0;
            for (int d = 0; d < XocDiaScene::kDoors; ++d)
                badges += doors->doorParts(d).badge->isVisible();
            EXPECT_EQ(badges, host ? c.hostBadges : c.playerBadges);
            // The door totals from tag 53 once the betting has begun.
            EXPECT_EQ(doors->door(2).total, c.state >= 3 ? 3000u : 0u);
            // The sell label follows the reply's sale list in each of the seven states, also
            // between games, unlike the door total above, which waits for state 3.
            EXPECT_TRUE(doors->doorParts(2).sellLabel->isVisible());
            EXPECT_EQ(doors->doorParts(2).sellLabel->getString(), "1.500");
            // State 5 is let through because the badge of a door not yet bought is at full
            // strength there, and the mark then reads false although the door is on sale.
            EXPECT_TRUE(doors->_doorOnSale(2) || c.state == 5);
            // Between games the countdown runs: more than one player.
            EXPECT_EQ(doors->countdownBadge()->isVisible(), c.state <= 1);
        }
    }
}

TEST_F(XocDiaDoors, TheJoinRestoreKeepsItsGuardsOnTheSaleListTheBuyersAndTheGameNumber) {
    struct Case {
        const char* what;
        // A vector is used so that a case can give a list of the wrong length: 5 or 7 values must
        // leave the labels alone, and 6 are taken.
        std::vector<int> onSale;
        std::vector<StructPlayerGaming> buyers;
        uint32_t number;
        bool saleShown;
        bool boughtPicture;
        const char* shown;
    } const cases[] = {
        {"five values leave every sell label as it was", {0, 0, 1500, 0, 0}, {}, 5, false, false, "#5"},
        {"seven values too", {0, 0, 1500, 0, 0, 0, 0}, {}, 5, false, false, "#5"},
        {"the own name among the buyers",
         {0, 0, 1500, 0, 0, 0},
         {{"ann", 0}, {"me", 2}},
         12,
         true,
         true,
         "#12"},
        {"a buyer's door byte above 5 is skipped",
         {0, 0, 1500, 0, 0, 0},
         {{"me", 6}, {"me", 200}},
         1,
         true,
         false,
         "#1"},
        {"a number of 2^31 or more is unsigned", {}, {}, 3000000000u, false, false, "#3000000000"},
        {"the largest", {}, {}, 4294967295u, false, false, "#4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // State 5 is the buying, where the sale list and the buyers both matter. The own player is
        // no host here, so he can be among the buyers.
        Join join = threeAtTable(false, 5);
        join.doors = {0, 0, 3000, 0, 0, 0};
        join.onSale = c.onSale;
        join.buyers = c.buyers;
        join.gameNumber = c.number;
        enterDoors(join);
        for (int d = 0; d < XocDiaScene::kDoors; ++d) {
            const Xocdia2DoorParts& parts = doors->doorParts(d);
            EXPECT_EQ(parts.sellLabel->isVisible(), c.saleShown && d == 2) << d;
            EXPECT_EQ(parts.sellLabel->getString(), c.saleShown && d == 2 ? "1.500" : "0") << d;
        }
        EXPECT_EQ(doors->door(2).button->getimageNameNow(),
                  c.boughtPicture ? "img_xocdia_center_bg_2_0.png" : "img_xocdia_center_bg_2.png");
        // Door 0 has the plain picture numbered 1, so the number in the file name is not the
        // door's index for this door. The case with "ann" as its buyer must leave it plain.
        EXPECT_EQ(doors->door(0).button->getimageNameNow(), "img_xocdia_center_bg_1.png") << "another's door";
        // The number has to stay unsigned up to the text: read as a signed 32-bit value,
        // 3000000000 would show as -1294967296 and 4294967295 as -1.
        EXPECT_EQ(doors->gameNumber()->getString(), c.shown);
    }
}

TEST_F(XocDiaDoors, TheReadyCountdownCountsFromFifteenAndSendsTheReadyAtZero) {
    Join join;
    join.players = {player("me", 0), player("ann", 1, true)};
    enterDoors(join);
    ASSERT_TRUE(doors->countdownBadge()->isVisible());
    // The number is checked before each second passes: 15 at once, 1 after 14 seconds. The ready
    // goes out with the fifteenth step, so no request may be seen inside the loop.
    for (int shown = 15; shown >= 1; --shown) {
        EXPECT_EQ(doors->countdownNumber()->getString(), std::to_string(shown));
        EXPECT_EQ(sentOf(40), 0u) << shown;
        rig.advance(1.0);
    }
    EXPECT_EQ(sentOf(40), 1u);
    EXPECT_FALSE(doors->countdownBadge()->isVisible());
    rig.advance(3);
    EXPECT_EQ(sentOf(40), 1u) << "one timer, stopped at 0";
}

TEST_F(XocDiaDoors, TheReadyCountdownStartsAndStopsByEvent) {
    struct Case {
        const char* what;
        size_t players;  // seated at the join, from "me" on
        uint8_t roomState;
        std::function<void(XocDiaRig&)> before;  // brings the table where the event comes
        std::function<std::unique_ptr<Message>()> event;
        // Counting and showing are separate because they can differ: the start stops the countdown
        // but leaves its badge visible at 11.
        bool runs;   // counting after the event
        bool shown;  // the badge
        int number;  // the badge's number, -1: not checked
    };
    // The seconds are captured by value, since the inner function is called long after wait has
    // returned. For the number expected later, 3 seconds of waiting bring 15 down to 12.
    auto wait = [](double seconds) { return [seconds](XocDiaRig& r) { r.rig.advance(seconds); }; };
    // The preparation is called in each case without a check, so a case that needs none passes
    // this empty function. The event may be null and is tested before use.
    auto none = [](XocDiaRig&) {};
    const Case cases[] = {
        {"a join reply in 0 with two players", 2, 0, wait(3), nullptr, true, true, 12},
        {"a join reply in 1 with two players", 2, 1, none, nullptr, true, true, 15},
        {"a join reply with one player", 1, 0, none, nullptr, false, false, -1},
        {"a join reply in a game", 2, 3, none, nullptr, false, false, -1},
        {"the second arrival", 1, 0, none, [] { return arrival(player("ann", 1)); }, true, true, 15},
        {"a third arrival starts nothing", 2, 0, wait(4), [] { return arrival(player("bob", 3)); }, true,
         true, 11},
        {"a result", 2, 3, none,
         [] {
             return result({{"me", 100000, 0}});
         },
         true, true, 15},
        {"a stake change with two players", 2, 0, wait(5), [] { return stake(3000); }, true, true, 15},
        {"a stake change alone", 1, 0, none, [] { return stake(3000); }, false, false, -1},
        {"the start keeps the number", 2, 0, wait(4),
         [] {
             return start({"me", "p1"});
         },
         false, true, 11},
        {"the own ready hides it", 2, 0, wait(2), [] { return ready("me"); }, false, false, -1},
        {"another's ready changes nothing", 2, 0, wait(2), [] { return ready("p1"); }, true, true, 13},
        {"a lone player left hides it", 2, 0, wait(2), [] { return leave("p1"); }, false, false, -1},
        {"a new host only resets its start", 2, 0, wait(2), [] { return newHost("me"); }, true, true, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Join join;
        join.players = {player("me", 0)};
        // The second player gets the host flag, so the own player can be asked for a ready. A case
        // with one player adds nobody here, and no host is flagged.
        for (size_t i = 1; i < c.players; ++i)
            join.players.push_back(player("p" + std::to_string(i), static_cast<uint8_t>(i), i == 1));
        join.roomState = c.roomState;
        enterDoors(join);
        c.before(*this);
        if (c.event)
            push(c.event());
        EXPECT_EQ(doors->countdownBadge()->isVisible(), c.shown);
        if (c.number >= 0) {
            EXPECT_EQ(doors->countdownNumber()->getString(), std::to_string(c.number));
        }
        // Whether the countdown runs is read from a change over one second and not from the badge,
        // so a timer left running behind a hidden badge is found too.
        const int before = doors->readyCount();
        rig.advance(1.0);
        EXPECT_EQ(doors->readyCount() != before, c.runs);
    }
}

TEST_F(XocDiaDoors, TheScreenStandsAsTheBoardHasIt) {
    Join join = threeAtTable(false, 3);
    join.gameNumber = 42;
    enterDoors(join);
    // The board at the bottom, the doors and their parts on it.
    WSprite* board = doors->board();
    EXPECT_EQ(board->getPosition(), engine::Vec2(400, board->getContentSize().height / 2));
    // The places are listed by door number: 0 and 1 form the upper row, 2 and 3 go down the right
    // side, 4 and 5 down the left. The badge heights below keep the same order.
    const engine::Vec2 places[] = {{128.5f, 291.5f}, {385.5f, 291.5f}, {385.5f, 172},
                                   {385.5f, 56.5f},  {128.5f, 172},    {128.5f, 56.5f}};
    const float badgeY[] = {301.5f, 301.5f, 183.5f, 64.5f, 183.5f, 64.5f};
    for (int d = 0; d < XocDiaScene::kDoors; ++d) {
        const XocDiaDoor& door = doors->door(d);
        EXPECT_EQ(door.button->getParent(), board) << d;
        EXPECT_EQ(door.button->getPosition(), places[d]) << d;
        const bool left = places[d].x < 200;
        const Xocdia2DoorParts& parts = doors->doorParts(d);
        EXPECT_EQ(parts.badge->getPosition(),
                  engine::Vec2(left ? 36 : board->getContentSize().width - 36, badgeY[d]))
            << d;
        // Anchor 0 lets the amount grow to the right on the left doors, and anchor 1 lets it grow
        // to the left on the right doors.
        EXPECT_EQ(parts.sellLabel->getAnchorPoint().x, left ? 0 : 1) << d;
        EXPECT_NEAR(door.label->getPositionY(), places[d].y - door.button->getContentSize().height / 2 + 15,
                    0.01);
    }
    EXPECT_EQ(doors->gameNumber()->getString(), "#42");
    EXPECT_TRUE(doors->gameNumber()->isVisible());
    EXPECT_EQ(doors->dish()->getPosition(), engine::Vec2(400, 291.5f));
    // As a child of the dish, the ring moves and scales with it, so its own position is relative
    // to the dish and not to the screen.
    EXPECT_EQ(doors->countdownRing()->getParent(), doors->dish());
    EXPECT_EQ(doors->countdownBadge()->getPosition(), engine::Vec2(400, 40));
    EXPECT_EQ(doors->stagePicture()->getPosition(), engine::Vec2(400, 291.5f));
    EXPECT_EQ(doors->coin(0)->getimageNameNow(), "img_xocdia_coin_black.png");
    // The stake button stays hidden whatever shows it.
    doors->stakeButton()->setVisible(true);
    // The check comes after a frame, which gives the scene the chance to take back the visibility
    // set from outside.
    rig.frame();
    EXPECT_FALSE(doors->stakeButton()->isVisible());
    // A rising bet amount starts at the door's money label, over the board.
    push(doorBet("ann", 700, 5, Kind::Bet));
    ASSERT_FALSE(doors->doorLabels().empty());
    engine::Label* rising = doors->doorLabels().back();
    EXPECT_GT(rising->getZOrder(), board->getZOrder());
    // The label is not on the board, so the door's place is turned into screen coordinates: the
    // board's centre 400 less half its width 257, plus 128.5 for door 5, gives 271.5.
    EXPECT_NEAR(rising->getPositionX(), 400 - 257 + 128.5f, 0.5);
}

TEST_F(XocDiaDoors, ASeatsTouchThrowsAtAnotherAndAsksTheOwnProfileOnlyBetweenGames) {
    for (uint8_t state : {0, 3}) {
        enterDoors(threeAtTable(false, state));
        forgetSent();
        const int ann = doors->_getPlayer("ann");
        // A negative index means that the name has no seat. It must be ruled out before the cast
        // to size_t below, which would turn it into a huge index.
        ASSERT_GE(ann, 0);
        ASSERT_TRUE(rig.tap(doors->seatSlots()[static_cast<size_t>(ann)].avatar));
        ASSERT_NE(doors->getLayerThrowItem(), nullptr);
        EXPECT_TRUE(doors->getLayerThrowItem()->isVisible()) << int(state);
        EXPECT_EQ(sentOf(MpLoadInfoRequestMessage::kWireType), 0u);
        // The layer from the first tap is closed again, so that the touch on the own seat meets
        // the table as it was before.
        doors->getLayerThrowItem()->setVisible(false);
        // Slot 0 is the own seat although "me" joined with number 2: the slots are counted from
        // the own player. In state 3 the same touch must send no profile request.
        ASSERT_TRUE(rig.tap(doors->seatSlots()[0].avatar));
        EXPECT_EQ(sentOf(MpLoadInfoRequestMessage::kWireType), state == 0 ? 1u : 0u) << int(state);
    }
}

}  // namespace
}  // namespace xocdia_test
