// The tournaments end to end: the hub with the real connection manager and resolver against the
// scripted loopback server (the tournament traffic the hall does not play). The screens' own
// callbacks start each request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/TextFormat.h"
#include "lobby/MatchScene.h"
#include "mplib/support/Bytes.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/support/HubRoad.h"
#include "shell/support/LotteryRoad.h"
#include "state/UserInfo.h"

using hub_road::tagsOf;
using lottery_road::LotteryRoad;
using lottery_road::Shared;
using testing_bytes::be32;
using testserver::Listener;
using testserver::Output;
using testserver::Packet;
using testserver::Received;

// Opening the screen starts the list request by itself, and the list's first row starts a detail
// request. The three callbacks are then fired by hand to check what they put on the wire.
TEST_F(LotteryRoad, TheTournamentScreensRequestsAndTheirAnswers) {
    UserInfo::getInstance()->setTokenId("cup-token");
    // Rows are parted by semicolons and fields by commas. The row sent second, "2,Summer cup,0",
    // ends up first on the screen, which is why the automatic detail request below carries id 2
    // and not 1.
    server.respond(517, {Output::message(Packet(518).u32(1, 0).text(162, "1,Spring cup,1;2,Summer cup,0"))});
    server.respond(519, {Output::message(Packet(520)
                                             .u32(1, 0)
                                             .text(164, "8,Spring cup,9,x,1,2,0,2")
                                             .u32(165, 90)
                                             .text(166, "rules")
                                             .text(168, "open")
                                             .u8(167, 2))});
    // The replies for 517 and 519 are scripted before this switch, because the screen sends both
    // without a callback being fired.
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

    // Id 8 differs from the 2 of the automatic detail request, so the two cannot be confused. Only
    // 519 has a scripted answer among these three; 521 and 525 are checked just as sent.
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
        // Counted before firing, so that the wait starts behind the messages already received. For
        // 519 it would otherwise find the automatic request for id 2.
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
    // Field 165 held the number 90; the screen adds the unit when it fills the label.
    EXPECT_EQ(match->getAmountLabel()->getString(), "90 coins");
    EXPECT_EQ(match->getCountLabel()->getString(), "1");
    EXPECT_NE(rig.findByText("rules"), nullptr);
}

// One error code can mean different things for different requests: 113 has its own text for a
// registration, but for a detail request the server's text from field 2 is shown.
TEST_F(LotteryRoad, TournamentRefusalsAreShownByTheirKeysAndOthersWithTheServersText) {
    Shared<uint32_t> code(0);
    // Builds a handler that reads the code when a request arrives, so a case changes the answer by
    // setting the code alone. The type is captured by copy because the parameter is gone once this
    // call returns.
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
    // Neighbouring rows expect different texts. The notice is not closed between cases, so two
    // equal texts in a row would let the second pass on the message left by the first.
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
        // Must come before the callback, since the handler puts whatever code is stored at that
        // moment into its answer.
        code.set(c.code);
        c.fire();
        EXPECT_TRUE(untilMessage(c.key ? text(c.key) : "server says no")) << message();
    }
    EXPECT_TRUE(match->getTournaments().empty());
}

// The winner's avatar and social id are the second and third parts of field 33: "ann,7,fb-12"
// gives 7 and "fb-12". Further parts are ignored, and with only two parts, as in "ann,7", neither
// is taken.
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
        // The handler sends the packet stored here, so it has to be in place before the callback
        // asks for the tables.
        reply.set(Packet(526).u32(1, 0).text(164, title).u8(170, c.state).text(33, c.tables));
        // Closes the notice about the missing tournaments on the first pass, and on later ones
        // whatever is still open.
        TopLayer::getInstance()->dialogHidden(-1);
        match->getFuncLoadTablesTournament()(5);
        if (c.shown) {
            // The size alone would not do: from the second case on, one table is already there
            // from the case before, and the checks below would read the old winner.
            EXPECT_TRUE(quietUntil(
                [&] { return match->getTables().size() == 1 && match->getTables()[0].number == number; },
                800));
            EXPECT_EQ(match->getWinnerAvatarId(), c.avatar);
            EXPECT_EQ(match->getWinnerSocialId(), c.social);
            // In state 4 the text of field 33 is also kept whole, commas included, as the round's
            // winner.
            if (c.state == 4) {
                EXPECT_EQ(match->getPlayerWinRound1(), c.tables);
            }
        } else {
            EXPECT_TRUE(untilMessage(text("txt_match_loadtables_state"))) << message();
            // The refused answer must not be stored: the text kept from an earlier case may stay,
            // but not "ann,12,fb-1".
            EXPECT_NE(match->getPlayerWinRound1(), c.tables);
        }
    }
}

TEST_F(LotteryRoad, ATournamentInvitationJoinsItsTableOnTheGameServerItNames) {
    UserInfo::getInstance()->setTokenId("cup-token");
    Shared<uint32_t> code(0);
    // The round title and the text "late" go out with every code, so the code alone decides
    // whether the screen shows the round or a notice.
    server.respond(527, [&code](const Received&) {
        return std::vector<Output>{
            Output::message(Packet(528).u32(1, code.get()).text(2, "late").text(164, "Top 16"))};
    });
    server.respond(517, {Output::message(Packet(518).u32(1, 0).text(162, "list"))});
    hub->replaceScene(kSceneMatch, 0, "");
    auto* match = shown<MatchScene>();
    ASSERT_TRUE(untilMessage(text("txt_match_not_have"))) << message();
    TopLayer::getInstance()->dialogHidden(-1);
    // The last two codes share one text. The invitation's own message is checked between them, so
    // the earlier notice cannot pass for the later one.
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
        // Taken before the invitation is pushed, so that the join awaited below is this case's and
        // not one from an earlier round of the loop.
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
        // The listener is chosen by the code, which works only while the case with code 0 is the
        // first and the only one of its kind: its join moves the client to the game server.
        ASSERT_TRUE(server.push(Output::message(invitation), c.code == 0 ? Listener::Lobby : Listener::Game));
        ASSERT_TRUE(quietUntil([this] { return TopLayer::getInstance()->getErrorCode() == 23; }, 400));
        // Field 47 carries 125 seconds, shown as minutes and seconds: 2 times 60 plus 5 is
        // "02:05".
        EXPECT_EQ(message(), TextFormat::fill(text("txt_match_invite_rank_1"), "02:05"));
        ASSERT_TRUE(rig.tap(box()->getButton(1)));
        // Field 27 of the invitation gives the game id, which is in place before the join's answer
        // is looked at.
        EXPECT_EQ(UserInfo::getInstance()->getGameId(), 16);
        const Received join = awaitType(527, before);
        EXPECT_EQ(join.listener, Listener::Game);
        EXPECT_EQ(tagsOf(join), (std::vector<int32_t>{0, 32}));
        // The table number from field 32 of the invitation comes back in the join as four bytes,
        // highest first.
        EXPECT_EQ(join.value(32), be32(400123));
        EXPECT_EQ(UserInfo::getInstance()->getTableID(), 400123);
        if (c.key) {
            EXPECT_TRUE(untilMessage(text(c.key))) << message();
        } else {
            EXPECT_TRUE(quietUntil([&] { return match->isRound1Loaded(); }, 800));
        }
    }
}
