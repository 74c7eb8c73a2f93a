// The overlay's traffic against the loopback test server. Packets: the test takes each received
// message from the incoming queue and hands it to TopLayer::executePacket, as a table's poller
// does, and checks what the handler did with the boxes, the toasts, the notice strip, the player
// state and the mini-game windows. Requests: what each builder sends, tag by tag, when the box or
// window that triggers it acts, and how its answer comes back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/ChacItem.h"
#include "engine/Label.h"
#include "engine/Pacer.h"
#include "engine/Scene.h"
#include "kit/WButtonSprite.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "mplib/connection/MpManager.h"
#include "mplib/support/ConnectionFixture.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/NotificationLayer.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/BaCayMini.h"
#include "tables/dice/BoxHistoryTaiXiuMini.h"
#include "tables/dice/BoxTopMiniGame.h"
#include "tables/dice/MiniHomeIcon.h"
#include "tables/dice/PokerMini.h"
#include "tables/dice/TaiXiuMini.h"

using testserver::Output;
using testserver::Packet;
using testserver::Received;

namespace {

using Calls = std::vector<std::string>;

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The bytes of the lists as the client's own views write them.
std::string invitableBytes(const std::vector<StructPlayerForInvite>& players) {
    MpLoadInviteInfoResponseMessage view;
    view.setLstPlayer(players);
    std::string bytes;
    view.getDataByTag(39, bytes);
    return bytes;
}

std::string offerBytes(const std::vector<StructXMoney>& offers) {
    MpLoadXMoneyResponseMessage view;
    view.setListXMoney(offers);
    std::string bytes;
    view.getDataByTag(79, bytes);
    return bytes;
}

class OverlayPackets : public testing_net::ConnectionFixture {
public:
    OverlayPackets() : ConnectionFixture(2) {}

    void SetUp() override {
        ConnectionFixture::SetUp();
        WXmlReader::getInstance()->preload("strings.xml");
        top = TopLayer::getInstance();
        rig.scene()->addChild(top);
        rig.scene()->addChild(ToastLayer::getInstance());
        rig.scene()->addChild(NotificationLayer::getInstance());
        box = top->getBoxDialog();
        MpClientManager* manager = MpClientManager::getInstance();
        ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
        manager->connect("lobby.test", server.port(), true);
        ASSERT_TRUE(
            quietUntil([manager] { return manager->getClientStatus() == MpClientStatus::Connected; }, 120));
        ASSERT_TRUE(server.waitForConnections(1));
        UserInfo::getInstance()->setTokenId("token-1");
    }

    // Hands what was received to the overlay; the type handed, 0 when nothing was waiting.
    unsigned int poll() {
        std::unique_ptr<mp::protocol::MpMessage> message = MpManager::getInstance()->takeMessenger();
        if (!message)
            return 0;
        top->executePacket(message.get());
        return message->getType();
    }
    // The server sends the packet; once it is received it goes to the overlay.
    void arrive(const Packet& packet) {
        ASSERT_TRUE(server.push(Output::message(packet)));
        unsigned int handed = 0;
        ASSERT_TRUE(quietUntil([&] { return (handed = poll()) != 0; }, 200))
            << "message " << packet.type() << " never arrived";
        EXPECT_EQ(handed, packet.type());
    }
    // Steps until the server has seen `count` more messages than `before`, handing any answer to
    // the overlay; the last of them.
    Received sent(size_t before) {
        EXPECT_TRUE(quietUntil(
            [&] {
                poll();
                return server.received().size() > before;
            },
            200))
            << "nothing sent";
        const std::vector<Received> seen = server.received();
        return seen.size() > before ? seen.back() : Received();
    }
    std::string message() const { return box->isVisible() ? box->getMessageLabel()->getString() : ""; }
    bool waiting() const { return box->isVisible() && box->isEnableProcess(); }
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }
    size_t toasts() const { return ToastLayer::getInstance()->getQueue().size(); }
    engine::Vec2 centre() const { return engine::Vec2(400, 240); }

    TopLayer* top = nullptr;
    BoxDialog* box = nullptr;
};

}  // namespace

TEST_F(OverlayPackets, AnswersFillTheirBoxesToastsAndBalances) {
    UserInfo* user = UserInfo::getInstance();
    const std::string invitable =
        invitableBytes({{"Ann", "ann_01", "", 2, 3, 500}, {"Bo", "bo_02", "", 1, 9, 70}});
    const std::string offers = offerBytes({{"X1", 10, 1000}, {"X2", 20, 2500}});
    struct Case {
        const char* what;
        Packet packet;
        std::function<void()> check;
    };
    const Case kCases[] = {
        {"profile in the box",
         Packet(29)
             .u32(1, 0)
             .u8(19, 7)
             .text(15, "Lan Pham")
             .text(4, "lan_pham")
             .u8(20, 1)
             .u32(16, 631152000)
             .text(25, "0912345678")
             .u32(18, 1500)
             .u32(80, 30)
             .u16(21, 300)
             .u32(84, 12)
             .u32(83, 4)
             .text(17, "lan@example.test")
             .u8(82, 1)
             .u8(81, 1)
             .u32(88, 3)
             .text(93, "fb-9")
             .u32(47, 99)
             .u8(54, 1),
         [&] {
             BoxPlayerInfo* info = top->getBoxPlayerInfo();
             EXPECT_EQ(info->getUserName(), "lan_pham");
             EXPECT_EQ(info->getFirstAction(), BoxPlayerInfo::Action::Details);
             EXPECT_TRUE(info->isVisible());
             const StructPlayerInfo& p = info->getPlayer();
             EXPECT_EQ(p.avatarId, 7);
             EXPECT_EQ(p.fullName, "Lan Pham");
             EXPECT_EQ(p.gender, 1);
             EXPECT_EQ(p.birthday, 631152000u);
             EXPECT_EQ(p.phoneNumber, "0912345678");
             EXPECT_EQ(p.balance, 1500u);
             EXPECT_EQ(p.goldBalance, 30u);
             EXPECT_EQ(p.level, 300u);
             EXPECT_EQ(p.winCounter, 12u);
             EXPECT_EQ(p.loseCounter, 4u);
             EXPECT_EQ(p.email, "lan@example.test");
             EXPECT_EQ(p.isInorceKick, 1);
             EXPECT_EQ(p.isFriend, 1);
             EXPECT_EQ(p.vipLevel, 3u);
             EXPECT_EQ(p.facebookId, "fb-9");
             EXPECT_EQ(p.timePlayed, 0u);
         }},
        {"invitable players", Packet(96).bytes(39, invitable),
         [&] { EXPECT_EQ(top->getBoxInvite()->getRowCount(), 2); }},
        {"friend request sent", Packet(111).u32(1, 0),
         [&] { EXPECT_EQ(lastToast(), text("txt_add_friend_request")); }},
        {"friend request refused", Packet(111).u32(1, 5000).text(2, "No player of that name, %s%n."),
         [&] {
             EXPECT_EQ(message(), "No player of that name, %s%n.");
             EXPECT_EQ(lastToast(), text("txt_add_friend_request"));  // no new toast
         }},
        {"invitations rewarded", Packet(137).u32(1, 0).u32(18, 5000).u32(97, 2000).u32(98, 3).u32(99, 5),
         [&] {
             EXPECT_EQ(lastToast(), "You have invited 3 of 5 friends and received 2000 coins.");
             EXPECT_EQ(user->getBalanceFree(), 5000u);
         }},
        {"invitations without reward, 3 of 5",
         Packet(137).u32(1, 0).u32(18, 5100).u32(97, 0).u32(98, 3).u32(99, 5),
         [&] {
             EXPECT_EQ(toasts(), 2u);
             EXPECT_EQ(user->getBalanceFree(), 5100u);
         }},
        {"invitations at the most", Packet(137).u32(1, 0).u32(18, 5200).u32(97, 0).u32(98, 5).u32(99, 5),
         [&] { EXPECT_EQ(lastToast(), text("txt_invite_facebook_invite_max")); }},
        {"invitations without a balance", Packet(137).u32(1, 0).u32(97, 0).u32(98, 1).u32(99, 5),
         [&] { EXPECT_EQ(user->getBalanceFree(), 5200u); }},
        {"social invitations open", Packet(143).u32(1, 0),
         [&] {
             BoxInviteFacebook* invite = top->getBoxInviteFacebook();
             EXPECT_TRUE(invite->isVisible());
             EXPECT_EQ(invite->getPosition(), centre());
         }},
        {"exchange offers", Packet(159).u32(1, 0).bytes(79, offers).u8(54, 1),
         [&] {
             BoxRechacIngame* topUp = top->getBoxRechacInGame();
             EXPECT_EQ(topUp->getNodeRechargeXu()->getPosition(), engine::Vec2());
             EXPECT_EQ(topUp->getListExchangeRubToCoin().size(), 2u);
             EXPECT_EQ(topUp->getOfferView()->getContainer()->getChildren().size(), 2u);
             EXPECT_TRUE(topUp->isVisible());
             EXPECT_EQ(topUp->getPosition(), engine::Vec2());
         }},
        {"exchange offers refused with code 5", Packet(159).u32(1, 5).text(2, "not today"),
         [&] { EXPECT_EQ(message(), text("txt_charge_notify_card_invalid")); }},
        {"exchange done", Packet(161).u32(1, 0).u32(18, 800).u32(80, 45),
         [&] {
             EXPECT_EQ(message(), text("txt_exchange_success"));
             EXPECT_EQ(user->getBalanceFree(), 800u);
             EXPECT_EQ(user->getBalanceGold(), 45u);
         }},
        {"exchange done without the gold balance", Packet(161).u32(1, 0).u32(18, 700),
         [&] {
             EXPECT_EQ(user->getBalanceFree(), 700u);
             EXPECT_EQ(user->getBalanceGold(), 45u);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        top->dialogHidden(-1);
        top->showProcess();
        arrive(c.packet);
        // Every answer but the invitable players closes the waiting box.
        EXPECT_EQ(waiting(), c.packet.type() == 96);
        c.check();
    }
}

TEST_F(OverlayPackets, MiniGameMessagesReachOnlyAVisibleWindow) {
    arrive(Packet(193));  // no Poker window yet: dropped
    arrive(Packet(199).u32(1, 0));
    ASSERT_NE(miniGamePoker, nullptr);
    EXPECT_EQ(miniGamePoker->getParent(), top);
    EXPECT_EQ(miniGamePoker->getZOrder(), 15);
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 1000));
    quietSeconds(0.9);
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 290));
    EXPECT_EQ(top->getMiniHomeIcon()->calls().back(), "joinGameSuccess(2)");

    miniGamePoker->getFuncClose()(MINI_POKER);
    quietSeconds(0.8);
    ASSERT_FALSE(miniGamePoker->isVisible());
    miniGamePoker->clearCalls();
    arrive(Packet(193));
    EXPECT_TRUE(miniGamePoker->calls().empty());
    arrive(Packet(199).u32(1, 0));
    arrive(Packet(193));
    arrive(Packet(195));
    EXPECT_EQ(miniGamePoker->calls(),
              (Calls{"executeJoinGame(199)", "executePacket(193)", "executePacket(195)"}));

    // Each window takes its own types.
    arrive(Packet(197).u32(1, 0));
    arrive(Packet(205).u32(1, 0));
    miniGameTaiXiu->setVisible(true);
    miniGameTaiXiu->clearCalls();
    miniGameBaCay->clearCalls();
    for (unsigned int type : {189u, 191u, 282u, 283u, 284u, 285u, 286u, 201u, 203u})
        arrive(Packet(type));
    EXPECT_EQ(miniGameTaiXiu->calls(),
              (Calls{"executePacket(189)", "executePacket(191)", "executePacket(282)", "executePacket(283)",
                     "executePacket(284)", "executePacket(285)", "executePacket(286)"}));
    EXPECT_EQ(miniGameBaCay->calls(), (Calls{"executePacket(201)", "executePacket(203)"}));
}

TEST_F(OverlayPackets, AJoinClosesTheOtherOpenWindowsInOrderOfId) {
    arrive(Packet(197).u32(1, 0));
    arrive(Packet(205).u32(1, 0));
    quietSeconds(1);
    // Both windows open at once.
    miniGameTaiXiu->setVisible(true);
    MiniHomeIcon* launcher = top->getMiniHomeIcon();
    launcher->clearCalls();
    top->showProcess();
    arrive(Packet(199).u32(1, 0));
    EXPECT_EQ(launcher->calls(), (Calls{"resetState(1)", "resetState(3)", "joinGameSuccess(2)"}));
    EXPECT_FALSE(waiting());
    quietSeconds(1);
    EXPECT_FALSE(miniGameTaiXiu->isVisible());
    EXPECT_FALSE(miniGameBaCay->isVisible());
    EXPECT_EQ(miniGamePoker->getPosition(), engine::Vec2(400, 290));
    EXPECT_FLOAT_EQ(miniGamePoker->getScale(), 1.0f);
}

TEST_F(OverlayPackets, ASecondJoinReusesTheWindowAndItsWiring) {
    arrive(Packet(197).u32(1, 0));
    TaiXiuMini* window = miniGameTaiXiu;
    int closes = 0;
    window->setFuncClose([&closes](unsigned char) { ++closes; });
    quietSeconds(1);
    arrive(Packet(197).u32(1, 0));
    EXPECT_EQ(miniGameTaiXiu, window);
    size_t windows = 0;
    for (const engine::Node* child : top->getChildren())
        windows += dynamic_cast<const TaiXiuMini*>(child) ? 1 : 0;
    EXPECT_EQ(windows, 1u);
    // It slides in from above again, with the callbacks it had.
    EXPECT_EQ(window->getPosition(), engine::Vec2(400, 1000));
    window->getFuncClose()(MINI_TAI_XIU);
    EXPECT_EQ(closes, 1);
}

TEST_F(OverlayPackets, TopListsJackpotWinnersAndTurnDetailsOpenTheirPopups) {
    top->showProcess();
    arrive(Packet(209).text(64, "1700000000|ann|5000!"));  // no currency tag: xu
    BoxTopMiniGame* topList = top->getBoxTopMiniGame();
    ASSERT_NE(topList, nullptr);
    EXPECT_FALSE(waiting());
    arrive(Packet(207).u8(54, 1).text(64, "t"));
    arrive(Packet(211).u8(54, 1).text(64, "b"));
    EXPECT_EQ(top->getBoxTopMiniGame(), topList);
    EXPECT_EQ(topList->calls(),
              (Calls{"showTop(1700000000|ann|5000!,0,2)", "showTopTaiXiu(t,1)", "showTop(b,1,3)"}));
    EXPECT_TRUE(topList->isVisible());
    EXPECT_EQ(topList->getZOrder(), 18);
    quietSeconds(0.6);
    EXPECT_FLOAT_EQ(topList->getScaleY(), 1.0f);
    // Closed, it folds away and goes; the next list makes a new one.
    topList->getFuncClose()();
    quietSeconds(0.6);
    EXPECT_EQ(top->getBoxTopMiniGame(), nullptr);
    arrive(Packet(209).u8(54, 1).text(64, "again"));
    ASSERT_NE(top->getBoxTopMiniGame(), nullptr);
    EXPECT_EQ(top->getBoxTopMiniGame()->calls(), Calls{"showTop(again,1,2)"});
    // A list that comes while it folds away takes it back.
    BoxTopMiniGame* again = top->getBoxTopMiniGame();
    again->getFuncClose()();
    quietSeconds(0.2);
    arrive(Packet(209).u8(54, 1).text(64, "back"));
    quietSeconds(1);
    EXPECT_EQ(top->getBoxTopMiniGame(), again);
    EXPECT_EQ(again->getParent(), top);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1.0f);

    arrive(Packet(214).text(64, "ann|1234567|11"));
    ASSERT_NE(top->getBoxHuInGame(), nullptr);
    EXPECT_EQ(top->getBoxHuInGame()->getWinnerLabel(0, 1)->getString(), "1234567");
    EXPECT_EQ(top->getBoxHuInGame()->getWinnerLabel(0, 2)->getString(), "11");
    EXPECT_TRUE(top->getBoxHuInGame()->isVisible());

    arrive(
        Packet(532).u32(1, 0).text(127, "a,100").text(128, "b,200").text(117, "1;2;6").u32(27, 77).u8(48, 1));
    BoxHistoryTaiXiuMini* history = top->getBoxHistoryTaiXiuMini();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->calls(), Calls{"showHistory(77,1;2;6,1,a,100,b,200)"});
    EXPECT_EQ(history->getPosition(), engine::Vec2(400, 840));
    quietSeconds(0.6);
    EXPECT_EQ(history->getPosition(), centre());
    // Its close moves it back down and hides it; it is kept.
    history->getFuncClose()();
    quietSeconds(0.3);
    EXPECT_FALSE(history->isVisible());
    EXPECT_EQ(history->getPosition(), engine::Vec2(400, 840));
    EXPECT_EQ(top->getBoxHistoryTaiXiuMini(), history);
}

TEST_F(OverlayPackets, TurnDetailRefusals) {
    struct Case {
        const char* what;
        Packet packet;
        bool blankKey;
        std::string shown;
    };
    const Case kCases[] = {
        {"unknown turn", Packet(532).u32(1, 123), false, text("txt_taixiumini_not_have_this_id")},
        {"unknown turn, no text for it", Packet(532).u32(1, 123), true, text("txt_error_code") + ": 69"},
        {"another code", Packet(532).u32(1, 5000).text(2, "Turn %s is gone"), false, "Turn %s is gone"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.blankKey)
            overlay_test::blankKey(rig, "txt_taixiumini_not_have_this_id");
        top->dialogHidden(-1);
        arrive(c.packet);
        EXPECT_EQ(message(), c.shown);
        EXPECT_EQ(top->getBoxHistoryTaiXiuMini(), nullptr);
    }
}

TEST_F(OverlayPackets, NoticesScrollInTheirColourAndServerTextsAreNeverFormats) {
    struct Case {
        const char* what;
        bool hasColour;
        uint32_t digits;
        engine::Color3 colour;
    };
    const Case kCases[] = {
        {"255, 255, 255", true, 255255255, engine::Color3(255, 255, 255)},
        {"0", true, 0, engine::Color3(0, 0, 0)},
        {"256, 0, 0", true, 256000000, engine::Color3(0, 0, 0)},
        {"255", true, 255, engine::Color3(0, 0, 255)},
        {"12, 200, 7", true, 12200007, engine::Color3(12, 200, 7)},
        {"no colour", false, 0, engine::Color3(255, 255, 255)},
    };
    NotificationLayer* strip = NotificationLayer::getInstance();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Packet notice(279);
        notice.text(64, std::string("Notice %s%n ") + c.what).u8(54, 3);
        if (c.hasColour)
            notice.u32(100, c.digits);
        arrive(notice);
        ASSERT_FALSE(strip->getRunning().empty());
        const engine::Label* label = strip->getRunning().back().get();
        EXPECT_EQ(label->getString(), std::string("Notice %s%n ") + c.what);
        EXPECT_EQ(label->getColor(), c.colour);
    }

    arrive(Packet(277).text(4, "bad%s%n"));
    EXPECT_EQ(lastToast(), "bad%s%n cannot be sent away from this table.");

    top->showProcess();
    arrive(Packet(288).text(64, "Maintenance at %d:%s"));
    EXPECT_EQ(message(), "Maintenance at %d:%s");
    top->dialogHidden(-1);
    arrive(Packet(288).text(64, ""));
    EXPECT_EQ(message(), text("txt_error_code") + ": 82");
}

TEST_F(OverlayPackets, ChatLinesGoToTheChatBoxAndOtherTypesAreIgnored) {
    BoxChat* chat = top->getBoxChat();
    chat->clearChat();
    arrive(Packet(80).text(4, "ann").text(15, "Ann").text(64, "hi"));
    arrive(Packet(289).text(4, "bo").text(64, "hello"));
    ASSERT_EQ(chat->getBoxChatNew()->getLines().size(), 2u);

    for (unsigned int type : {300u, 113u, 213u, 1u})
        arrive(Packet(type).u32(1, 0));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(toasts(), 0u);
    EXPECT_EQ(chat->getBoxChatNew()->getLines().size(), 2u);
    EXPECT_EQ(miniGameTaiXiu, nullptr);
    EXPECT_EQ(top->getBoxTopMiniGame(), nullptr);
}

namespace {

std::vector<int32_t> tagsOf(const Received& message) {
    std::vector<int32_t> tags;
    for (const auto& param : message.params)
        tags.push_back(param.tag);
    return tags;
}

std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

// The overlay's requests with the scripted server answering those that have an answer.
class OverlayRequests : public OverlayPackets {
public:
    void SetUp() override {
        OverlayPackets::SetUp();
        const std::vector<std::pair<uint32_t, Packet>> answers = {
            {110, Packet(111).u32(1, 0)},
            {136, Packet(137).u32(1, 0).u32(18, 4321).u32(97, 0).u32(98, 1).u32(99, 5)},
            {142, Packet(143).u32(1, 0)},
            {158, Packet(159).u32(1, 0)},
            {160, Packet(161).u32(1, 0).u32(18, 10).u32(80, 20)},
            {196, Packet(197).u32(1, 0)},
            {198, Packet(199).u32(1, 0)},
            {204, Packet(205).u32(1, 0)},
            {206, Packet(207).u8(54, 0).text(64, "tx")},
            {208, Packet(209).u8(54, 1).text(64, "pk")},
            {210, Packet(211).u8(54, 1).text(64, "bc")},
        };
        for (const auto& [type, answer] : answers)
            server.respond(type, {Output::message(answer)});
    }
    // Nothing reaches the server in these frames.
    void expectNothingSent(size_t before) {
        quietFrames(20);
        EXPECT_EQ(server.received().size(), before);
    }
};

}  // namespace

TEST_F(OverlayRequests, EachRequestGoesOutWithItsTagsInOrderAndItsAnswerIsHandled) {
    MpInviteFriendsFacebookRequestMessage friends;
    friends.setLstFriends({"fb-1", "fb-2"});
    std::string friendBytes;
    friends.getDataByTag(39, friendBytes);
    struct Case {
        const char* what;
        std::function<void()> trigger;
        uint32_t type;
        std::vector<int32_t> tags;
        std::vector<std::pair<int32_t, std::string>> values;
        bool waits;
        std::function<bool()> answered;
    };
    const Case kCases[] = {
        {"add friend from the player-info box",
         [&] { top->getBoxPlayerInfo()->getFuncAddFriend()("ann_01"); },
         110,
         {0, 4},
         {{4, "ann_01"}},
         false,
         [&] { return lastToast() == text("txt_add_friend_request"); }},
        {"remove friend from the player-info box",
         [&] { top->getBoxPlayerInfo()->getFuncDeleteFriend()("ann_01"); },
         112,
         {0, 4},
         {{4, "ann_01"}},
         false,
         nullptr},
        {"kick from the player-info box",
         [&] { top->getBoxPlayerInfo()->getFuncKickPlayer()("bo_02"); },
         121,
         {0, 4},
         {{4, "bo_02"}},
         false,
         nullptr},
        {"invitation from a row of the invitation box, after the list was replaced",
         [&] {
             BoxInvite* invite = top->getBoxInvite();
             invite->setData({{"Ann", "ann_01", "", 2, 3, 500}});
             invite->setData({{"Bo", "bo_02", "", 1, 9, 70}});
             invite->getInviteItembyId(0).invite->getFunction()();
         },
         97,
         {0, 4},
         {{4, "bo_02"}},
         false,
         nullptr},
        {"invitable players from the invitation box",
         [&] { top->getBoxInvite()->changeTab(); },
         95,
         {0},
         {},
         false,
         nullptr},
        {"report from the report box",
         [&] { top->getBoxReport()->getFuncReport()("bo_02", 2); },
         151,
         {0, 4, 54},
         {{4, "bo_02"}, {54, byte(2)}},
         false,
         nullptr},
        {"card top-up from the top-up box",
         [&] { top->getBoxRechacInGame()->getFuncRechacInGame()("VTT", "SER-81234", "NUM-99887"); },
         89,
         {0, 78, 77, 89},
         {{78, "NUM-99887"}, {77, "SER-81234"}, {89, "VTT"}},
         false,
         nullptr},
        {"exchange offers",
         [&] { top->progressLoadRateChipToCoin(0); },
         158,
         {0, 54},
         {{54, byte(0)}},
         true,
         [&] { return top->getBoxRechacInGame()->isVisible() && !waiting(); }},
        {"exchange from the top-up box",
         [&] { top->getBoxRechacInGame()->getFuncExchange()("X2"); },
         160,
         {0, 34},
         {{34, "X2"}},
         true,
         [&] { return message() == text("txt_exchange_success"); }},
        {"social invitations",
         [&] {
             top->progressSendInvite({"fb-1", "fb-2"});
         },
         136,
         {0, 39},
         {{39, friendBytes}},
         true,
         [&] { return UserInfo::getInstance()->getBalanceFree() == 4321u; }},
        {"social invitations open?",
         [&] { top->showBoxInviteFacebook(); },
         142,
         {0},
         {},
         true,
         [&] { return top->getBoxInviteFacebook()->isVisible(); }},
        {"Tai Xiu from the launcher",
         [&] { top->getMiniHomeIcon()->getFuncJoinGameTaixiu()(); },
         196,
         {54, 0},
         {{54, byte(1)}},
         true,
         [&] { return miniGameTaiXiu != nullptr; }},
        {"Poker from the launcher",
         [&] { top->getMiniHomeIcon()->getFuncJoinGamePoker()(); },
         198,
         {54, 18, 0},
         {{54, byte(1)}, {18, byte(0)}},
         true,
         [&] { return miniGamePoker != nullptr; }},
        {"Ba Cay from the launcher",
         [&] { top->getMiniHomeIcon()->getFuncJoinGameBaCay()(); },
         204,
         {54, 18, 0},
         {{54, byte(1)}, {18, byte(0)}},
         true,
         [&] { return miniGameBaCay != nullptr; }},
        {"Tai Xiu top list from its window",
         [&] { miniGameTaiXiu->getFuncLoadTop()(MINI_TAI_XIU, 0); },
         206,
         {54, 0},
         {{54, byte(0)}},
         true,
         [&] {
             return top->getBoxTopMiniGame() &&
                    top->getBoxTopMiniGame()->calls().back() == "showTopTaiXiu(tx,0)";
         }},
        {"Poker top list from its window",
         [&] { miniGamePoker->getFuncLoadTop()(MINI_POKER, 1); },
         208,
         {54, 0},
         {{54, byte(1)}},
         true,
         [&] { return top->getBoxTopMiniGame()->calls().back() == "showTop(pk,1,2)"; }},
        {"Ba Cay top list from its window",
         [&] { miniGameBaCay->getFuncLoadTop()(MINI_BA_CAY, 1); },
         210,
         {54, 0},
         {{54, byte(1)}},
         true,
         [&] { return top->getBoxTopMiniGame()->calls().back() == "showTop(bc,1,3)"; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        top->dialogHidden(-1);
        const size_t before = server.received().size();
        c.trigger();
        EXPECT_EQ(waiting(), c.waits);
        const Received request = sent(before);
        EXPECT_EQ(request.type, c.type);
        EXPECT_EQ(tagsOf(request), c.tags);
        EXPECT_EQ(request.value(0), "token-1");
        for (const auto& [tag, value] : c.values)
            EXPECT_EQ(request.value(tag), value) << "tag " << tag;
        if (c.answered) {
            EXPECT_TRUE(quietUntil([&] { return poll(), c.answered(); }, 200));
        }
    }
    // What the player typed for the card top-up, and the token, stay out of the log.
    for (const char* secret : {"SER-81234", "NUM-99887", "token-1"})
        EXPECT_EQ(rig.logText().find(secret), std::string::npos) << secret;
}

TEST_F(OverlayRequests, RequestsThatSendNothing) {
    const size_t before = server.received().size();
    top->progressSendInvite({});
    EXPECT_FALSE(box->isVisible());
    top->progressLoadTopMiniGame(4, 1);
    EXPECT_FALSE(box->isVisible());
    expectNothingSent(before);
}

TEST_F(OverlayRequests, TheMiniPokerJoinSendsTheWindowsChoicesOnceItExists) {
    top->progressJoinMiniPoker();
    const Received first = sent(0);
    EXPECT_EQ(first.value(54), byte(1));
    EXPECT_EQ(first.value(18), byte(0));
    ASSERT_TRUE(quietUntil([&] { return poll(), miniGamePoker != nullptr; }, 200));
    // The player switched the window to xu and the middle bet level.
    miniGamePoker->setCurrentGameType(0);
    miniGamePoker->setCurrentBetBalance(1);
    top->progressJoinMiniPoker();
    const Received second = sent(server.received().size());
    EXPECT_EQ(tagsOf(second), (std::vector<int32_t>{54, 18, 0}));
    EXPECT_EQ(second.value(54), byte(0));
    EXPECT_EQ(second.value(18), byte(1));
}

TEST_F(OverlayRequests, TheReportClosesBothBoxesAndTheSettingsComeBackOnlyAtATable) {
    for (int place : {1, 0}) {
        SCOPED_TRACE(place == 1 ? "at a table" : "in the lobby");
        top->setTypeSetting(place);
        top->showBoxSetting();
        top->btnReportBoxSettingClicked();
        BoxReport* report = top->getBoxReport();
        BoxSetting* settings = top->getBoxSetting();
        ASSERT_TRUE(report->isVisible());
        const size_t before = server.received().size();
        report->getFuncReport()("bo_02", 1);
        EXPECT_FALSE(report->isVisible());
        EXPECT_EQ(report->getPosition(), engine::Vec2(800, 0));
        EXPECT_FALSE(settings->isVisible());
        EXPECT_EQ(settings->getPosition(), engine::Vec2(800, 0));
        EXPECT_EQ(message(), text("txt_boxreport_report_success"));
        EXPECT_EQ(sent(before).type, 151u);
        ASSERT_TRUE(rig.tap(box->getButton(1)));

        // Opened again and closed without a report.
        top->btnReportBoxSettingClicked();
        report->getFuncClose()();
        EXPECT_FALSE(report->isVisible());
        EXPECT_EQ(settings->isVisible(), place == 1);
        if (place == 1) {
            EXPECT_EQ(settings->getPosition(), centre());
            settings->btnCloseClicked();
        }
        quietFrames(5);
        EXPECT_FALSE(settings->isVisible());
    }
}

TEST_F(OverlayRequests, TheWindowsCallbacksReachTheOverlay) {
    int reloads = 0;
    top->setFuncReloadBalance([&reloads] { ++reloads; });
    top->progressJoinMiniBaCay();
    ASSERT_TRUE(quietUntil([&] { return poll(), miniGameBaCay != nullptr; }, 200));
    miniGameBaCay->getFuncLoadMoneyCallback()();
    EXPECT_EQ(reloads, 1);
    miniGameBaCay->getFuncShowGuide()(MINI_BA_CAY);
    miniGameBaCay->getFuncNoHu()(1500000, 1);
    ASSERT_NE(top->getGuide(), nullptr);
    EXPECT_EQ(top->getGuide()->getShownPicture(), "img_guild_mini_3.png");
    ASSERT_NE(top->getJackpotLabel(), nullptr);
    quietSeconds(3);
    EXPECT_EQ(top->getShownJackpot(), 1500000u);
    // Its close is the overlay's, which refreshes the balance once more.
    miniGameBaCay->getFuncClose()(MINI_BA_CAY);
    EXPECT_EQ(reloads, 2);
}

TEST_F(OverlayPackets, TheTopUpBoxShowsAnEmptyOfferListAndMoreThan255OffersInOrder) {
    BoxRechacIngame* topUp = top->getBoxRechacInGame();
    const auto laidOut = [topUp] { return topUp->getOfferView()->getContainer()->getChildren(); };
    arrive(Packet(159).u32(1, 0).u8(54, 0));
    EXPECT_TRUE(topUp->isVisible());
    EXPECT_TRUE(laidOut().empty());
    EXPECT_EQ(topUp->getOfferView()->getContentSize().width, 0);

    std::vector<StructXMoney> many;
    for (uint32_t i = 0; i < 300; ++i)
        many.push_back({"OFFER-" + std::to_string(i), 1000 * (i + 1), 10 * (i + 1)});
    arrive(Packet(159).u32(1, 0).bytes(79, offerBytes(many)).u8(54, 0));
    const std::vector<engine::Node*> rows = laidOut();
    ASSERT_EQ(rows.size(), 300u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto* row = static_cast<const ChacItem*>(rows[i]);
        EXPECT_EQ(row->getOffer().offerId, many[i].offerId);
        EXPECT_EQ(row->getOffer().price, many[i].price);
        if (i > 0) {
            EXPECT_GT(row->getPositionX(), rows[i - 1]->getPositionX());
        }
    }
}
