// The hub's money traffic without a server: the transfer checks that keep a request from going,
// the package and exchange replies that only the top-up screen takes, the transfer replies, and
// the balance-change push in each of its forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "account/ChacScene.h"
#include "account/RewardScene.h"
#include "account/ShorechaScene.h"
#include "kit/TextFormat.h"
#include "kit/WEncrypt.h"
#include "kit/WXmlReader.h"
#include "lobby/MainScene.h"
#include "mplib/support/Bytes.h"
#include "mplib/support/Deliver.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxVip.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "shell/support/HubFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/TaiXiuMini.h"

using hub_test::HubFixture;
using view_fixture::Params;
using Lines = std::vector<std::string>;

namespace {

using testing_bytes::be32;

// Expected messages are looked up by key in the same text source as the rest of the client's
// texts, so the tests pin which message appears and not its wording.
std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Every test starts as lan_pham on the main screen with 1500 free, 70000 gold, VIP level 2 and 40
// experience. The expected figures below are worked out from these values, so changing one here
// means changing the cases too.
class HubTopUpTest : public HubFixture {
public:
    void SetUp() override {
        HubFixture::SetUp();
        user = UserInfo::getInstance();
        user->setUserName("lan_pham");
        user->setFullName("Lan Pham");
        user->setBalanceFree(1500);
        user->setBalanceGold(70000);
        user->setVipLevel(2);
        user->setVipExp(40);
        // The screen opens only after the user's values are stored, so nothing it reads while
        // opening is left over from an earlier test.
        hub->replaceScene(kSceneMain, 0, "");
        top = TopLayer::getInstance();
    }
    BoxDialog* box() const { return top->getBoxDialog(); }
    // A hidden box reads as an empty string, so comparing with "" checks that no message is on
    // screen, even if the label still holds the last one.
    std::string message() const { return box()->isVisible() ? box()->getMessageLabel()->getString() : ""; }
    // The waiting indicator is the same box in its process mode. Both conditions count, because
    // the mode alone says nothing about a box that is hidden.
    bool waiting() const { return box()->isVisible() && box()->isEnableProcess(); }
    // Delivers the packet and then runs two ticks, so callers check the state after the hub has
    // had frames to act on it.
    void reply(unsigned int type, const Params& params) {
        view_fixture::deliver(type, params);
        tick();
        tick();
    }
    // The level-up notices the overlay shows (the level list box is not one).
    size_t vipNotices() const {
        // Only direct children of the overlay are counted. Callers compare the number before and
        // after a push, so notices that are still up do not disturb the result.
        size_t found = 0;
        for (engine::Node* child : top->getChildren()) {
            if (dynamic_cast<BoxVip*>(child) && child != top->getBoxVip())
                ++found;
        }
        return found;
    }
    // Opens the top-up screen with its record emptied and no box on screen.
    ShorechaScene* openTopUp() {
        hub->replaceScene(kSceneShorecha, 0, "");
        auto* screen = current<ShorechaScene>();
        // The record is emptied after the screen has opened, so that calls made while opening do
        // not mix with those a reply causes.
        screen->clearCalls();
        top->dialogHidden(-1);
        return screen;
    }

    UserInfo* user = nullptr;
    TopLayer* top = nullptr;
};

}  // namespace

TEST_F(HubTopUpTest, AFailedTransferCheckShowsItsMessageAndSendsNothing) {
    struct Case {
        const char* what;
        // In order: the password, the receiver, a text left empty throughout, the amount and
        // whether the player signed in through Facebook.
        StructTranferMoney form;
        const char* key;
    };
    // Each form breaks one rule and passes those checked before it. The amounts sit one past their
    // limits: 9999 against a minimum of 10000, and 70001 against the fixture's 70000 gold. The own
    // name is compared with the full name "Lan Pham", not with the user name.
    const Case kCases[] = {
        // Five bytes are refused before the names are compared, even the own name.
        {"a 5-byte receiver", {"pass_1", "Lan P", "", 20000, false}, "txt_login_user_not_length"},
        {"the own name in other letter case",
         {"pass_1", "lAN pHAM", "", 20000, false},
         "txt_err_tranfer_tranmyself"},
        {"an empty password", {"", "minh_tran", "", 20000, false}, "txt_login_password_not_null"},
        {"9,999 gold",
         {"pass_1", "minh_tran", "", 9999, false},
         "txt_err_tranfer_not_enought_min_tranfer_balance"},
        {"more than the balance",
         {"pass_1", "minh_tran", "", 70001, false},
         "txt_err_tranfer_not_enought_balance"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Box and sent packets are cleared for each case, otherwise the message or request of the
        // case before could satisfy the checks.
        top->dialogHidden(-1);
        forgetSent();
        hub->progressTranferMoney(c.form);
        EXPECT_EQ(message(), text(c.key));
        // A refusal must be a plain message. A box in process mode would leave the player waiting
        // for a reply to a request that never went.
        EXPECT_FALSE(box()->isEnableProcess());
        EXPECT_TRUE(sentTypes().empty());
    }
    // What passes goes behind the waiting indicator, with the digest of what the field holds.
    const struct {
        const char* what;
        StructTranferMoney form;
    } kPassing[] = {
        {"exactly 10,000 gold", {"pass_1", "minh_tran", "", 10000, false}},
        {"the whole balance", {"pass_1", "minh_tran", "", 70000, false}},
        {"a Facebook player without a password", {"", "minh_tran", "", 20000, true}},
    };
    for (const auto& c : kPassing) {
        SCOPED_TRACE(c.what);
        top->dialogHidden(-1);
        forgetSent();
        hub->progressTranferMoney(c.form);
        EXPECT_TRUE(waiting());
        // Exactly one packet may go. The assertion stops the test here because the next lines read
        // fields of that packet.
        ASSERT_EQ(sentTypes(), std::vector<unsigned int>{249});
        // For the Facebook player the field is empty, so the digest of an empty text is expected
        // and not a missing field.
        EXPECT_EQ(lastSent(249)->getString(5, ""), WEncrypt::Md5::md5(c.form.password));
        EXPECT_EQ(lastSent(249)->getInt(18), static_cast<int64_t>(c.form.amount));
    }
    forgetSent();
    // Only the letters A to Z change case: a name that differs in another byte is someone else's.
    user->setFullName("\xC3\x89mile");
    top->dialogHidden(-1);
    // The two names differ only in their second byte, 0x89 against 0xA9. The receiver has five
    // letters but six bytes, so it passes the length check. The amount of 9999 is deliberate: the
    // minimum message can only come once the name check has let the receiver through.
    hub->progressTranferMoney({"pass_1", "\xC3\xA9mile", "", 9999, false});
    EXPECT_EQ(message(), text("txt_err_tranfer_not_enought_min_tranfer_balance"));
}

TEST_F(HubTopUpTest, PackageAndExchangeRepliesReachOnlyTheTopUpScreen) {
    // The explicit length keeps the zero bytes inside the literal, where a plain conversion would
    // stop after "VTT". Here 4 + 4 + 5 bytes make 13. Any edit to the text must adjust the count.
    // The records have no separator, so joining two of them makes a list of two.
    const std::string package = std::string(
                                    "VTT\0NAP\0"
                                    "8755\0",
                                    13) +
                                be32(15000) + be32(15000) + "\x05";
    const std::string carrier = std::string("VTT\0Viettel\0\x01", 13) + be32(15000);
    // The final zero byte is built by count, since "\0" given as a plain string would add nothing.
    const std::string card = std::string("CARD_1\0", 7) + be32(199) + be32(20000) + std::string(1, '\0');
    const std::string step = std::string("\x32\0\0\0\x05\0\0\0", 8);
    const std::string offer = std::string("X100K\0", 6) + be32(100000) + be32(1000);
    struct Case {
        const char* what;
        unsigned int type;
        Params params;
        Lines calls;
        const char* shownKey;  // the message afterwards; null: no box
        Lines olderCalls;      // what the older top-up screen is told
        const char* olderShownKey;
    };
    const Case kCases[] = {
        {"SMS packages",
         149,
         {{1, be32(0)}, {79, package + package}, {46, carrier}},
         {"setListEtemetInfo(2)", "setListEtemetInfoTelco(1)", "createTabsEtemetInfo()"},
         nullptr,
         {"setListEtemetInfo(2)", "setListEtemetInfoTelco(1)", "createTabsEtemetInfo()", "reloadTableView()"},
         nullptr},
        {"SMS packages refused: the box only closes",
         149,
         {{1, be32(13)}, {2, "No."}},
         {},
         nullptr,
         {},
         nullptr},
        // The older screen's table shows card packages while its card-payment page does, as it
        // does with purchases closed (the fixture's player).
        {"card packages",
         92,
         {{1, be32(0)}, {79, card}},
         {"setListvisaInfoChip(1)", "showVisaItems()"},
         nullptr,
         {"setListvisaInfoChip(1)", "reloadTableView()"},
         nullptr},
        {"card packages refused", 92, {{1, be32(13)}}, {}, nullptr, {}, nullptr},
        {"bonus steps",
         139,
         {{1, be32(0)}, {85, step + step}},
         {"showRechacPromotion(2)"},
         nullptr,
         {"showRechacPromotion(2)"},
         nullptr},
        {"bonus steps refused with the server's code",
         139,
         {{1, be32(11)}},
         {},
         "txt_shop_item_invalid",
         {},
         "txt_shop_item_invalid"},
        {"exchange offers",
         159,
         {{1, be32(0)}, {54, "\x01"}, {79, offer}},
         {"setListExchangeRubToCoin(1)", "showExchangeItems()"},
         nullptr,
         {},
         nullptr},
        // Whatever the server says, the player hears 22.
        {"exchange offers refused",
         159,
         {{1, be32(63)}, {2, "Later."}},
         {},
         "txt_charge_notify_card_invalid",
         {},
         nullptr},
        {"an exchange refused",
         161,
         {{1, be32(67)}, {2, "No coins."}},
         {},
         "txt_exchange_not_enought_coin",
         {},
         nullptr},
    };
    // Each reply is delivered three times: on the main screen, on the older top-up screen and on
    // the newer one. The waiting indicator is raised before each delivery, so that whether it
    // closes shows whether the reply was taken.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Another screen drops the reply, waiting indicator and all.
        hub->replaceScene(kSceneMain, 0, "");
        top->dialogHidden(-1);
        top->showProcess();
        reply(c.type, c.params);
        EXPECT_TRUE(waiting());
        // The older top-up screen takes the packages and bonus steps too; its waiting indicator
        // closes on every reply.
        hub->replaceScene(kSceneChac, 0, "");
        auto* chac = current<ChacScene>();
        chac->clearCalls();
        top->dialogHidden(-1);
        top->showProcess();
        reply(c.type, c.params);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(message(), c.olderShownKey ? text(c.olderShownKey) : "");
        // For the exchange replies this list is empty and no message is expected, although the
        // indicator has closed: the older screen ends the wait without using the content.
        EXPECT_EQ(chac->calls(), c.olderCalls);
        top->dialogHidden(-1);

        ShorechaScene* screen = openTopUp();
        // The indicator goes up after openTopUp, which closes whatever box is showing.
        top->showProcess();
        reply(c.type, c.params);
        EXPECT_EQ(screen->calls(), c.calls);
        EXPECT_FALSE(waiting());
        // With a null key this also proves that the box is gone altogether, not merely out of its
        // process mode.
        EXPECT_EQ(message(), c.shownKey ? text(c.shownKey) : "");
    }
}

TEST_F(HubTopUpTest, AnExchangeStoresOnlyTheBalancesItCarries) {
    ShorechaScene* screen = openTopUp();
    top->showProcess();
    // Tag 18 carries the free balance and tag 80 the gold. The values are new totals and not
    // differences: 1500 becomes 900 and 70000 becomes 70600.
    reply(161, {{1, be32(0)}, {18, be32(900)}, {80, be32(70600)}});
    EXPECT_EQ(message(), text("txt_exchange_success"));
    EXPECT_EQ(user->getBalanceFree(), 900u);
    EXPECT_EQ(user->getBalanceGold(), 70600u);
    EXPECT_EQ(screen->calls(), (Lines{"setMoney(1,900)", "setMoney(2,70600)"}));

    screen->clearCalls();
    top->dialogHidden(-1);
    // Without tag 80 the gold must stay at 70600. The screen is still told both balances, the
    // second from what is stored, so a missing tag must not reach it as zero.
    reply(161, {{1, be32(0)}, {18, be32(400)}});
    EXPECT_EQ(user->getBalanceFree(), 400u);
    EXPECT_EQ(user->getBalanceGold(), 70600u);
    EXPECT_EQ(screen->calls(), (Lines{"setMoney(1,400)", "setMoney(2,70600)"}));
}

TEST_F(HubTopUpTest, TransferRepliesStoreTheLimitAndFeeAndEmptyTheBox) {
    hub->replaceScene(kSceneReward, 0, "");
    auto* reward = current<RewardScene>();
    reward->clearCalls();
    // The fee is the low byte of its value, whatever its width.
    reply(248, {{1, be32(0)}, {18, be32(5000000)}, {21, std::string("\x01\x03", 2)}});
    EXPECT_EQ(user->getBalanceLimitTranfer(), 5000000u);
    // Read as a whole, the two bytes 0x01 0x03 would be 259; only the last one counts, which gives
    // 3.
    EXPECT_EQ(user->getExchangeRate(), 3);
    EXPECT_EQ(reward->calls(), Lines{"showPheTranfer(3)"});
    // A refusal changes nothing; off the reward screen the values are stored all the same.
    reply(248, {{1, be32(47)}, {18, be32(1)}, {21, "\x09"}});
    EXPECT_EQ(user->getExchangeRate(), 3);
    hub->replaceScene(kSceneMain, 0, "");
    reply(248, {{1, be32(0)}, {18, be32(7000000)}, {21, "\x04"}});
    EXPECT_EQ(user->getBalanceLimitTranfer(), 7000000u);
    EXPECT_EQ(user->getExchangeRate(), 4);

    for (SceneType type : {kSceneChac, kSceneShorecha, kSceneReward}) {
        SCOPED_TRACE(type);
        hub->replaceScene(kSceneMain, 0, "");
        hub->replaceScene(type, 0, "");
        // Each keeps a record of the hub's calls.
        auto* journal = dynamic_cast<StandInJournal*>(hub->getCurrentScene());
        ASSERT_NE(journal, nullptr);
        const auto calls = [&] { return journal->calls(); };
        journal->clearCalls();
        top->showProcess();
        reply(250, {{1, be32(0)}});
        EXPECT_EQ(message(), text("txt_err_tranfer_success"));
        EXPECT_EQ(calls(), Lines{"resetBoxTranfer()"});
        top->dialogHidden(-1);
        // The text shown belongs to code 100 and replaces the server's own "No such player.".
        reply(250, {{1, be32(100)}, {2, "No such player."}});
        EXPECT_EQ(message(), text("txt_err_tranfer_acc_not_exists"));
        // The record was not cleared after the success, so one call means the refusal added none
        // and the player's entries stay in the box.
        EXPECT_EQ(calls().size(), 1u);
    }
}

TEST_F(HubTopUpTest, TheBalancePushInEachOfItsForms) {
    struct Case {
        const char* what;
        // Tag 4 names the user, 18 and 80 carry the free and gold balances, 87 and 88 the VIP
        // experience and level, 64 the notice text. Tag 54 picks the form: 1 is a refused top-up,
        // 2 a message, 3 and 5 a toast. Without it the push only updates values or ends a wait.
        Params push;
        bool charging;      // a top-up wait runs when it comes
        bool taiXiuOpen;    // the Tai Xiu window shows
        std::string shown;  // the message afterwards
        bool toasted;
        uint32_t free;
        uint32_t gold;
        int vipLevel;
        int vipExp;
        size_t notices;
    };
    const std::string dotted = "100.000";
    // The message names the gold balance the push brings, 100000 with dots, and not the gain of
    // 30000 over the starting 70000.
    const std::string topped = TextFormat::fill(text("txt_rechac_gem_and_coin_notify_rechac"), dotted);
    // Balances are stored whoever is named, but VIP values only when the push names this player:
    // level 5 without a name and level 4 for minh_tran both leave level 2. For the own name the
    // experience follows the push even downwards, while the level only rises. An open Tai Xiu
    // window holds back the toast of form 5 but not that of form 3.
    const std::vector<Case> kCases = {
        {"a notice as a message",
         {{4, "lan_pham"}, {64, "Bonus 1"}, {54, "\x02"}, {18, be32(2000)}},
         false,
         false,
         "Bonus 1",
         false,
         2000,
         70000,
         2,
         40,
         0},
        {"a notice as a toast",
         {{64, "Bonus 2"}, {54, "\x03"}, {80, be32(80000)}, {88, be32(5)}},
         false,
         true,
         "",
         true,
         1500,
         80000,
         2,
         40,
         0},
        {"another notice as a toast",
         {{64, "Bonus 3"}, {54, "\x05"}, {18, be32(10)}, {80, be32(20)}},
         false,
         false,
         "",
         true,
         10,
         20,
         2,
         40,
         0},
        {"another notice with Tai Xiu open: nothing shows, the balances are stored",
         {{64, "Bonus 4"}, {54, "\x05"}, {18, be32(10)}, {80, be32(20)}},
         false,
         true,
         "",
         false,
         10,
         20,
         2,
         40,
         0},
        {"a refused top-up leaves every balance",
         {{4, "lan_pham"}, {54, "\x01"}, {18, be32(1)}, {80, be32(2)}, {88, be32(9)}},
         true,
         false,
         text("txt_charge_notify_card_invalid"),
         false,
         1500,
         70000,
         2,
         40,
         0},
        {"the end of a top-up wait with the gold",
         {{4, "lan_pham"}, {18, be32(1500)}, {80, be32(100000)}},
         true,
         false,
         topped,
         false,
         1500,
         100000,
         2,
         40,
         0},
        {"the end of a top-up wait without the gold",
         {{4, "lan_pham"}, {18, be32(3000)}},
         true,
         false,
         "",
         false,
         3000,
         70000,
         2,
         40,
         0},
        {"another user's higher VIP level",
         {{4, "minh_tran"}, {87, be32(900)}, {88, be32(4)}, {80, be32(1)}},
         false,
         false,
         "",
         false,
         1500,
         1,
         2,
         40,
         0},
        {"the own higher VIP level",
         {{4, "lan_pham"}, {87, be32(900)}, {88, be32(4)}},
         false,
         false,
         "",
         false,
         1500,
         70000,
         4,
         900,
         1},
        {"the own lower VIP level keeps the stored one",
         {{4, "lan_pham"}, {87, be32(10)}, {88, be32(1)}},
         false,
         false,
         "",
         false,
         1500,
         70000,
         2,
         10,
         0},
        {"no balance tags at all", {{4, "lan_pham"}}, false, false, "", false, 1500, 70000, 2, 40, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The user object outlives each case, so the starting values are restored before every
        // push.
        user->setBalanceFree(1500);
        user->setBalanceGold(70000);
        user->setVipLevel(2);
        user->setVipExp(40);
        top->dialogHidden(-1);
        const size_t noticesBefore = vipNotices();
        TaiXiuMini* window = nullptr;
        if (c.taiXiuOpen) {
            window = TaiXiuMini::create();
            top->addChild(window, 15);
            // The window has to be in the global pointer as well as on the overlay, so that code
            // going through the pointer finds it open.
            miniGameTaiXiu = window;
            window->setVisible(true);
        }
        // The wait starts after dialogHidden above, which would otherwise close its box before the
        // push arrives.
        if (c.charging)
            top->showProcessCharge();
        reply(275, c.push);
        EXPECT_EQ(message(), c.shown);
        // This holds for every case: a push ends a running wait whether it brings gold, brings
        // none or refuses.
        EXPECT_FALSE(top->getIsCharging());
        std::string description;
        for (const auto& [tag, value] : c.push) {
            if (tag == 64)
                description = value;
        }
        const auto& toasts = ToastLayer::getInstance()->getQueue();
        // The queue is not emptied between cases. Each notice has its own text, "Bonus 1" to
        // "Bonus 4", so a toast from an earlier case cannot pass for this one. A push without tag
        // 64 counts as not toasted.
        EXPECT_EQ(
            !description.empty() && std::find(toasts.begin(), toasts.end(), description) != toasts.end(),
            c.toasted);
        EXPECT_EQ(user->getBalanceFree(), c.free);
        EXPECT_EQ(user->getBalanceGold(), c.gold);
        EXPECT_EQ(user->getVipLevel(), c.vipLevel);
        EXPECT_EQ(user->getVipExp(), c.vipExp);
        // The difference is unsigned, so a notice that vanished during the push would wrap to a
        // huge number and fail as well.
        EXPECT_EQ(vipNotices() - noticesBefore, c.notices);
        if (window) {
            // The global is cleared before the window leaves the overlay, so it does not point to
            // a removed window when the next case runs.
            miniGameTaiXiu = nullptr;
            window->removeFromParent();
        }
    }
}

// A refusal has to cancel the timer of the wait too. Closing the box alone would let the timer
// bring up its own message later, over a top-up already reported as failed.
TEST_F(HubTopUpTest, ARefusedTopUpIsNotFollowedByTheWaitsOwnEnd) {
    top->showProcessCharge();
    reply(275, {{4, "lan_pham"}, {54, "\x01"}});
    EXPECT_EQ(top->getErrorCode(), 22);
    top->dialogHidden(-1);
    // One second past the full wait, a timer still running would have shown its box.
    rig.advance(TopLayer::kChargeSeconds + 1);
    EXPECT_FALSE(box()->isVisible()) << message();
    // The next top-up waits again, and its own end still comes when no push does.
    top->showProcessCharge();
    EXPECT_TRUE(top->getIsCharging());
    rig.advance(TopLayer::kChargeSeconds + 1);
    // The second wait runs its whole length without a push and ends with its own code, which shows
    // that the earlier refusal cancelled one wait and not the mechanism.
    EXPECT_EQ(top->getErrorCode(), TopLayer::kChargeDoneCode);
}

TEST_F(HubTopUpTest, TheBalancePushRefreshesTheScreenShown) {
    hub->replaceScene(kSceneShorecha, 0, "");
    auto* screen = current<ShorechaScene>();
    screen->clearCalls();
    reply(275, {{4, "lan_pham"}, {80, be32(90000)}});
    // Only gold was pushed, yet the screen gets both balances, the free one as the stored 1500.
    EXPECT_EQ(screen->calls(), (Lines{"setMoney(1,1500)", "setMoney(2,90000)"}));
    hub->replaceScene(kSceneMain, 0, "");
    auto* main = current<MainScene>();
    main->clearCalls();
    reply(275, {{4, "lan_pham"}, {18, be32(10)}});
    // The main screen gets a single call without figures, in contrast to the two calls with
    // amounts on the top-up screen.
    EXPECT_EQ(main->calls(), Lines{"reloadMoney()"});
}
