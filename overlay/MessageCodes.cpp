// The two code tables.
#include "overlay/MessageCodes.h"

#include <algorithm>
#include <iterator>

namespace messagecodes {
namespace {

// Turns a message code into the row that says which text, buttons, back-key action and side effect
// belong to it. Two constant tables hold the rows, one for client codes and one for server codes,
// and each has its own lookup function over a shared binary search. The search relies on the order
// of the rows, so a new row must go in its numeric place and not at the end. Nothing here changes
// at run time, and a code that no row covers yields null, which callers must handle. The short
// names below keep each row on one line.
constexpr Buttons Ok = Buttons::Ok;
constexpr Buttons OkCancel = Buttons::OkCancel;
constexpr Buttons SpecialButtons = Buttons::Special;
// One and Two pick which button the back key stands for. Beside OkCancel, Two makes the back key
// cancel, while One makes it confirm, as in client rows 64, 89, 92, 257 and 258. Beside Ok there
// is no second button, so those rows use One or Nothing.
constexpr BackKey One = BackKey::ButtonOne;
constexpr BackKey Two = BackKey::ButtonTwo;
// For messages the back key must leave alone: server rows 35 and 128 use it.
constexpr BackKey Nothing = BackKey::Nothing;
constexpr Effect None = Effect::None;
// Used by the client rows about password changes and password strength (13 to 15, 24, 25, 66 and
// 67); no server row has it.
constexpr Effect HideSettings = Effect::HideSettings;
// Separate from SpecialButtons: client rows 1, 34 and 144 have this effect with ordinary buttons,
// while client 610 and server 10, 17 and 23 have both.
constexpr Effect Special = Effect::Special;
// The message is the caller's text.
constexpr const char* Caller = nullptr;

// Binary search over count rows, which must ascend without overlapping ranges. The result points
// into the table itself, so it stays valid for the whole run and must not be freed.
const Row* find(const Row* rows, size_t count, int code) {
    const Row* end = rows + count;
    // Finds the first row whose upper end is not below the code. Comparing with the upper end is
    // what makes ranges work: for client code 55, row 51 is skipped because 51 < 55, and row 52 to
    // 57 is the first that stops the search. Comparing with the lower end would step past that row
    // to 64.
    const Row* row = std::lower_bound(rows, end, code, [](const Row& r, int c) { return r.to < c; });
    // The row found may start above the code when the code lies in a gap. Client code 26 lands on
    // row 32, and 32 <= 26 fails, so the result is null. A code above the last row, such as client
    // 611, gives end, which must be tested first because it may not be dereferenced.
    return row != end && row->from <= code ? row : nullptr;
}

}  // namespace

// Each row reads: first code, last code, text key, buttons, back key, effect. Keep the rows
// ascending, since one out of place can make the search miss its neighbours too. Gaps are allowed,
// as between 25 and 32. Two codes may share a key and still behave differently: 49 and 92 show the
// same text, but the back key presses button two for 49 and button one for 92. The header's extern
// declaration gives this const array external linkage; without it the array would be private to
// this source.
const Row kClientRows[] = {
    {1, 1, "txt_cannot_connect", Ok, One, Special},
    {2, 2, "txt_login_user_not_length", Ok, One, None},
    {3, 3, "txt_login_password_not_length", Ok, One, None},
    {4, 4, "txt_login_password_not_null", Ok, One, None},
    {5, 5, "txt_login_password_not_same", Ok, One, None},
    {6, 6, "txt_login_password_not_same", Ok, One, None},
    {7, 7, "txt_login_forget_success", Ok, One, None},
    {8, 8, "txt_login_insert_phone_not_length", Ok, One, None},
    {9, 9, "txt_logout_messenger", OkCancel, Two, None},
    {10, 10, "txt_login_user_over_length", Ok, One, None},
    {11, 11, "txt_login_password_over_length", Ok, One, None},
    {12, 12, "txt_buy_item_success", Ok, One, None},
    {13, 13, "txt_changepass_wrong_confirm", Ok, One, HideSettings},
    {14, 14, "txt_changepass_not_lenght", Ok, One, HideSettings},
    {15, 15, "txt_changepass_over_lenght", Ok, One, HideSettings},
    {16, 16, "txt_change_name_invalid", Ok, One, None},
    {17, 17, "txt_change_username_not_lenght", Ok, One, None},
    {18, 18, "txt_change_username_over_lenght", Ok, One, None},
    {19, 19, "txt_change_phone_invalid", Ok, One, None},
    {20, 20, "txt_change_email_invalid", Ok, One, None},
    {21, 21, "txt_left_table_messenger", OkCancel, Two, None},
    {22, 22, "txt_change_birthday_invalid", Ok, One, None},
    {23, 23, "txt_register_username_invalid", Ok, One, None},
    {24, 24, "txt_changepass_new_same_old", Ok, One, HideSettings},
    {25, 25, "txt_changepass_success", Ok, One, HideSettings},
    {32, 32, "txt_lieng_confirm_ignore", OkCancel, Two, None},
    {33, 33, "txt_lieng_confirm_incrase_all", OkCancel, Two, None},
    // The key's text is a format for the caller's text.
    {34, 34, "txt_left_table_gaming_messenger", OkCancel, Two, Special},
    {35, 35, "txt_gaming_break_turn_confirm", OkCancel, Two, None},
    {36, 36, "txt_charge_notify_rechac_success", Ok, One, None},
    {38, 38, "txt_name_invalid", Ok, One, None},
    {39, 39, "txt_title_invalid", Ok, One, None},
    {40, 40, "txt_friend_search_user_not_null", Ok, One, None},
    {41, 41, Caller, OkCancel, Two, None},
    {48, 48, "txt_exchange_success", Ok, One, None},
    {49, 49, "txt_exchange_not_enought_chip", OkCancel, Two, None},
    {50, 50, "txt_invite_facebook_not_login", Ok, One, None},
    {51, 51, Caller, OkCancel, Two, None},
    {52, 57, Caller, Ok, One, None},
    {64, 64, "txt_mb_sort_uncomplete", OkCancel, One, None},
    {65, 65, "txt_boxreport_report_success", Ok, One, None},
    {66, 66, "txt_register_password_easy", Ok, One, HideSettings},
    {67, 67, "txt_register_password_invalid", Ok, One, HideSettings},
    {68, 68, "txt_exchange_not_enought_coin", Ok, One, None},
    {69, 69, Caller, Ok, One, None},
    {70, 70, "txt_setting_disable", Ok, One, None},
    {72, 72, Caller, Ok, One, None},
    {73, 73, Caller, Ok, One, None},
    {80, 80, "txt_use_avatar_success", Ok, One, None},
    {81, 81, "txt_feature_not_support", Ok, One, None},
    {82, 82, "txt_insert_PIN_lenght_invalid", Ok, One, None},
    {83, 83, "txt_insert_PIN_not_same_pass", Ok, One, None},
    {84, 84, "txt_insert_PIN_invalid", Ok, One, None},
    {85, 85, "txt_insert_PIN_easy", Ok, One, None},
    {86, 86, "txt_insert_PIN_not_upper_first_letter", Ok, One, None},
    {87, 87, "txt_register_password_upper_first", Ok, One, None},
    {88, 88, "txt_register_password_number_first", Ok, One, None},
    {89, 89, "txt_baosam_confirm", OkCancel, One, None},
    {92, 92, "txt_exchange_not_enought_chip", OkCancel, One, None},
    // The back key must never stake the whole balance: it cancels.
    {96, 96, "txt_minigame_taixiu_betall_confirm", OkCancel, Two, None},
    {97, 97, "txt_err_tranfer_tranmyself", Ok, One, None},
    {98, 98, "txt_err_tranfer_not_enought_balance", Ok, One, None},
    {99, 99, "txt_err_tranfer_not_enought_min_tranfer_balance", Ok, One, None},
    {102, 102, "txt_err_captcha_notnull", Ok, One, None},
    {103, 103, "txt_err_captcha_invalid", Ok, One, None},
    {104, 104, "txt_box_bets_money_invalid", Ok, One, None},
    {105, 105, "txt_err_tranfer_balance_devideby1k", Ok, One, None},
    {108, 108, "ERR_XOSO_MONEY_INVALID", Ok, One, None},
    {129, 129, "notice_insert_bet_xoso", Ok, One, None},
    {130, 130, "ERR_XOSO_MONEY_INVALID_XIEN", Ok, One, None},
    {144, 144, "txt_kick_because_was_login_by_another_user", Ok, One, Special},
    {145, 145, "txt_kick_not_action_in_long_time", Ok, One, None},
    // A connection that could not be made at all (the lost-connection text is code 1's).
    {150, 150, "txt_server_unreachable", Ok, One, None},
    {257, 257, "txt_close_app_confirm", OkCancel, One, None},
    {258, 258, "txt_call_hotline_confirm", OkCancel, One, None},
    // The keys follow the money kind of the room level.
    {610, 610, Caller, SpecialButtons, One, Special},
};
// The header declares the array without a bound, so its length can be taken only here, where the
// initialiser is visible. It follows the rows by itself when one is added or removed.
const size_t kClientRowCount = std::size(kClientRows);

// The same layout and ordering rule as the client table, but a separate numbering: code 1 is a
// failed connection there and a user name length message here. Code 0 is a real row, not a "no
// message" value. Ranges stand for runs of codes that are treated alike, so 76 to 89 is one row
// for fourteen codes; giving one of them its own text means splitting the range around it, or the
// two rows would overlap.
const Row kServerRows[] = {
    {0, 0, "txt_register_success", Ok, One, None},
    {1, 1, "txt_login_user_not_length", Ok, One, None},
    {2, 2, "txt_login_password_not_length", Ok, One, None},
    {3, 3, "txt_register_failed", Ok, One, None},
    {4, 4, "txt_login_need_update", Ok, One, None},
    {5, 5, "txt_login_have_update", OkCancel, Two, None},
    {6, 6, "txt_login_account_invalid", Ok, One, None},
    {7, 7, "txt_login_forget_user_not_exit", Ok, One, None},
    {8, 8, "txt_login_forget_phone_not_exit", Ok, One, None},
    {9, 9, "txt_loadroom_not_enought_vip_point", Ok, One, None},
    // Balance too low to sit down: the amount is formatted into a key chosen by money kind.
    {10, 10, Caller, SpecialButtons, One, Special},
    {11, 11, "txt_shop_item_invalid", Ok, One, None},
    {12, 12, "txt_shop_item_not_enought_money", Ok, One, None},
    {13, 14, "txt_loadroom_gameid_not_exist", Ok, One, None},
    {15, 15, "txt_loadtable_roomid_not_exist", Ok, One, None},
    {16, 16, "txt_jointable_tableid_not_exist", Ok, One, None},
    {17, 17, Caller, SpecialButtons, One, Special},
    {18, 18, "txt_jointable_full", Ok, One, None},
    {19, 19, "txt_jointable_already_in_another_table", Ok, One, None},
    {20, 20, "txt_passwords_wrong", Ok, One, None},
    {21, 21, "txt_content_invalid", Ok, One, None},
    {22, 22, "txt_charge_notify_card_invalid", Ok, One, None},
    // An invitation: join, do not show again, cancel.
    {23, 23, Caller, SpecialButtons, Two, Special},
    {24, 24, "txt_quickplay_notfound_tablevalid", Ok, One, None},
    {25, 25, "txt_lucky_already_use_luckyroll_today", Ok, One, None},
    {26, 26, "txt_lucky_not_enought_money", Ok, One, None},
    {27, 27, "txt_friend_user_not_exists", Ok, One, None},
    {28, 28, "txt_friend_already_friend", Ok, One, None},
    {29, 29, "txt_friend_already_request", Ok, One, None},
    {30, 30, Caller, Ok, One, None},
    {31, 31, "txt_friend_not_add_friend_fa", Ok, One, None},
    {32, 32, Caller, Ok, One, None},
    {33, 33, "txt_login_account_banned", Ok, One, None},
    {34, 34, "txt_fullname_changed", Ok, One, None},
    {35, 35, "txt_fullname_exist", Ok, Nothing, None},
    {36, 36, "txt_reward_item_invalid", Ok, One, None},
    {37, 37, "txt_reward_item_out_of_stock", Ok, One, None},
    {38, 38, "txt_reward_item_not_enought_balance", Ok, One, None},
    {39, 41, Caller, Ok, One, None},
    {42, 42, "txt_box_reward_not_enought_vip_level", Ok, One, None},
    {43, 44, Caller, Ok, One, None},
    {45, 45, "txt_gift_code_invalid", Ok, One, None},
    {46, 46, "txt_invite_facebook_locked", Ok, One, None},
    {47, 57, Caller, Ok, One, None},
    {58, 58, "txt_exchange_exchange_not_enought_balance", Ok, One, None},
    {59, 59, "txt_exchange_exchange_item_not_exists", Ok, One, None},
    {60, 60, "txt_exchange_exchange_over_limit", Ok, One, None},
    {61, 61, "txt_exchange_exchange_over_limit_all", Ok, One, None},
    {62, 62, "txt_event_blackmarket_invalid_time", Ok, One, None},
    {63, 63, "txt_event_blackmarket_exchange_server_over_rub", Ok, One, None},
    {64, 64, "txt_event_checkpoint_invalid_time", Ok, One, None},
    {65, 65, "txt_event_checkpoint_already_active", Ok, One, None},
    {66, 66, "txt_event_blackmarket_exchange_over_time_per_day", Ok, One, None},
    {67, 67, "txt_exchange_not_enought_coin", Ok, One, None},
    {68, 69, "txt_already_connect", Ok, One, None},
    {70, 70, "txt_friend_user_not_exists", Ok, One, None},
    {71, 71, "txt_event_blackmarket_not_enought_vip", Ok, One, None},
    {72, 72, Caller, Ok, One, None},
    {73, 73, "txt_friend_user_not_exists", Ok, One, None},
    {74, 74, Caller, Ok, One, None},
    {75, 75, "txt_sharelinkinstall_fa", Ok, One, None},
    // 82 is the server's pop-up notice.
    {76, 89, Caller, Ok, One, None},
    {90, 90, "txt_package_id_invalid", Ok, One, None},
    {91, 91, "txt_not_enought_balance_to_exchange", Ok, One, None},
    {92, 99, Caller, Ok, One, None},
    {100, 100, "txt_err_tranfer_acc_not_exists", Ok, One, None},
    {101, 101, "txt_err_tranfer_invalid_PIN", Ok, One, None},
    {102, 106, Caller, Ok, One, None},
    {107, 107, "txt_box_bets_not_enought_balance", Ok, One, None},
    {108, 108, "ERR_XOSO_MONEY_INVALID", Ok, One, None},
    {109, 109, "ERR_XOSO_OUT_OF_SERVICE", Ok, One, None},
    {110, 110, Caller, Ok, One, None},
    {111, 111, "ERR_XOSO_CLOSED", Ok, One, None},
    // Beyond the table every code shows the caller's text; 128 (the full-name input) only
    // keeps the back key from pressing anything.
    {128, 128, Caller, Ok, Nothing, None},
};
// Computed at compile time like the client count, so it is ready before any code runs.
const size_t kServerRowCount = std::size(kServerRows);

// For codes raised by the client itself. Looking up a server code here reports no error; it
// returns an unrelated row or null. Code 23, for example, is an invalid user name here and an
// invitation in the server table.
const Row* findClientRow(int code) {
    return find(kClientRows, kClientRowCount, code);
}

// Null is an ordinary result here: codes 112 to 127 fall between the last two rows, and negative
// codes or those above 128 have no row either. Test the pointer before reading it.
const Row* findServerRow(int code) {
    return find(kServerRows, kServerRowCount, code);
}

}  // namespace messagecodes
