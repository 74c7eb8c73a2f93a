// The rankings, events, lucky-screen, shop, item and reward callbacks end to end: the callbacks
// the switcher binds send their requests through the real connection manager, and the scripted
// loopback server answers with the refusals the hall never gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "account/LuckyScene.h"
#include "account/PlayerInfoScene.h"
#include "account/RewardScene.h"
#include "account/ShopScene.h"
#include "lobby/EventScene.h"
#include "lobby/TopScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/StandInJournal.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/UserInfo.h"

using hub_road::calledText;
using hub_road::tagsOf;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

constexpr const char* kKey = "rewards-road-key";

using testing_bytes::be32;
// A ranking row as the answers carry it.
std::string rankingRow(const std::string& name) {
    // The user name and the shown name each end in a zero byte, a further zero byte stands alone,
    // and three numbers of four bytes follow. For "ann_le" that is 7 + 13 + 1 + 12 = 33 bytes. The
    // zeros are added as single characters, because the literal "\0" taken as text would add
    // nothing.
    return name + '\0' + "Shown " + name + '\0' + '\0' + be32(3) + be32(900) + be32(70);
}

// Works on the scripted server alone, without a hall or a sign-in, so the test sets the token
// itself and decides each reply.
class RewardsRoad : public hub_road::HubRoad {
public:
    RewardsRoad() : HubRoad(kKey) {}
};

}  // namespace

// Each builder's request as its screen sends it, answered with what the hall never sends.
TEST_F(RewardsRoad, EachCallbackSendsItsTagsAndTheFixedRefusalsShowNoServerText) {
    UserInfo::getInstance()->setTokenId("token-9");
    std::map<uint32_t, Packet> answers;
    // Each request type used by a case below has to be in this list, or the answer set for it
    // would have no handler to send it.
    const uint32_t kRequests[] = {16,  18,  20,  22,  24,  26,  100, 102, 104, 126, 128,
                                  140, 154, 156, 162, 164, 167, 169, 171, 251, 535, 28};
    for (uint32_t type : kRequests) {
        // The handler looks in the map when a request arrives, not when it is registered, so one
        // handler per type serves cases with different replies. A request with no entry gets an
        // empty list, which means no reply. The type is captured by value because the loop
        // variable changes.
        server.respond(type, [&answers, type](const Received&) {
            auto it = answers.find(type);
            if (it == answers.end())
                return std::vector<Output>{};
            return std::vector<Output>{Output::message(it->second)};
        });
    }
    TopLayer* top = TopLayer::getInstance();
    // For refusals the client words itself: the code must arrive, and the text sent with it,
    // "server words", must not be what the box shows. The returned check keeps its own copy of the
    // code, because it runs long after this call has returned.
    const auto codeAlone = [this, top](int code) {
        return [this, top, code](engine::Node*) {
            EXPECT_TRUE(quietUntil([&] { return top->getErrorCode() == code; }, 200)) << message();
            EXPECT_NE(message(), "server words");
            EXPECT_FALSE(box()->isEnableProcess());
        };
    };
    // The counterpart for refusals whose text does come from the server: the box must show exactly
    // that text and have left its process state.
    const auto textShown = [this](const std::string& shown) {
        return [this, shown](engine::Node*) {
            EXPECT_TRUE(quietUntil([&] { return message() == shown; }, 200)) << message();
            EXPECT_FALSE(box()->isEnableProcess());
        };
    };
    const auto screenShows = [this](const std::string& calls) {
        return [this, calls](engine::Node* n) {
            // A stand-in's record, or the record of a screen that keeps the hub's calls.
            const auto recorded = [n] {
                // The two kinds of screen keep their record in unrelated places, so the type is
                // asked for first. A node that is no StandInJournal has to be a StandInScreen, as
                // the second cast is not checked.
                if (auto* journal = dynamic_cast<StandInJournal*>(n))
                    return calledText(journal);
                return calledText(static_cast<StandInScreen*>(n));
            };
            EXPECT_TRUE(quietUntil([&] { return recorded() == calls; }, 200)) << recorded();
        };
    };
    // The rankings screen shows the one row of its answer.
    const auto rankingShown = [this](std::vector<StructTopInfo> (TopScene::*list)() const) {
        // The list is given as a pointer to a getter, so one check serves both the level and the
        // game ranking. The name compared is the first text of the row, "ann_le", not the "Shown
        // ann_le" after it.
        return [this, list](engine::Node* n) {
            auto* top = static_cast<TopScene*>(n);
            EXPECT_TRUE(quietUntil([&] { return (top->*list)().size() == 1; }, 200));
            EXPECT_EQ((top->*list)().front().userName, "ann_le");
        };
    };
    // The fields stand as code, name, address, phone, identity number and mail. The request orders
    // them differently: tags 34, 15, 25, 94, 4 and 17 put the phone before the address. With an
    // empty form the code tag is still sent, empty, while the five personal tags are left out.
    const StructTakeReward form{"SHIRT", "Lan Pham", "12 Le Loi", "0912345678", "123456789", "lan@mail.vn"};
    using Case = ScreenCase;
    const auto event = [](engine::Node* n) { return static_cast<EventScene*>(n); };
    const auto lucky = [](engine::Node* n) { return static_cast<LuckyScene*>(n); };
    const auto rankings = [](engine::Node* n) { return static_cast<TopScene*>(n); };
    const auto exchange = [](engine::Node* n) { return static_cast<ExchangeScreen*>(n); };
    // A case holds its label, the screen, the action, the request type, the tags in order, the
    // values to compare, the reply and the check. The reply's type is the request's plus one, as
    // 16 is answered by 17. Tag 1 of a reply is the result: 0 is success, 99 shows the text of tag
    // 2, and codes such as 62 or 66 must hide it. A value of one zero byte is written
    // std::string(1, '\0'), since "\0" would become an empty text. The task id goes in as the text
    // "12" and leaves as a number.
    const std::vector<Case> cases = {
        {"chip ranking",
         kSceneTop,
         [&](auto n) { rankings(n)->getFuncLoadTopBalance()(1); },
         16,
         {0, 54},
         {{54, "\x01"}},
         Packet(17).u32(1, 99).text(2, "Rankings are closed."),
         textShown("Rankings are closed.")},
        {"level ranking",
         kSceneTop,
         [&](auto n) { rankings(n)->getFuncLoadTopLevel()(0); },
         18,
         {0, 54},
         {{54, std::string(1, '\0')}},
         Packet(19).u32(1, 0).u8(54, 0).bytes(33, rankingRow("ann_le")),
         rankingShown(&TopScene::getListTopLevel)},
        {"game ranking",
         kSceneTop,
         [&](auto n) { rankings(n)->getFuncLoadTopGame()(12, 0); },
         20,
         {0, 27, 54},
         {{27, "\x0c"}, {54, std::string(1, '\0')}},
         Packet(21).u32(1, 0).u8(54, 0).bytes(33, rankingRow("ann_le")),
         rankingShown(&TopScene::getListTopGame)},
        {"event categories",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncLoadTopHeader()(); },
         22,
         {0, 54},
         {{54, "\x01"}},
         Packet(23).u32(1, 99).text(2, "No events."),
         textShown("No events.")},
        {"offer out of hours",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncLoadBlackMarket()(true); },
         167,
         {0},
         {},
         Packet(168).u32(1, 62).text(2, "server words"),
         codeAlone(62)},
        {"check-in closed",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncCheckPoint()(); },
         169,
         {0},
         {},
         Packet(170).u32(1, 64).text(2, "server words"),
         codeAlone(64)},
        {"checked in already",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncCheckPoint()(); },
         169,
         {0},
         {},
         Packet(170).u32(1, 65).text(2, "server words"),
         codeAlone(65)},
        {"exchange refused 66",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncExchange()(3); },
         171,
         {0, 80},
         {{80, be32(3)}},
         Packet(172).u32(1, 66).text(2, "server words"),
         codeAlone(66)},
        {"exchange refused 67",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncExchange()(3); },
         171,
         {0, 80},
         {},
         Packet(172).u32(1, 67).text(2, "server words"),
         codeAlone(67)},
        {"exchange refused 71",
         kSceneEvent,
         [&](auto n) { event(n)->getFuncExchange()(3); },
         171,
         {0, 80},
         {},
         Packet(172).u32(1, 71).text(2, "server words"),
         codeAlone(71)},
        {"tasks",
         kSceneLucky,
         [&](auto n) { lucky(n)->getFuncLoadTask()(); },
         162,
         {0},
         {},
         Packet(163).u32(1, 99).text(2, "No tasks today."),
         textShown("No tasks today.")},
        {"task reward",
         kSceneLucky,
         [&](auto n) { lucky(n)->getFuncGetReward()("12"); },
         164,
         {0, 96},
         {{96, be32(12)}},
         Packet(165).u32(1, 99).text(2, "Not done."),
         textShown("Not done.")},
        {"wheel",
         kSceneLucky,
         [&](auto n) { lucky(n)->getFuncStartRoll()(1); },
         100,
         {0, 54},
         {{54, "\x01"}},
         Packet(101).u32(1, 99).text(2, "Wheel closed."),
         textShown("Wheel closed.")},
        {"card",
         kSceneLucky,
         [&](auto n) { lucky(n)->getFuncStartOpenCard()(); },
         156,
         {0},
         {},
         Packet(157).u32(1, 0).u8(54, 3).u32(18, 700),
         screenShows("setResultOpenCard(3,700);")},
        {"gift code",
         kSceneLucky,
         [&](auto n) { lucky(n)->getFuncGiftCode()("GIFT-1"); },
         140,
         {0, 101},
         {{101, "GIFT-1"}},
         Packet(141).u32(1, 99).text(2, "No such code."),
         textShown("No such code.")},
        {"item detail",
         kSceneShop,
         [](auto n) { static_cast<ShopScene*>(n)->getFuncItemClicked()(101); },
         24,
         {0, 34},
         {{34, be32(101)}},
         Packet(25).u32(1, 0).u32(36, 50).u32(35, 7).u8(54, 1),
         screenShows("showItemDetail(50,7,true);")},
        {"buy",
         kSceneShop,
         [](auto n) { static_cast<ShopScene*>(n)->getFuncBuyItem()(101); },
         26,
         {0, 34},
         {{34, be32(101)}},
         Packet(27).u32(1, 99).text(2, "Sold out."),
         textShown("Sold out.")},
        {"inventory",
         kScenePlayerInfo,
         [](auto n) { static_cast<PlayerInfoScene*>(n)->getFuncLoadInventory()(4, "lan_pham"); },
         102,
         {0, 54, 4},
         {{54, "\x04"}, {4, "lan_pham"}},
         Packet(103).u32(1, 0).u8(54, 4).bytes(85, ""),
         screenShows("showAssetNode();")},
        {"avatar not usable",
         kScenePlayerInfo,
         [](auto n) { static_cast<PlayerInfoScene*>(n)->getFuncUseItem()(40); },
         104,
         {0, 34},
         {{34, be32(40)}},
         Packet(105).u32(1, 11).text(2, "server words"),
         codeAlone(11)},
        {"offers",
         kSceneReward,
         [&](auto n) { exchange(n)->getFuncLoadListReward()(0); },
         126,
         {0, 54},
         {{54, std::string(1, '\0')}},
         Packet(127).u32(1, 99).text(2, "No offers."),
         textShown("No offers.")},
        {"an item claim",
         kSceneReward,
         [&](auto n) { exchange(n)->getFuncTakeReward()(2, form); },
         128,
         {0, 54, 34, 15, 25, 94, 4, 17},
         {{54, "\x02"},
          {34, "SHIRT"},
          {15, "Lan Pham"},
          {25, "0912345678"},
          {94, "12 Le Loi"},
          {4, "123456789"},
          {17, "lan@mail.vn"}},
         Packet(129).u32(1, 99).text(2, "Out of stock."),
         textShown("Out of stock.")},
        {"a card claim with an empty form",
         kSceneReward,
         [&](auto n) { exchange(n)->getFuncTakeReward()(0, {}); },
         128,
         {0, 54, 34},
         {{54, std::string(1, '\0')}, {34, ""}},
         Packet(129).u32(1, 99).text(2, "No cards."),
         textShown("No cards.")},
        {"history",
         kSceneShorecha,
         [&](auto n) { exchange(n)->getFuncLoadHisstoryReward()(); },
         251,
         {0},
         {},
         Packet(252).u32(1, 99).text(2, "No history."),
         textShown("No history.")},
        {"agents",
         kSceneShorecha,
         [&](auto n) { exchange(n)->getFuncLoadAgents()(); },
         535,
         {0},
         {},
         Packet(536).u32(1, 0).text(79, "Agent Minh"),
         screenShows("showListAgents(Agent Minh);")},
    };
    // The token given here has to be the one set at the top of the test. The map goes in as well,
    // because the handlers read each case's reply from it.
    runScreenCases(cases, answers, "token-9", true);

    // Exchange error 63: the offer is asked for again, without the waiting indicator.
    hub->replaceScene(kSceneMain, 0, "");
    hub->replaceScene(kSceneEvent, 0, "");
    // Lets the requests the event screen makes on opening go by first, so they are not taken for
    // the repeated offer request.
    quietFrames(20);
    // On a map, emplace leaves an existing entry as it is, so this reply counts only if no entry
    // for 171 is left from the cases.
    answers.emplace(171, Packet(172).u32(1, 63).text(2, "server words"));
    // Marks how much the server has received so far. The cases have already sent both 171 and 167,
    // and only requests after this mark may satisfy the waits.
    const size_t before = server.received().size();
    static_cast<EventScene*>(hub->getCurrentScene())->getFuncExchange()(5);
    awaitType(171, before);
    // The test calls nothing that loads the offer, so a 167 after the mark is the client's own
    // reaction to error 63.
    awaitType(167, before);
    // Called directly, as the check does not use its node. It also requires the box to be out of
    // its process state after the offer was asked for again.
    codeAlone(63)(hub->getCurrentScene());
    // Stands at the end so that it covers the whole run, including the case that sent this gift
    // code.
    expectNoSecretLogged({"GIFT-1"});
}
