// The overlay's traffic against the loopback test server: the test takes each received message
// from the incoming queue and hands it to TopLayer::executePacket, as a table's poller does, and
// checks what the handler did with the boxes, the toasts, the notice strip, the chat box and the
// player state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/ChacItem.h"
#include "engine/Label.h"
#include "lobby/BoxChat.h"
#include "lobby/BoxChatNew.h"
#include "mplib/views/FriendReplies.h"
#include "mplib/views/RewardReplies.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/NotificationLayer.h"
#include "overlay/TopLayer.h"
#include "overlay/support/OverlayPackets.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"

using overlay_test::OverlayPackets;
using overlay_test::text;
using testserver::Packet;

namespace {

// The bytes of the lists as the client's own views write them.
std::string invitableBytes(const std::vector<StructPlayerForInvite>& players) {
    // Uses the client's response view the other way round: the list is set on it, then the raw
    // bytes of tag 39 are read back. A packet of type 96 that carries them under the same tag
    // therefore holds the list in the very encoding the handler decodes.
    MpLoadInviteInfoResponseMessage view;
    view.setLstPlayer(players);
    std::string bytes;
    view.getDataByTag(39, bytes);
    return bytes;
}

// Same round trip for the exchange offers, under tag 79. Packets of type 159 must put the bytes
// back under that tag to be read as offers.
std::string offerBytes(const std::vector<StructXMoney>& offers) {
    MpLoadXMoneyResponseMessage view;
    view.setListXMoney(offers);
    std::string bytes;
    view.getDataByTag(79, bytes);
    return bytes;
}

}  // namespace

// The cases share one overlay, one toast queue and one user, and run in table order. Several
// checks rest on what earlier rows left behind, so moving, adding or dropping a row can change the
// expected values of later ones.
TEST_F(OverlayPackets, AnswersFillTheirBoxesToastsAndBalances) {
    UserInfo* user = UserInfo::getInstance();
    // Two players go in, so the invite box has to show two rows.
    const std::string invitable =
        invitableBytes({{"Ann", "ann_01", "", 2, 3, 500}, {"Bo", "bo_02", "", 1, 9, 70}});
    const std::string offers = offerBytes({{"X1", 10, 1000}, {"X2", 20, 2500}});
    struct Case {
        const char* what;
        Packet packet;
        std::function<void()> check;
    };
    // The checks capture the locals above by reference and run inside this test body, after their
    // packet has been handled.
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
             // Sent as 16 bits and larger than a byte on purpose: cut to 8 bits, 300 would read
             // 44.
             EXPECT_EQ(p.level, 300u);
             EXPECT_EQ(p.winCounter, 12u);
             EXPECT_EQ(p.loseCounter, 4u);
             EXPECT_EQ(p.email, "lan@example.test");
             EXPECT_EQ(p.isInorceKick, 1);
             EXPECT_EQ(p.isFriend, 1);
             EXPECT_EQ(p.vipLevel, 3u);
             EXPECT_EQ(p.facebookId, "fb-9");
             // The packet also carries 99 under tag 47, yet the played time has to stay 0.
             EXPECT_EQ(p.timePlayed, 0u);
         }},
        {"invitable players", Packet(96).bytes(39, invitable),
         [&] { EXPECT_EQ(top->getBoxInvite()->getRowCount(), 2); }},
        {"friend request sent", Packet(111).u32(1, 0),
         [&] { EXPECT_EQ(lastToast(), text("txt_add_friend_request")); }},
        {"friend request refused", Packet(111).u32(1, 5000).text(2, "No player of that name, %s%n."),
         [&] {
             // The server's text must reach the box character for character; run through a
             // formatter, its %s and %n would be taken as directives.
             EXPECT_EQ(message(), "No player of that name, %s%n.");
             EXPECT_EQ(lastToast(), text("txt_add_friend_request"));  // no new toast
         }},
        {"invitations rewarded", Packet(137).u32(1, 0).u32(18, 5000).u32(97, 2000).u32(98, 3).u32(99, 5),
         [&] {
             // The sentence takes 3 from tag 98, 5 from tag 99 and the reward of 2000 from tag 97,
             // while the new balance comes separately from tag 18.
             EXPECT_EQ(lastToast(), "You have invited 3 of 5 friends and received 2000 coins.");
             EXPECT_EQ(user->getBalanceFree(), 5000u);
         }},
        {"invitations without reward, 3 of 5",
         Packet(137).u32(1, 0).u32(18, 5100).u32(97, 0).u32(98, 3).u32(99, 5),
         [&] {
             // Still the two toasts of the friend request and the reward: with a reward of 0 and 3
             // of 5 invited there is nothing to announce, but the balance is stored all the same.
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
             // The exchange page has to sit at the origin inside the box, and the box itself at
             // the origin of its parent.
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
             // Without tag 80 the gold balance must keep the 45 of the previous case instead of
             // dropping to 0, while tag 18 still replaces 800 by 700.
             EXPECT_EQ(user->getBalanceFree(), 700u);
             EXPECT_EQ(user->getBalanceGold(), 45u);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left in the dialog, then puts the waiting box up, so that
        // the check after the packet can tell whether the handler closed it.
        top->dialogHidden(-1);
        top->showProcess();
        arrive(c.packet);
        // Every answer but the invitable players closes the waiting box.
        EXPECT_EQ(waiting(), c.packet.type() == 96);
        c.check();
    }
}

// Each notice is sent with format directives in its text, and its colour is one decimal number
// with three digits per channel: 12200007 splits into 12, 200 and 7. Leading zeros vanish, so 255
// alone is pure blue. A red of 256 does not fit a channel and is expected to give black.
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
        // Leaving the field out differs from sending 0: an absent colour gives white, a 0 gives
        // black.
        if (c.hasColour)
            notice.u32(100, c.digits);
        arrive(notice);
        // Has to stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(strip->getRunning().empty());
        // Notices of earlier cases may still be scrolling, so the newest one is taken from the
        // end.
        const engine::Label* label = strip->getRunning().back().get();
        EXPECT_EQ(label->getString(), std::string("Notice %s%n ") + c.what);
        EXPECT_EQ(label->getColor(), c.colour);
    }

    // The name is put into a sentence of the client's own, and its directives must survive that
    // step unchanged too.
    arrive(Packet(277).text(4, "bad%s%n"));
    EXPECT_EQ(lastToast(), "bad%s%n cannot be sent away from this table.");

    top->showProcess();
    arrive(Packet(288).text(64, "Maintenance at %d:%s"));
    EXPECT_EQ(message(), "Maintenance at %d:%s");
    // Takes the first message down, so the next check cannot pass on text that is still showing.
    top->dialogHidden(-1);
    arrive(Packet(288).text(64, ""));
    // An empty server text must not give an empty box; the general error text with 82 after it
    // stands in.
    EXPECT_EQ(message(), text("txt_error_code") + ": 82");
}

TEST_F(OverlayPackets, ChatLinesGoToTheChatBoxAndOtherTypesAreIgnored) {
    BoxChat* chat = top->getBoxChat();
    // Starts the count from zero, so the two lines expected below are exactly the two packets. The
    // second packet has no tag 15 and must still give a line.
    chat->clearChat();
    arrive(Packet(80).text(4, "ann").text(15, "Ann").text(64, "hi"));
    arrive(Packet(289).text(4, "bo").text(64, "hello"));
    ASSERT_EQ(chat->getBoxChatNew()->getLines().size(), 2u);

    // None of these types has a row in the route table. 213 is the closest miss, the next odd
    // number after the run that ends at 211.
    for (unsigned int type : {300u, 113u, 213u, 1u})
        arrive(Packet(type).u32(1, 0));
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(toasts(), 0u);
    EXPECT_EQ(chat->getBoxChatNew()->getLines().size(), 2u);
    // Ignored types must not create a mini game or its ranking box as a side effect either.
    EXPECT_EQ(miniGameTaiXiu, nullptr);
    EXPECT_EQ(top->getBoxTopMiniGame(), nullptr);
}

// The same box gets an empty list first and a long one afterwards, so the second answer also shows
// that the layout grows again from nothing.
TEST_F(OverlayPackets, TheTopUpBoxShowsAnEmptyOfferListAndMoreThan255OffersInOrder) {
    BoxRechacIngame* topUp = top->getBoxRechacInGame();
    // Reads the children anew on each call and returns them by value, so a result taken before a
    // packet does not follow later changes.
    const auto laidOut = [topUp] { return topUp->getOfferView()->getContainer()->getChildren(); };
    // Carries no tag 79 at all; the box must still open, with no rows and a content width of 0.
    arrive(Packet(159).u32(1, 0).u8(54, 0));
    EXPECT_TRUE(topUp->isVisible());
    EXPECT_TRUE(laidOut().empty());
    EXPECT_EQ(topUp->getOfferView()->getContentSize().width, 0);

    // 300 offers do not fit a count of one byte, which would leave 300 - 256 = 44 rows.
    std::vector<StructXMoney> many;
    // Every offer gets its own id and amounts, from 1000 and 10 for the first to 300000 and 3000
    // for the last, so a lost or swapped row shows up in the comparison below.
    for (uint32_t i = 0; i < 300; ++i)
        many.push_back({"OFFER-" + std::to_string(i), 1000 * (i + 1), 10 * (i + 1)});
    arrive(Packet(159).u32(1, 0).bytes(79, offerBytes(many)).u8(54, 0));
    const std::vector<engine::Node*> rows = laidOut();
    ASSERT_EQ(rows.size(), 300u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The cast is unchecked and relies on the container holding nothing but offer items.
        const auto* row = static_cast<const ChacItem*>(rows[i]);
        EXPECT_EQ(row->getOffer().offerId, many[i].offerId);
        EXPECT_EQ(row->getOffer().price, many[i].price);
        // Strictly growing x positions prove the order on screen, not just the order in the child
        // list; the first row has no neighbour to compare with.
        if (i > 0) {
            EXPECT_GT(row->getPositionX(), rows[i - 1]->getPositionX());
        }
    }
}
