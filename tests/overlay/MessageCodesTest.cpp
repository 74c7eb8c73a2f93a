// Client message codes and server error codes in the message box: every row's text, buttons and
// their callbacks, the back key and the side effects; the fallbacks; the blocking rule.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/TestRig.h"
#include "kit/TextFormat.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxSetting.h"
#include "overlay/MessageCodes.h"
#include "overlay/support/OverlayFixture.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/TaiXiuMini.h"

using overlay_test::OverlayFixture;
using Labels = std::vector<std::string>;

namespace {

// The caller's text in the table tests. A row with a key must not show it, a row without one must,
// which tells the two sources apart.
constexpr const char* kCaller = "caller words";
// Texts are compared by key in these tests, because the fixture's strings show a key as its own
// text. The three places are the button slots, empty where there is no button.
const Labels kOk{"txt_dialog_ok", "", ""};
const Labels kOkCancel{"txt_dialog_ok", "txt_dialog_cancel", ""};

// One code as the player sees it. key null: the caller's text is the message.
struct Expected {
    int from;
    int to;
    const char* key;
    // Adds the cancel button in slot 2, which runs the callback "two". Without it the box has just
    // OK in slot 1.
    bool cancel;
    // The callback the back key runs: "one", "two", or "" for none.
    const char* back;
    // True where showing the code also hides the settings box. The box is hidden where it stands
    // and not moved away.
    bool hidesSettings;
};

// Client codes with a row of their own, but for 1, 34, 144 and 610 (tested below).
const Expected kClient[] = {
    {2, 2, "txt_login_user_not_length", false, "one", false},
    {3, 3, "txt_login_password_not_length", false, "one", false},
    {4, 4, "txt_login_password_not_null", false, "one", false},
    {5, 6, "txt_login_password_not_same", false, "one", false},
    {7, 7, "txt_login_forget_success", false, "one", false},
    {8, 8, "txt_login_insert_phone_not_length", false, "one", false},
    {9, 9, "txt_logout_messenger", true, "two", false},
    {10, 10, "txt_login_user_over_length", false, "one", false},
    {11, 11, "txt_login_password_over_length", false, "one", false},
    {12, 12, "txt_buy_item_success", false, "one", false},
    {13, 13, "txt_changepass_wrong_confirm", false, "one", true},
    {14, 14, "txt_changepass_not_lenght", false, "one", true},
    {15, 15, "txt_changepass_over_lenght", false, "one", true},
    {16, 16, "txt_change_name_invalid", false, "one", false},
    {17, 17, "txt_change_username_not_lenght", false, "one", false},
    {18, 18, "txt_change_username_over_lenght", false, "one", false},
    {19, 19, "txt_change_phone_invalid", false, "one", false},
    {20, 20, "txt_change_email_invalid", false, "one", false},
    {21, 21, "txt_left_table_messenger", true, "two", false},
    {22, 22, "txt_change_birthday_invalid", false, "one", false},
    {23, 23, "txt_register_username_invalid", false, "one", false},
    {24, 24, "txt_changepass_new_same_old", false, "one", true},
    {25, 25, "txt_changepass_success", false, "one", true},
    {32, 32, "txt_lieng_confirm_ignore", true, "two", false},
    {33, 33, "txt_lieng_confirm_incrase_all", true, "two", false},
    {35, 35, "txt_gaming_break_turn_confirm", true, "two", false},
    {36, 36, "txt_charge_notify_rechac_success", false, "one", false},
    {38, 38, "txt_name_invalid", false, "one", false},
    {39, 39, "txt_title_invalid", false, "one", false},
    {40, 40, "txt_friend_search_user_not_null", false, "one", false},
    {41, 41, nullptr, true, "two", false},
    {48, 48, "txt_exchange_success", false, "one", false},
    {49, 49, "txt_exchange_not_enought_chip", true, "two", false},
    {50, 50, "txt_invite_facebook_not_login", false, "one", false},
    {51, 51, nullptr, true, "two", false},
    {52, 57, nullptr, false, "one", false},
    {64, 64, "txt_mb_sort_uncomplete", true, "one", false},
    {65, 65, "txt_boxreport_report_success", false, "one", false},
    {66, 66, "txt_register_password_easy", false, "one", true},
    {67, 67, "txt_register_password_invalid", false, "one", true},
    {68, 68, "txt_exchange_not_enought_coin", false, "one", false},
    {69, 69, nullptr, false, "one", false},
    {70, 70, "txt_setting_disable", false, "one", false},
    {72, 73, nullptr, false, "one", false},
    {80, 80, "txt_use_avatar_success", false, "one", false},
    {81, 81, "txt_feature_not_support", false, "one", false},
    {82, 82, "txt_insert_PIN_lenght_invalid", false, "one", false},
    {83, 83, "txt_insert_PIN_not_same_pass", false, "one", false},
    {84, 84, "txt_insert_PIN_invalid", false, "one", false},
    {85, 85, "txt_insert_PIN_easy", false, "one", false},
    {86, 86, "txt_insert_PIN_not_upper_first_letter", false, "one", false},
    {87, 87, "txt_register_password_upper_first", false, "one", false},
    {88, 88, "txt_register_password_number_first", false, "one", false},
    {89, 89, "txt_baosam_confirm", true, "one", false},
    {92, 92, "txt_exchange_not_enought_chip", true, "one", false},
    // The back key cancels the bet of the whole balance.
    {96, 96, "txt_minigame_taixiu_betall_confirm", true, "two", false},
    {97, 97, "txt_err_tranfer_tranmyself", false, "one", false},
    {98, 98, "txt_err_tranfer_not_enought_balance", false, "one", false},
    {99, 99, "txt_err_tranfer_not_enought_min_tranfer_balance", false, "one", false},
    {102, 102, "txt_err_captcha_notnull", false, "one", false},
    {103, 103, "txt_err_captcha_invalid", false, "one", false},
    {104, 104, "txt_box_bets_money_invalid", false, "one", false},
    {105, 105, "txt_err_tranfer_balance_devideby1k", false, "one", false},
    {108, 108, "ERR_XOSO_MONEY_INVALID", false, "one", false},
    {129, 129, "notice_insert_bet_xoso", false, "one", false},
    {130, 130, "ERR_XOSO_MONEY_INVALID_XIEN", false, "one", false},
    {145, 145, "txt_kick_not_action_in_long_time", false, "one", false},
    {150, 150, "txt_server_unreachable", false, "one", false},
    {257, 257, "txt_close_app_confirm", true, "one", false},
    {258, 258, "txt_call_hotline_confirm", true, "one", false},
};
// Kept out of both loops of EveryClientRow. 34 formats the caller's text, 610 depends on the room
// level, and 1 and 144 close other windows, so one plain row cannot describe them.
const std::set<int> kClientSpecial{1, 34, 144, 610};

// Server codes but 10, 17 and 23 (tested below).
const Expected kServer[] = {
    {0, 0, "txt_register_success", false, "one", false},
    {1, 1, "txt_login_user_not_length", false, "one", false},
    {2, 2, "txt_login_password_not_length", false, "one", false},
    {3, 3, "txt_register_failed", false, "one", false},
    {4, 4, "txt_login_need_update", false, "one", false},
    {5, 5, "txt_login_have_update", true, "two", false},
    {6, 6, "txt_login_account_invalid", false, "one", false},
    {7, 7, "txt_login_forget_user_not_exit", false, "one", false},
    {8, 8, "txt_login_forget_phone_not_exit", false, "one", false},
    {9, 9, "txt_loadroom_not_enought_vip_point", false, "one", false},
    {11, 11, "txt_shop_item_invalid", false, "one", false},
    {12, 12, "txt_shop_item_not_enought_money", false, "one", false},
    {13, 14, "txt_loadroom_gameid_not_exist", false, "one", false},
    {15, 15, "txt_loadtable_roomid_not_exist", false, "one", false},
    {16, 16, "txt_jointable_tableid_not_exist", false, "one", false},
    {18, 18, "txt_jointable_full", false, "one", false},
    {19, 19, "txt_jointable_already_in_another_table", false, "one", false},
    {20, 20, "txt_passwords_wrong", false, "one", false},
    {21, 21, "txt_content_invalid", false, "one", false},
    {22, 22, "txt_charge_notify_card_invalid", false, "one", false},
    {24, 24, "txt_quickplay_notfound_tablevalid", false, "one", false},
    {25, 25, "txt_lucky_already_use_luckyroll_today", false, "one", false},
    {26, 26, "txt_lucky_not_enought_money", false, "one", false},
    {27, 27, "txt_friend_user_not_exists", false, "one", false},
    {28, 28, "txt_friend_already_friend", false, "one", false},
    {29, 29, "txt_friend_already_request", false, "one", false},
    {30, 30, nullptr, false, "one", false},
    {31, 31, "txt_friend_not_add_friend_fa", false, "one", false},
    {32, 32, nullptr, false, "one", false},
    {33, 33, "txt_login_account_banned", false, "one", false},
    {34, 34, "txt_fullname_changed", false, "one", false},
    {35, 35, "txt_fullname_exist", false, "", false},
    {36, 36, "txt_reward_item_invalid", false, "one", false},
    {37, 37, "txt_reward_item_out_of_stock", false, "one", false},
    {38, 38, "txt_reward_item_not_enought_balance", false, "one", false},
    {39, 41, nullptr, false, "one", false},
    {42, 42, "txt_box_reward_not_enought_vip_level", false, "one", false},
    {43, 44, nullptr, false, "one", false},
    {45, 45, "txt_gift_code_invalid", false, "one", false},
    {46, 46, "txt_invite_facebook_locked", false, "one", false},
    {47, 57, nullptr, false, "one", false},
    {58, 58, "txt_exchange_exchange_not_enought_balance", false, "one", false},
    {59, 59, "txt_exchange_exchange_item_not_exists", false, "one", false},
    {60, 60, "txt_exchange_exchange_over_limit", false, "one", false},
    {61, 61, "txt_exchange_exchange_over_limit_all", false, "one", false},
    {62, 62, "txt_event_blackmarket_invalid_time", false, "one", false},
    {63, 63, "txt_event_blackmarket_exchange_server_over_rub", false, "one", false},
    {64, 64, "txt_event_checkpoint_invalid_time", false, "one", false},
    {65, 65, "txt_event_checkpoint_already_active", false, "one", false},
    {66, 66, "txt_event_blackmarket_exchange_over_time_per_day", false, "one", false},
    {67, 67, "txt_exchange_not_enought_coin", false, "one", false},
    {68, 69, "txt_already_connect", false, "one", false},
    {70, 70, "txt_friend_user_not_exists", false, "one", false},
    {71, 71, "txt_event_blackmarket_not_enought_vip", false, "one", false},
    {72, 72, nullptr, false, "one", false},
    {73, 73, "txt_friend_user_not_exists", false, "one", false},
    {74, 74, nullptr, false, "one", false},
    {75, 75, "txt_sharelinkinstall_fa", false, "one", false},
    {76, 89, nullptr, false, "one", false},
    {90, 90, "txt_package_id_invalid", false, "one", false},
    {91, 91, "txt_not_enought_balance_to_exchange", false, "one", false},
    {92, 99, nullptr, false, "one", false},
    {100, 100, "txt_err_tranfer_acc_not_exists", false, "one", false},
    {101, 101, "txt_err_tranfer_invalid_PIN", false, "one", false},
    {102, 106, nullptr, false, "one", false},
    {107, 107, "txt_box_bets_not_enought_balance", false, "one", false},
    {108, 108, "ERR_XOSO_MONEY_INVALID", false, "one", false},
    {109, 109, "ERR_XOSO_OUT_OF_SERVICE", false, "one", false},
    {110, 110, nullptr, false, "one", false},
    {111, 111, "ERR_XOSO_CLOSED", false, "one", false},
    // Beyond the table every code is the caller's text; 128 keeps the back key from acting.
    {112, 127, nullptr, false, "one", false},
    {128, 128, nullptr, false, "", false},
    {129, 700, nullptr, false, "one", false},
    {-3, -1, nullptr, false, "one", false},
};

// Raises codes through client() and server(), reads the message box, then works it with its
// buttons and the back key. The callbacks log their names in the journal, which shows which one
// ran and in what order. The box holds on to a code until it is closed, so the tests have to close
// it before they raise the same number again.
class MessageCodesTest : public OverlayFixture {
public:
    void SetUp() override {
        OverlayFixture::SetUp();
        // Kept for checkRow(), which watches whether a code hides the settings box.
        settings = top->getBoxSetting();
    }
    // Passes two callbacks, "one" for OK and "two" for cancel, where the code's row has that
    // button.
    void client(int code, const std::string& text = kCaller) {
        top->notificationInClient(code, text, logs("one"), logs("two"));
    }
    // Passes a third callback as well. The invitation, code 23, uses it, and for its middle
    // button, not its last.
    void server(int code, const std::string& text = kCaller) {
        top->notificationFromServer(code, text, logs("one"), logs("two"), logs("three"));
    }
    void close() { top->dialogHidden(-1); }
    // The last resort for a code without a text: the number follows the key's text, minus sign
    // included, as in "txt_error_code: -3".
    std::string errorText(int code) { return "txt_error_code: " + std::to_string(code); }

    // Shows the code with `show`, then checks the text, each button's callback and the back key.
    void checkRow(const Expected& e, int code, const std::function<void()>& show, const char* caller) {
        SCOPED_TRACE(code);
        journal.clear();
        // Comes first for two reasons. Server codes 35 and 128 leave the box open after the back
        // key, and closing with -1 also closes the settings box, which has to be open for this
        // check.
        close();
        settings->setVisible(true);
        // Read after close(), because closing the settings box moves it above the screen.
        const engine::Vec2 settingsAt = settings->getPosition();
        show();
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(top->getErrorCode(), code);
        // A row without a key expects `caller`: the caller's own words, or the error-code text
        // when the codes without a row are checked.
        EXPECT_EQ(message(), e.key ? e.key : caller);
        EXPECT_EQ(buttons(), e.cancel ? kOkCancel : kOk);
        EXPECT_EQ(settings->isVisible(), !e.hidesSettings);
        EXPECT_EQ(settings->getPosition(), settingsAt);
        press(1);
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(top->getErrorCode(), -1);
        if (e.cancel) {
            // Raising the same code again works because the press has closed the box. While it was
            // open, the repeat would be ignored.
            show();
            press(2);
        }
        show();
        // The key counts as used even where it does nothing, so the scene below does not act on
        // it.
        EXPECT_TRUE(top->onKeyBack());
        std::vector<std::string> expected{"one"};
        if (e.cancel)
            expected.push_back("two");
        // An empty name stands for no callback, so nothing is added for the back key.
        if (*e.back)
            expected.push_back(e.back);
        EXPECT_EQ(journal, expected);
        // The box stays open exactly where the back key has no callback, as with server codes 35
        // and 128.
        EXPECT_EQ(boxShown(), !*e.back);
    }

    BoxSetting* settings = nullptr;
};

}  // namespace

TEST_F(MessageCodesTest, EveryClientRow) {
    std::set<int> covered;
    for (const Expected& e : kClient) {
        for (int code = e.from; code <= e.to; ++code) {
            checkRow(
                e, code, [&] { client(code); }, kCaller);
            // Remembered so that the loop below tests the codes no row claims, without a second
            // list to keep in step with the table.
            covered.insert(code);
        }
    }
    // Every other code but the special ones shows the error-code text with only OK; the caller's
    // text plays no part.
    const Expected none{0, 0, nullptr, false, "one", false};
    // Runs from below zero to well past the last row, 258, and so also meets gaps between rows,
    // such as 26 to 31.
    for (int code = -3; code <= 700; ++code) {
        if (covered.count(code) || kClientSpecial.count(code))
            continue;
        // The string made by errorText() lives until this whole call has finished, so the pointer
        // taken from it stays good inside checkRow().
        checkRow(
            none, code, [&] { client(code); }, errorText(code).c_str());
    }
}

// No second loop is needed here: together with 10, 17 and 23 the rows cover -3 to 700 without a
// gap. A server code without a text of its own shows the caller's words, where a client code
// without a row shows the error-code text.
TEST_F(MessageCodesTest, EveryServerRow) {
    for (const Expected& e : kServer) {
        for (int code = e.from; code <= e.to; ++code)
            checkRow(
                e, code, [&] { server(code); }, kCaller);
    }
}

TEST_F(MessageCodesTest, EmptyTextsFallBackToTheErrorCodeText) {
    // Makes the text behind the key empty, for client code 7 and for server code 6. The two tables
    // then differ: the client code goes straight to the error-code text although the caller passed
    // words, while the server code tries the caller's words first.
    overlay_test::blankKey(rig, "txt_login_forget_success");
    overlay_test::blankKey(rig, "txt_login_account_invalid");
    const struct {
        const char* name;
        std::function<void(MessageCodesTest&)> show;
        std::string message;
    } cases[] = {
        {"client key lacking", [](MessageCodesTest& t) { t.client(7); }, "txt_error_code: 7"},
        {"client caller code, empty text", [](MessageCodesTest& t) { t.client(69, ""); },
         "txt_error_code: 69"},
        {"client code without row", [](MessageCodesTest& t) { t.client(611); }, "txt_error_code: 611"},
        {"client negative code", [](MessageCodesTest& t) { t.client(-3); }, "txt_error_code: -3"},
        {"server key lacking: caller text", [](MessageCodesTest& t) { t.server(6); }, kCaller},
        {"server key lacking, no text", [](MessageCodesTest& t) { t.server(6, ""); }, "txt_error_code: 6"},
        {"server pop-up, empty text", [](MessageCodesTest& t) { t.server(82, ""); }, "txt_error_code: 82"},
        // A real -1 is a code like any other beyond the table, not "no message".
        {"server code -1", [](MessageCodesTest& t) { t.server(-1, ""); }, "txt_error_code: -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Server code 6 comes up twice in a row; without closing, the second would be ignored and
        // the first message read again.
        close();
        c.show(*this);
        EXPECT_EQ(message(), c.message);
    }
}

TEST_F(MessageCodesTest, ACodeOnScreenBlocksTheSameNumberFromEitherTableButClient72) {
    client(5);
    // Ignored as a whole: its callback "later" neither replaces the first one nor waits for its
    // turn, so the press logs "one" alone.
    top->notificationInClient(5, "", logs("later"), nullptr);
    press(1);
    EXPECT_EQ(journal, std::vector<std::string>{"one"});

    // A server code on screen blocks the client code of the same number, and the reverse.
    server(13);
    // The two tables give 13 different texts, so the message shows which of the calls won.
    client(13);
    EXPECT_EQ(message(), "txt_loadroom_gameid_not_exist");
    server(13, "again");
    EXPECT_EQ(message(), "txt_loadroom_gameid_not_exist");
    // Needed before trying the reverse order, since the server's 13 would go on blocking the
    // client's.
    close();
    client(13);
    server(13);
    EXPECT_EQ(message(), "txt_changepass_wrong_confirm");

    // 72 rebinds the box to the second caller's text and callbacks.
    journal.clear();
    // 72 is the exception to the blocking rule. The second call has to bring both its text and its
    // callback; a new text with the old callback would log "first".
    top->notificationInClient(72, "first", logs("first"), nullptr);
    top->notificationInClient(72, "second", logs("second"), nullptr);
    EXPECT_EQ(message(), "second");
    press(1);
    EXPECT_EQ(journal, std::vector<std::string>{"second"});

    // Another code replaces the message at once and drops the first message's callbacks.
    journal.clear();
    client(9);
    // Raised over code 9 without closing it, as a different number is not blocked. OK must then
    // run the callback given with 21 and not the "one" given with 9.
    top->notificationInClient(21, "", logs("newer"), nullptr);
    press(1);
    EXPECT_EQ(journal, std::vector<std::string>{"newer"});

    // A real code -1 on screen blocks a second -1, though getErrorCode() reads -1 either way.
    server(-1, "first");
    EXPECT_EQ(top->getErrorCode(), -1);
    server(-1, "second");
    EXPECT_EQ(message(), "first");
}

// The order matters: if the box closed after the callback, it would take the new message 12 down
// with it, and the code would read -1.
TEST_F(MessageCodesTest, AButtonCallbackRunsAfterTheBoxClosedSoItCanRaiseAnother) {
    top->notificationInClient(
        9, "", [this] { client(12); }, nullptr);
    press(1);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(top->getErrorCode(), 12);
    EXPECT_EQ(message(), "txt_buy_item_success");
}

TEST_F(MessageCodesTest, Code34FormatsTheCallerTextAsAnArgumentOnly) {
    // The percent sign belongs to the caller's text and has to come out unchanged. The key's text
    // is the format, and this text is just its argument.
    client(34, "50% of 20.000");
    EXPECT_EQ(message(), "txt_left_table_gaming_messenger 50% of 20.000");
    EXPECT_EQ(buttons(), kOkCancel);
    close();
    // Used as a format, this text would read arguments nobody passed, and %n would write through
    // one. As an argument it is shown letter for letter.
    client(34, "%s%n%d");
    EXPECT_EQ(message(), "txt_left_table_gaming_messenger %s%n%d");
    // The back key acts as cancel here, so leaving a running table takes a press on OK.
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_EQ(journal, std::vector<std::string>{"two"});
}

TEST_F(MessageCodesTest, TheBalanceRowsFollowTheMoneyKindOfTheRoomLevel) {
    struct Case {
        const char* name;
        // Level 1 selects the gold texts, 0 and 2 the xu ones, for the message and the first
        // button alike.
        int roomLevel;
        // The server rows take the amount from the digits at the start of the text and group it
        // with dots. "1234567 xu" gives 1.234.567, "x50" has no leading digits and gives 0, and
        // 99999999999 is held at 4.294.967.295.
        std::function<void(MessageCodesTest&)> show;
        std::string message;
        Labels buttons;
    };
    const Case cases[] = {
        {"client 610 gold",
         1,
         [](MessageCodesTest& t) { t.client(610); },
         "txt_kick_not_enought_money_gold",
         {"txt_join_not_enought_gold", "", "txt_login_register_cancel"}},
        {"client 610 xu",
         2,
         [](MessageCodesTest& t) { t.client(610); },
         "txt_kick_not_enought_money_xu",
         {"txt_join_not_enought_xu", "", "txt_login_register_cancel"}},
        {"server 10 gold",
         1,
         [](MessageCodesTest& t) { t.server(10, "50000"); },
         "txt_jointable_not_enough_balance_gold 50.000",
         {"txt_join_not_enought_gold", "", "txt_login_register_cancel"}},
        {"server 17 xu",
         0,
         [](MessageCodesTest& t) { t.server(17, "1234567 xu"); },
         "txt_jointable_not_enough_balance_xu 1.234.567",
         {"txt_join_not_enought_xu", "", "txt_login_register_cancel"}},
        {"server 10, no leading digits",
         1,
         [](MessageCodesTest& t) { t.server(10, "x50"); },
         "txt_jointable_not_enough_balance_gold 0",
         {"txt_join_not_enought_gold", "", "txt_login_register_cancel"}},
        // An amount beyond 32 bits holds at the largest one instead of wrapping.
        {"server 10, huge amount",
         1,
         [](MessageCodesTest& t) { t.server(10, "99999999999"); },
         "txt_jointable_not_enough_balance_gold 4.294.967.295",
         {"txt_join_not_enought_gold", "", "txt_login_register_cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        close();
        // Set before the message is raised, because the level picks its wording.
        UserInfo::getInstance()->setRoomLevel(c.roomLevel);
        c.show(*this);
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(buttons(), c.buttons);
        // Cancel sits in slot 3 here and slot 2 is empty, yet it runs the second callback, "two".
        press(3);
        EXPECT_EQ(journal, std::vector<std::string>{"two"});
        c.show(*this);
        press(1);
        // The journal is not cleared between the two presses, so it holds the cancel first and
        // then the OK.
        EXPECT_EQ(journal, (std::vector<std::string>{"two", "one"}));
    }
}

// The slots and the callbacks do not run in parallel: button 1 runs "one", button 2, the cancel,
// runs "three", and button 3, which stops further invitations, runs "two". The back key acts as
// the cancel and logs "three". A caller who passes callbacks in button order would swap the last
// two.
TEST_F(MessageCodesTest, Server23IsAnInvitationWithThreeButtons) {
    server(23, "Ann invites you");
    EXPECT_EQ(message(), "Ann invites you");
    EXPECT_EQ(buttons(), (Labels{"txt_invite_join_room", "txt_dialog_cancel", "txt_invite_not_show"}));
    press(2);
    server(23, "Ann invites you");
    press(3);
    server(23, "Ann invites you");
    press(1);
    server(23, "Ann invites you");
    EXPECT_TRUE(top->onKeyBack());
    EXPECT_EQ(journal, (std::vector<std::string>{"three", "two", "one", "three"}));
}

TEST_F(MessageCodesTest, LostConnectionAndOtherSignInCloseTheMiniGames) {
    TaiXiuMini* window = TaiXiuMini::create();
    top->addChild(window, 15);
    // Put in the global pointer because the message call is not given the window it has to close.
    miniGameTaiXiu = window;
    BoxRechacIngame* topUp = top->getBoxRechacInGame();
    // Both codes run through the same steps. The windows are opened again for each, since code 1
    // has already closed the mini-game and its icon.
    for (int code : {1, 144}) {
        SCOPED_TRACE(code);
        close();
        window->setVisible(true);
        top->showRechacInGame();
        top->getMiniHomeIcon()->setVisible(true);
        // Joined beforehand, so that the icon's picture below is checked after a game was entered
        // and not on an untouched icon.
        top->getMiniHomeIcon()->joinGameSuccess(MINI_TAI_XIU);
        // A typed serial number shows whether the fields were cleared: a lost connection keeps it
        // for the player, another sign-in empties it.
        topUp->getSerialField()->setText("SER12345");
        client(code);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(top->getMiniHomeIcon()->isVisible());
        EXPECT_EQ(top->getMiniHomeIcon()->getGameIcons()[0]->getimageNameNow(), "icon_mini_1_0.png");
        EXPECT_EQ(message(), code == 1 ? "txt_cannot_connect" : "txt_kick_because_was_login_by_another_user");
        EXPECT_EQ(buttons(), kOk);
        // Only another sign-in takes the top-up box down with its fields.
        EXPECT_EQ(topUp->isVisible(), code == 1);
        EXPECT_EQ(topUp->getSerialField()->getText(), code == 1 ? "SER12345" : "");
        if (code == 144) {
            EXPECT_EQ(topUp->getPosition(), engine::Vec2(800, 0));
        }
    }
}

TEST_F(MessageCodesTest, TheTablesAreAscendingWithoutOverlapsSoLookUpsFindEveryRow) {
    // Both tables go through the same check, as (rows, count) pairs, because plain pointers do not
    // carry their length.
    for (const auto& [rows, count] : {std::pair{messagecodes::kClientRows, messagecodes::kClientRowCount},
                                      std::pair{messagecodes::kServerRows, messagecodes::kServerRowCount}}) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(rows[i].from);
            // Equality is allowed here, since a row for a single code has the same number at both
            // ends.
            EXPECT_LE(rows[i].from, rows[i].to);
            if (i > 0) {
                // Strictly less, as both ends belong to a row: 5 to 6 followed by 6 to 7 would
                // claim code 6 twice.
                EXPECT_LT(rows[i - 1].to, rows[i].from);
            }
        }
    }
}

// The shipped texts the code tables use as formats hold exactly the one text placeholder their
// callers fill.
TEST(MessageCodeFormats, EachShippedFormatTakesOneText) {
    // This test stands outside the fixture, so it needs a rig of its own.
    engine::TestRig rig;
    // The shipped texts have to be loaded: with keys standing in for texts, as above, there would
    // be no placeholder to look at.
    WXmlReader::getInstance()->preload("strings.xml");
    // The first key is the format of client code 34, the other two are those of server codes 10
    // and 17.
    for (const char* key : {"txt_left_table_gaming_messenger", "txt_jointable_not_enough_balance_gold",
                            "txt_jointable_not_enough_balance_xu"}) {
        SCOPED_TRACE(key);
        // Comparing the whole list refuses a text with no placeholder, with a second one, or with
        // one of another kind. The balance formats take text and not a number because the amount
        // arrives already dotted, as in "50.000".
        EXPECT_EQ(TextFormat::placeholders(WXmlReader::getInstance()->getNodeTextByTagName(key)),
                  std::vector<TextFormat::Wants>{TextFormat::Wants::Text});
    }
}
