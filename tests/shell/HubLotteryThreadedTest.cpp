// The lottery, the tournaments and the table invitations end to end: the hub with the real
// connection manager and resolver, against the game hall served in the test (the lottery, a
// second player who invites from his table) or the scripted loopback server (the tournament
// traffic the hall does not play). The screens' own callbacks start each request.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "lobby/IcoGame.h"
#include "lobby/MainScene.h"
#include "lobby/MatchScene.h"
#include "lobby/RoomScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/LiengScene.h"
#include "tables/dice/XosoScene.h"
#include "testserver/support/ServedHall.h"
#include "testserver/support/WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/HallCatalogue.h"

using hub_road::tagsOf;
using testserver::Listener;
using testserver::Output;
using testserver::Packet;
using testserver::Received;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kKey = "lottery-road-key";
// Ten in the morning of day 20,000 on the hall's calendar, whose days begin at midnight UTC+7:
// before the day's draw, while bets are taken.
constexpr int64_t kDay = 24 * 3600;
constexpr int64_t kNow = 20000 * kDay - 7 * 3600 + 10 * 3600;

using testing_bytes::be32;

// A value the test changes between requests and the scripted server's answers read on its thread.
template <class T>
class Shared {
public:
    explicit Shared(T value) : m_value(std::move(value)) {}
    void set(T value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = std::move(value);
    }
    T get() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

// The hub's road to the scripted server, with waits on what the screens and the box show.
class LotteryRoad : public hub_road::HubRoad {
public:
    LotteryRoad() : HubRoad(kKey) {}

    // Quiet frames until the screen was told `call` (its last call), or the time runs out.
    bool untilCalled(StandInScreen* screen, const std::string& call) {
        return quietUntil([&] { return !screen->calls().empty() && screen->calls().back() == call; }, 800);
    }
    bool untilMessage(const std::string& wanted) {
        return quietUntil([&] { return message() == wanted && !box()->isEnableProcess(); }, 800);
    }
};

// The same hub against the game hall served here, on a calendar of the test's, signed in as its
// demo player.
class LotteryHall : public LotteryRoad {
public:
    void SetUp() override {
        LotteryRoad::SetUp();
        served = std::make_unique<testing_hall::ServedHall>(kKey, [](testserver::HallSettings& settings) {
            settings.wallClock = [] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(kNow));
            };
        });
        served->server.keepRecords(true);
        // The hall names its game server by address: the system's resolver reads it as it is.
        configuration::Config::destroyInstance();
        configuration::Config::setLookup(nullptr);
        configuration::Config::setDeploymentValue("host", "127.0.0.1");
        configuration::Config::setDeploymentValue("port", std::to_string(served->server.port()));
        configuration::Config::getInstance();
        hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
        ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
        user = UserInfo::getInstance();
    }
    // The gold the hall keeps for the account.
    uint32_t hallGold(const std::string& name) const {
        testserver::Accounts stored(served->folder.path() + "data");
        const testserver::Account* account = stored.find(name);
        return account ? account->goldBalance : 0;
    }

    std::unique_ptr<testing_hall::ServedHall> served;
    UserInfo* user = nullptr;
};

}  // namespace

TEST_F(LotteryHall, TheLotteryShowsADaysResultKeepsTheBetsByKindAndTakesTheStakeInGold) {
    // The hall opens the lottery: the home strip shows it third, and its icon leads to its screen.
    EXPECT_EQ(user->getXoSoState(), 1);
    auto* main = shown<MainScene>();
    ASSERT_NE(main, nullptr);
    ASSERT_GE(main->getListIcon().size(), 3u);
    EXPECT_EQ(main->getListIcon()[2]->getType(), MainScene::kLotteryId);
    quietSeconds(1.5);
    ASSERT_TRUE(rig.tap(main->getListIcon()[2]));
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneXoso; }, 40)) << screen();
    auto* xoso = shown<XosoScene>();
    ASSERT_NE(xoso, nullptr);

    // A day that is over has its result; today has none yet.
    xoso->getFuncGetResult()(static_cast<int>(kNow - kDay));
    ASSERT_TRUE(quietUntil([&] { return !xoso->calls().empty(); }, 800));
    const std::string shown = xoso->calls().back();
    ASSERT_EQ(shown.rfind("updateResult(", 0), 0u) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ';'), 27);
    EXPECT_FALSE(box()->isVisible());
    xoso->getFuncGetResult()(static_cast<int>(kNow));
    EXPECT_TRUE(untilCalled(xoso, "failLoadResult()"));

    const uint32_t gold = hallGold(testserver::Accounts::kDemoName);
    xoso->getFuncBet()({12, 34, 56, 78, 3, 1000});
    EXPECT_TRUE(box()->isEnableProcess());
    ASSERT_TRUE(untilCalled(xoso, "reloadMoney()"));
    EXPECT_EQ(xoso->calls()[xoso->calls().size() - 2], "succesBet()");
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(hallGold(testserver::Accounts::kDemoName), gold - 1000);
    xoso->getFuncBet()({7, 8, 0, 0, 0, 2000});
    ASSERT_TRUE(quietUntil([&] { return hallGold(testserver::Accounts::kDemoName) == gold - 3000; }, 800));

    // Each kind lists its own bets, with the numbers the kind holds.
    const struct {
        int kind;
        const char* bets;
    } kKinds[] = {{3, "12,34,56,1000;"}, {0, "07,2000;"}, {1, ""}};
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.kind);
        xoso->getFuncLoadBetted()(k.kind);
        EXPECT_TRUE(untilCalled(xoso, std::string("updateResultLoadBetted(") + k.bets + ")"));
    }

    // Too little gold: the lottery's own code, shown with the client's text of it.
    xoso->clearCalls();
    xoso->getFuncBet()({1, 0, 0, 0, 1, gold});
    EXPECT_TRUE(untilMessage(text("ERR_XOSO_MONEY_INVALID"))) << message();
    EXPECT_TRUE(xoso->calls().empty());
    EXPECT_EQ(hallGold(testserver::Accounts::kDemoName), gold - 3000);
}

TEST_F(LotteryRoad, ABetSendsTheNumbersItsKindHolds) {
    server.respond(514, {Output::message(Packet(515).u32(1, 0).text(85, "kept"))});
    hub->replaceScene(kSceneXoso, 0, "");
    UserInfo::getInstance()->setTokenId("bet-token");
    const struct {
        int kind;
        std::vector<int32_t> tags;
    } kKinds[] = {
        {0, {0, 158, 54, 18}},
        {1, {0, 158, 54, 18}},
        {2, {0, 158, 159, 54, 18}},
        {3, {0, 158, 159, 160, 54, 18}},
        {4, {0, 158, 159, 160, 161, 54, 18}},
    };
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.kind);
        const size_t before = server.received().size();
        shown<XosoScene>()->getFuncBet()({0x141, 42, 43, 44, k.kind, 70000});
        const Received bet = awaitType(514, before);
        EXPECT_EQ(tagsOf(bet), k.tags);
        EXPECT_EQ(bet.value(0), "bet-token");
        EXPECT_EQ(bet.value(158), "\x41");  // the low byte
        EXPECT_EQ(bet.value(54), std::string(1, static_cast<char>(k.kind)));
        EXPECT_EQ(bet.value(18), be32(70000));
        EXPECT_TRUE(untilCalled(shown<XosoScene>(), "reloadMoney()"));
    }
}

TEST_F(LotteryRoad, TheTournamentScreensRequestsAndTheirAnswers) {
    UserInfo::getInstance()->setTokenId("cup-token");
    server.respond(517, {Output::message(Packet(518).u32(1, 0).text(162, "1,Spring cup,1;2,Summer cup,0"))});
    server.respond(519, {Output::message(Packet(520)
                                             .u32(1, 0)
                                             .text(164, "8,Spring cup,9,x,1,2,0,2")
                                             .u32(165, 90)
                                             .text(166, "rules")
                                             .text(168, "open")
                                             .u8(167, 2))});
    hub->replaceScene(kSceneMatch, 0, "");
    auto* match = shown<MatchScene>();
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(box()->isEnableProcess());
    ASSERT_TRUE(quietUntil([&] { return match->getTournaments().size() == 2; }, 800));
    EXPECT_EQ(match->getTournaments()[0].name, "Summer cup");
    const Received list = awaitType(517, 0);
    EXPECT_EQ(tagsOf(list), std::vector<int32_t>{0});
    // The list asks for the detail of its first row at once.
    EXPECT_EQ(awaitType(519, 0).value(163), be32(2));

    const struct {
        uint32_t type;
        std::function<void()> fire;
    } kRequests[] = {
        {519, [&] { match->getFuncLoadTournamentDetail()(8); }},
        {521, [&] { match->getFuncRegisterTournament()(8); }},
        {525, [&] { match->getFuncLoadTablesTournament()(8); }},
    };
    for (const auto& r : kRequests) {
        SCOPED_TRACE(r.type);
        const size_t before = server.received().size();
        r.fire();
        EXPECT_TRUE(box()->isEnableProcess());
        const Received sent = awaitType(r.type, before);
        EXPECT_EQ(tagsOf(sent), (std::vector<int32_t>{0, 163}));
        EXPECT_EQ(sent.value(0), "cup-token");
        EXPECT_EQ(sent.value(163), be32(8));
    }
    // The detail's fields in the screen's order: 168 (the extra labels) before 166 (the players).
    EXPECT_TRUE(quietUntil([&] { return match->getExtraLabel(0)->getString() == "open"; }, 800));
    EXPECT_EQ(match->getAmountLabel()->getString(), "90 coins");
    EXPECT_EQ(match->getCountLabel()->getString(), "1");
    EXPECT_NE(rig.findByText("rules"), nullptr);
}

TEST_F(LotteryRoad, TournamentRefusalsAreShownByTheirKeysAndOthersWithTheServersText) {
    Shared<uint32_t> code(0);
    auto refusal = [&code](uint32_t type) {
        return [&code, type](const Received&) {
            return std::vector<Output>{
                Output::message(Packet(type).u32(1, code.get()).text(2, "server says no"))};
        };
    };
    server.respond(519, refusal(520));
    server.respond(521, refusal(522));
    server.respond(525, refusal(526));
    server.respond(517, {Output::message(Packet(518).u32(1, 0).text(162, ""))});
    hub->replaceScene(kSceneMatch, 0, "");
    auto* match = shown<MatchScene>();
    ASSERT_TRUE(untilMessage(text("txt_match_not_have"))) << message();
    TopLayer::getInstance()->dialogHidden(-1);
    const struct {
        const char* what;
        std::function<void()> fire;
        uint32_t code;
        const char* key;  // null: the server's text
    } kCases[] = {
        {"detail", [&] { match->getFuncLoadTournamentDetail()(3); }, 112, "txt_tournament_not_exists"},
        {"detail", [&] { match->getFuncLoadTournamentDetail()(3); }, 113, nullptr},
        {"register", [&] { match->getFuncRegisterTournament()(3); }, 112, "txt_tournament_not_exists"},
        {"register", [&] { match->getFuncRegisterTournament()(3); }, 113, "txt_tournament_already_register"},
        {"register", [&] { match->getFuncRegisterTournament()(3); }, 114, "txt_tournament_expired"},
        {"register", [&] { match->getFuncRegisterTournament()(3); }, 116,
         "txt_match_register_not_enough_money"},
        {"register", [&] { match->getFuncRegisterTournament()(3); }, 30, nullptr},
        {"tables", [&] { match->getFuncLoadTablesTournament()(3); }, 112, "txt_tournament_not_exists"},
        {"tables", [&] { match->getFuncLoadTablesTournament()(3); }, 115, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.code));
        code.set(c.code);
        c.fire();
        EXPECT_TRUE(untilMessage(c.key ? text(c.key) : "server says no")) << message();
    }
    EXPECT_TRUE(match->getTournaments().empty());
}

TEST_F(LotteryRoad, TheTablesReplyIsSplitAtItsCommas) {
    Shared<Packet> reply(Packet(526));
    server.respond(525,
                   [&reply](const Received&) { return std::vector<Output>{Output::message(reply.get())}; });
    server.respond(517, {Output::message(Packet(518).u32(1, 0).text(162, "list"))});
    hub->replaceScene(kSceneMatch, 0, "");
    auto* match = shown<MatchScene>();
    ASSERT_TRUE(untilMessage(text("txt_match_not_have"))) << message();
    const struct {
        uint8_t state;
        const char* tables;
        bool shown;  // false: client message 69 with "txt_match_loadtables_state"
        unsigned int avatar;
        const char* social;
    } kCases[] = {
        {2, "ann,7,fb-12", true, 7, "fb-12"},
        {2, "ann,7,fb-12,more", true, 7, "fb-12"},
        {2, "ann,7", true, 0, ""},
        {3, ",x9,", true, 0, ""},
        {3, ",,z", true, 0, "z"},
        {4, "ann,12,", true, 0, ""},
        {4, "ann,12,fb-1", false, 0, ""},
    };
    int number = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.tables);
        ++number;
        // Each answer names a table of its own number, so that the screen shows which one came.
        const std::string title = c.shown ? std::to_string(number) + ";ann" : "";
        reply.set(Packet(526).u32(1, 0).text(164, title).u8(170, c.state).text(33, c.tables));
        TopLayer::getInstance()->dialogHidden(-1);
        match->getFuncLoadTablesTournament()(5);
        if (c.shown) {
            EXPECT_TRUE(quietUntil(
                [&] { return match->getTables().size() == 1 && match->getTables()[0].number == number; },
                800));
            EXPECT_EQ(match->getWinnerAvatarId(), c.avatar);
            EXPECT_EQ(match->getWinnerSocialId(), c.social);
            if (c.state == 4) {
                EXPECT_EQ(match->getPlayerWinRound1(), c.tables);
            }
        } else {
            EXPECT_TRUE(untilMessage(text("txt_match_loadtables_state"))) << message();
            EXPECT_NE(match->getPlayerWinRound1(), c.tables);
        }
    }
}

TEST_F(LotteryRoad, ATournamentInvitationJoinsItsTableOnTheGameServerItNames) {
    UserInfo::getInstance()->setTokenId("cup-token");
    Shared<uint32_t> code(0);
    server.respond(527, [&code](const Received&) {
        return std::vector<Output>{
            Output::message(Packet(528).u32(1, code.get()).text(2, "late").text(164, "Top 16"))};
    });
    server.respond(517, {Output::message(Packet(518).u32(1, 0).text(162, "list"))});
    hub->replaceScene(kSceneMatch, 0, "");
    auto* match = shown<MatchScene>();
    ASSERT_TRUE(untilMessage(text("txt_match_not_have"))) << message();
    TopLayer::getInstance()->dialogHidden(-1);
    const struct {
        uint32_t code;
        const char* key;  // null: the screen shows the round
    } kCases[] = {
        {0, nullptr},
        {115, "txt_match_round1_ended"},
        {119, "txt_match_not_belong_this_table"},
        {117, "txt_match_join_late"},
        {120, "txt_match_join_late"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.code);
        code.set(c.code);
        const size_t before = server.received().size();
        // The invitation names the tournament's game server; its Join asks that server. It comes
        // on the connection the client has: the lobby's first, the game server's after a join.
        const Packet invitation = Packet(292)
                                      .text(4, "chi_do")
                                      .text(15, "Chi Do")
                                      .u32(32, 400123)
                                      .text(13, "other.test")
                                      .text(14, std::to_string(server.port(Listener::Game)))
                                      .u32(47, 125)
                                      .u8(170, 1)
                                      .u32(27, 16);
        ASSERT_TRUE(server.push(Output::message(invitation), c.code == 0 ? Listener::Lobby : Listener::Game));
        ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 23; }, 400));
        EXPECT_EQ(message(), TextFormat::fill(text("txt_match_invite_rank_1"), "02:05"));
        ASSERT_TRUE(rig.tap(box()->getButton(1)));
        EXPECT_EQ(UserInfo::getInstance()->getGameId(), 16);
        const Received join = awaitType(527, before);
        EXPECT_EQ(join.listener, Listener::Game);
        EXPECT_EQ(tagsOf(join), (std::vector<int32_t>{0, 32}));
        EXPECT_EQ(join.value(32), be32(400123));
        EXPECT_EQ(UserInfo::getInstance()->getTableID(), 400123);
        if (c.key) {
            EXPECT_TRUE(untilMessage(text(c.key))) << message();
        } else {
            EXPECT_TRUE(quietUntil([&] { return match->isRound1Loaded(); }, 800));
        }
    }
}

TEST_F(LotteryHall, APlayerAtATableInvitesTheOneOnTheRoomScreenWhoAcceptsAndJoins) {
    hub->replaceScene(kSceneRoom, 9, "1");
    // The room screen's bet rooms come first, so that their answer closes no notice.
    auto* room = shown<RoomScene>();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(quietUntil([&] { return !room->getRoomButtons().empty() && !box()->isVisible(); }, 800))
        << message();
    testing_hall::WirePeer host(served->server.port());
    const std::string token = host.registerAndSignIn("inviting_host", "secret1", kKey);
    ASSERT_FALSE(token.empty());
    constexpr uint32_t kTable = 9201001;  // Lieng, level 2, room 1
    ASSERT_TRUE(host.send(Packet(30).text(0, token).u32(32, kTable)));
    ASSERT_EQ(host.nextOfType(50).type(), 50);
    ASSERT_TRUE(host.send(Packet(97).text(0, token).text(4, testserver::Accounts::kDemoName)));

    ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 23; }, 800))
        << message();
    testserver::TablePlace place;
    ASSERT_TRUE(testserver::HallCatalogue::placeOfTable(kTable, place));
    // The level's money is xu; the hall names a new account after its user name.
    EXPECT_EQ(message(),
              TextFormat::fill(text("txt_invite_by_player_1"), "inviting_host",
                               WSupport::convertMoneyAndAddDot(testserver::HallCatalogue::bet(place.room))));
    EXPECT_EQ(box()->getButtonLabel(1)->getString(), text("txt_invite_join_room"));
    const size_t before = served->server.received().size();
    ASSERT_TRUE(rig.tap(box()->getButton(1)));
    EXPECT_EQ(user->getGameId(), 9);
    EXPECT_EQ(user->getRoomLevel(), 2);
    EXPECT_EQ(user->getRoomId(), 1);
    EXPECT_EQ(user->getGameIp(), "127.0.0.1");
    EXPECT_EQ(user->getGamePort(), std::to_string(served->server.port(Listener::Game)));

    // The join goes to the game server the invitation named, marked as a join by table kind.
    const Received join = awaitType(served->server, 30, before);
    EXPECT_EQ(join.listener, Listener::Game);
    EXPECT_EQ(tagsOf(join), (std::vector<int32_t>{54, 0, 32}));
    EXPECT_EQ(join.value(54), std::string(1, '\1'));
    EXPECT_EQ(join.value(0), user->getTokenId());
    EXPECT_EQ(join.value(32), be32(kTable));
    // The table of that game takes over from the hub, with both players seated.
    auto table = [this] { return dynamic_cast<LiengScene*>(rig.scene()); };
    ASSERT_TRUE(quietUntil([&] { return table() != nullptr; }, 800)) << message();
    EXPECT_EQ(BaseScene::existing(), nullptr);
    std::vector<std::string> seated;
    for (const auto& player : table()->getPlayers())
        seated.push_back(player.userName);
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (Lines{testserver::Accounts::kDemoName, "inviting_host"}));
}
