// The floating Tai Xiu on the manual clock: the chip table and the window's readers, the join's
// states and history, the countdown, the bet panel with chips, typed amounts and all-in, the
// client's own refusals, the bet answers by status, the currency switch, the result with its dice
// and dot, the own outcome, and the dots that open a game's details.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/NodeQuery.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/TaiXiuMini.h"
#include "tables/dice/minigames/support/MiniRig.h"

using mini_rig::MiniRig;
using Message = mp::protocol::MpMessage;

namespace {

// The side codes double as wire values and picture numbers: a bet carries the side in tag 94, a
// history digit of 0 or 1 names the side that won, and the dot picture ends in the same digit.
constexpr uint8_t kTai = TaiXiuMini::kTai;
constexpr uint8_t kXiu = TaiXiuMini::kXiu;

// The hall's join answer in the betting state: the seconds left, the game, the history.
std::unique_ptr<Message> join(uint8_t seconds, uint32_t game, const std::string& numbers,
                              const std::string& digits) {
    // Tag 1 is the status and 105 the state, where 0 means betting is open. 129 and 130 are the
    // player counts for Tai and Xiu, so 3 and 12345 are what the window shows as "(3)" and
    // "(12.34K)".
    auto message = std::make_unique<Message>(197);
    message->addUInt32(1, 0);
    message->addUInt32(129, 3);
    message->addUInt32(130, 12345);
    message->addUInt8(105, 0);
    message->addUInt8(47, seconds);
    // This is the running game. The finished ones travel apart from it: their numbers in 179,
    // separated by commas, and their winning sides in 117, one digit per game in the same order.
    message->addUInt32(175, game);
    message->addString(179, numbers);
    message->addString(117, digits);
    return message;
}

std::unique_ptr<Message> push(unsigned int type) {
    return std::make_unique<Message>(type);
}

// Tags 131 to 133 are the three faces, the same tags a join answer uses in its result state. The
// type picks the currency: 284 for gold, 283 for Xu.
std::unique_ptr<Message> dice(unsigned int type, uint8_t a, uint8_t b, uint8_t c) {
    auto message = push(type);
    message->addUInt8(131, a);
    message->addUInt8(132, b);
    message->addUInt8(133, c);
    return message;
}

// The text tag is left out when there is no text, so the window is also tested on an answer that
// lacks the field.
std::unique_ptr<Message> status(unsigned int type, uint32_t code, const std::string& text = "") {
    auto message = push(type);
    message->addUInt32(1, code);
    if (!text.empty())
        message->addString(2, text);
    return message;
}

// A missing tag fails the test through EXPECT and reads as 0, because ASSERT cannot be used in a
// function that returns a value. The message is dereferenced unchecked, so a caller asserts first
// that the request was found.
uint32_t u32(const Message* message, unsigned int tag) {
    uint32_t value = 0;
    EXPECT_TRUE(message->getUInt32(tag, value)) << tag;
    return value;
}

uint8_t u8(const Message* message, unsigned int tag) {
    uint8_t value = 0;
    EXPECT_TRUE(message->getUInt8(tag, value)) << tag;
    return value;
}

// Each test starts with an open window in gold, 30 seconds of betting left in game 41, no own bet,
// and five finished games in the history. Server messages are handed in by the test and time
// passes through the rig's clock.
class TaiXiuMiniTest : public MiniRig {
public:
    // The base sets up first, since the top layer is used here, and the balances are in place
    // before the window opens. Clearing the sent list last lets a test count requests from zero,
    // without those made while opening.
    void SetUp() override {
        MiniRig::SetUp();
        UserInfo::getInstance()->setBalanceGold(100000);
        UserInfo::getInstance()->setBalanceFree(2000000);
        top->setFuncReloadBalance([this] { ++reloads; });
        window = openTaiXiu(*join(30, 41, "36,37,38,39,40", "01101"));
        ASSERT_NE(window, nullptr);
        clearSent();
    }
    // The message takes the top layer's dispatch rather than a direct call on the window. Its
    // owner stays the caller's pointer, which outlives the call, and the tests check the effects
    // right after it.
    void arrive(const std::unique_ptr<Message>& message) { top->executePacket(message.get()); }
    // An empty result means no toast is showing. The visibility check keeps text left in a hidden
    // toast from counting as a new one.
    std::string toast() const {
        return window->getToastBox()->isVisible() ? window->getToastLabel()->getString() : "";
    }
    // The order is oldest first, so the newest result is at the back, matching the order of the
    // game numbers.
    std::vector<std::string> dots() const {
        std::vector<std::string> pictures;
        for (WButtonSprite* dot : window->getDots())
            pictures.push_back(dot->getimageNameNow());
        return pictures;
    }
    // Opens the panel on the side and bets the amount typed into the field.
    void typedBet(uint8_t side, const std::string& amount) {
        // The handlers are called directly, so no wait for the panel's slide is needed. Typing
        // adds to what the field already holds: "50" followed by "00" reads as 5000.
        window->btnBetClicked(side);
        rig.typeText(window->getAmountField(), amount);
        window->btnAgreeClicked();
    }

    TaiXiuMini* window = nullptr;
    int reloads = 0;
};

}  // namespace

TEST(TaiXiuMiniTables, ChipsSidesClockAndNumericTexts) {
    // The eighth chip has the value 0 and no text, as it clears the entry instead of adding to it.
    // The two currencies agree on the first chip and part from the second on, 5,000 in gold
    // against 10,000 in Xu.
    const uint32_t gold[] = {1000, 5000, 10000, 50000, 100000, 200000, 500000, 0};
    const uint32_t xu[] = {1000, 10000, 50000, 100000, 200000, 500000, 1000000, 0};
    const char* const goldText[] = {"1K", "5K", "10K", "50K", "100K", "200K", "500K", ""};
    const char* const xuText[] = {"1K", "10K", "50K", "100K", "200K", "500K", "1M", ""};
    for (int chip = 0; chip < TaiXiuMini::kChips; ++chip) {
        EXPECT_EQ(TaiXiuMini::chipValue(1, chip), gold[chip]) << chip;
        EXPECT_EQ(TaiXiuMini::chipValue(0, chip), xu[chip]) << chip;
        EXPECT_EQ(TaiXiuMini::chipText(1, chip), goldText[chip]) << chip;
        EXPECT_EQ(TaiXiuMini::chipText(0, chip), xuText[chip]) << chip;
    }
    // An index past the last chip gives 0 instead of reading beyond the table.
    EXPECT_EQ(TaiXiuMini::chipValue(1, 8), 0u);

    // The border lies between 10 and 11: 4+3+3 is Xiu and 4+4+3 is Tai. Triples get no rule of
    // their own, so 18 counts as Tai and 3 as Xiu.
    EXPECT_EQ(TaiXiuMini::sideOf(4, 3, 3), kXiu);
    EXPECT_EQ(TaiXiuMini::sideOf(4, 4, 3), kTai);
    EXPECT_EQ(TaiXiuMini::sideOf(6, 6, 6), kTai);
    EXPECT_EQ(TaiXiuMini::sideOf(1, 1, 1), kXiu);

    EXPECT_EQ(TaiXiuMini::clockText(10), "00:10");
    EXPECT_EQ(TaiXiuMini::clockText(9), "00:09");
    EXPECT_EQ(TaiXiuMini::clockText(0), "00:00");

    struct Text {
        const char* text;
        bool numeric;
    };
    // An empty text passes as numeric because it holds no character that is not a digit. Reading
    // an amount is stricter and refuses it, as checked below.
    for (const Text& t : {Text{"", true}, Text{"0123456789", true}, Text{"12a", false}, Text{" 1", false},
                          Text{"-5", false}, Text{"1.5", false}}) {
        EXPECT_EQ(TaiXiuMini::isNumeric(t.text), t.numeric) << t.text;
    }
    // The reader works in 64 bits, so ten nines come through intact although they exceed
    // 4294967295. The limit of 32 bits is applied later, when the bet is agreed.
    uint64_t amount = 0;
    ASSERT_TRUE(TaiXiuMini::readAmount("9999999999", amount));
    EXPECT_EQ(amount, 9999999999ULL);
    EXPECT_FALSE(TaiXiuMini::readAmount("", amount));
    EXPECT_FALSE(TaiXiuMini::readAmount("12x", amount));
}

TEST(TaiXiuMiniTables, TheHistoryKeepsTheNewestTwentyNumbersAndDigits) {
    struct Case {
        const char* what;
        std::string numbers;
        int padded;
        uint32_t first;
        uint32_t last;
    };
    // The list runs from 101 to 125 and ends in a comma, which must not count as another entry.
    // Dropping the five oldest leaves 106 to 125.
    std::string twentyFive;
    for (int n = 1; n <= 25; ++n)
        twentyFive += std::to_string(100 + n) + ",";
    // In the last case "x", the empty entry and the number above 32 bits are skipped, while
    // 4294967295, the largest that fits, is kept. Three numbers remain, so 17 places are padded
    // with 1.
    const Case kCases[] = {
        {"none", "", 20, 1, 1},
        {"five", "5,6,7,8,9", 15, 1, 9},
        {"twenty-five: the newest twenty", twentyFive, 0, 106, 125},
        {"bad entries skipped", "3,x,,4,99999999999,4294967295", 17, 1, 4294967295u},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Starting from -1 makes the test fail if the function leaves the count unset, which a
        // start of 0 would hide in the full list.
        int padded = -1;
        const std::vector<uint32_t> numbers = TaiXiuMini::historyNumbers(c.numbers, padded);
        ASSERT_EQ(numbers.size(), 20u);
        EXPECT_EQ(padded, c.padded);
        EXPECT_EQ(numbers.front(), c.first);
        EXPECT_EQ(numbers.back(), c.last);
        for (int i = 0; i < padded; ++i)
            EXPECT_EQ(numbers[static_cast<size_t>(i)], 1u);
    }
    // Characters other than 0 and 1 are dropped, the 9 included. Unlike the numbers, the digits
    // are not padded: three usable ones give a list of three.
    EXPECT_EQ(TaiXiuMini::historyDigits("0a1 1,9"), (std::vector<int>{0, 1, 1}));
    std::string digits(25, '1');
    // With 25 digits the newest twenty begin at index 5, so the single 0 placed there must come
    // out first.
    digits[5] = '0';
    const std::vector<int> newest = TaiXiuMini::historyDigits(digits);
    ASSERT_EQ(newest.size(), 20u);
    EXPECT_EQ(newest.front(), 0);
}

TEST_F(TaiXiuMiniTest, TheJoinFillsTheLastFiveDotsAndPadsTheNumbersWithOnes) {
    // The digits 01101 fill the row from its right end, so the comparison takes the last five
    // pictures.
    const std::vector<std::string> shown = dots();
    const std::vector<std::string> newest(shown.end() - 5, shown.end());
    EXPECT_EQ(newest, (std::vector<std::string>{"icon_mini_taixiu_dot_0.png", "icon_mini_taixiu_dot_1.png",
                                                "icon_mini_taixiu_dot_1.png", "icon_mini_taixiu_dot_0.png",
                                                "icon_mini_taixiu_dot_1.png"}));
    const std::vector<uint32_t>& numbers = window->getGameNumbers();
    ASSERT_EQ(numbers.size(), 20u);
    // Twenty places less five finished games leaves 15 padded ones in front. Dots and numbers
    // share their indexes, so the number at 15 belongs to the first played dot.
    EXPECT_EQ(std::vector<uint32_t>(numbers.begin(), numbers.begin() + 15), std::vector<uint32_t>(15, 1u));
    EXPECT_EQ(std::vector<uint32_t>(numbers.begin() + 15, numbers.end()),
              (std::vector<uint32_t>{36, 37, 38, 39, 40}));
    EXPECT_EQ(window->getGameNumberLabel()->getString(), "#41");
    EXPECT_EQ(window->getPlayerCount(kTai)->getString(), "(3)");
    EXPECT_EQ(window->getPlayerCount(kXiu)->getString(), "(12.34K)");
    EXPECT_TRUE(window->hasNoOwnBet());
    // Slid to 50 points above the centre.
    EXPECT_EQ(window->getPosition(), engine::Vec2(400, 290));
}

TEST_F(TaiXiuMiniTest, TheCountdownTicksTurnsRedFromFiveAndHidesAtZeroWhileTheInfoIsAskedEveryTwoSeconds) {
    // A second join on the open window replaces the 30 seconds from the setup with 10 and restarts
    // the countdown.
    arrive(join(10, 42, "", ""));
    EXPECT_EQ(window->getCountdownLabel()->getString(), "00:10");
    EXPECT_TRUE(window->getCountdownLabel()->isVisible());
    rig.advance(1.0);
    EXPECT_EQ(window->getCountdownLabel()->getString(), "00:09");
    EXPECT_EQ(window->getCountdownLabel()->getColor(), engine::Color3(255, 255, 255));
    rig.advance(3.0);
    EXPECT_EQ(window->getCountdownLabel()->getString(), "00:06");
    EXPECT_EQ(window->getCountdownLabel()->getColor(), engine::Color3(255, 255, 255));
    rig.advance(1.0);
    EXPECT_EQ(window->getCountdownLabel()->getString(), "00:05");
    EXPECT_NE(window->getCountdownLabel()->getColor(), engine::Color3(255, 255, 255));
    // That makes 10.05 s in all. The small excess carries the clock past the tenth tick, and it
    // leaves room for info requests at 2, 4, 6, 8 and 10 s, hence the five counted below.
    rig.advance(5.05);
    EXPECT_FALSE(window->getCountdownLabel()->isVisible());
    EXPECT_FALSE(window->isCountingDown());
    EXPECT_EQ(window->getSeconds(), 0);
    // The red is taken back although the label is hidden, so the next game's countdown does not
    // begin in red.
    EXPECT_EQ(window->getCountdownLabel()->getColor(), engine::Color3(255, 255, 255));
    // Every 2 s, in the window's currency.
    EXPECT_EQ(sentOf(188), 5u);
    EXPECT_EQ(sent().back().currency, 1);

    // A start of 0 shows 00:00 and counts nothing.
    auto start = push(282);
    start->addUInt8(47, 0);
    start->addUInt32(175, 43);
    arrive(start);
    EXPECT_EQ(window->getCountdownLabel()->getString(), "00:00");
    EXPECT_FALSE(window->isCountingDown());
    // Two more seconds must not take the counter below 0.
    rig.advance(2.0);
    EXPECT_EQ(window->getSeconds(), 0);
    EXPECT_EQ(window->getGameNumberLabel()->getString(), "#43");
}

TEST_F(TaiXiuMiniTest, TheJoinsOtherStatesAndItsRefusal) {
    // State 1 is betting closed. In this answer tag 54 is the side of the own bet and 18 its
    // amount, while in the requests the same tag 54 is the currency.
    auto closedState = std::make_unique<Message>(197);
    closedState->addUInt32(1, 0);
    closedState->addUInt8(54, kXiu);
    closedState->addUInt32(18, 25000);
    closedState->addUInt8(105, 1);
    closedState->addUInt32(175, 50);
    arrive(closedState);
    EXPECT_FALSE(window->getSideBox(kTai)->isTouchEnabled());
    EXPECT_FALSE(window->getSideBox(kXiu)->isTouchEnabled());
    EXPECT_FALSE(window->hasNoOwnBet());
    EXPECT_EQ(window->getOwnBetLabel(kXiu)->getString(), "25.000");
    EXPECT_EQ(window->getOwnBet(kXiu), 25000u);
    EXPECT_FALSE(window->getCountdownLabel()->isVisible());

    // State 2 brings the dice. It names no own bet, so the 25,000 restored by the join before it
    // must be gone afterwards.
    auto result = std::make_unique<Message>(197);
    result->addUInt32(1, 0);
    result->addUInt8(105, 2);
    result->addUInt8(131, 1);
    result->addUInt8(132, 2);
    result->addUInt8(133, 6);
    arrive(result);
    std::vector<std::string> faces;
    for (WSprite* die : window->getDice()) {
        EXPECT_TRUE(die->isVisible());
        faces.push_back(die->getimageNameNow());
    }
    EXPECT_EQ(faces, (std::vector<std::string>{"icon_sicbo_1.png", "icon_sicbo_2.png", "icon_sicbo_6.png"}));
    EXPECT_TRUE(window->hasNoOwnBet());

    // 78: the gold game is not played; the window joins again in Xu.
    arrive(status(197, 78));
    EXPECT_EQ(window->getCurrentGameType(), 0);
    EXPECT_EQ(window->getConvertButton()->getimageNameNow(), "img_task_1.png");
    // The repeated join has to carry currency 0. With gold in it, the server would give the same
    // refusal again.
    const Message* again = lastSent(196);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(u8(again, 54), 0);
    // Another refusal changes nothing.
    clearSent();
    // Status 5 stands for a refusal other than 78: it neither switches the currency nor sends
    // another join.
    arrive(status(197, 5));
    EXPECT_EQ(window->getCurrentGameType(), 0);
    EXPECT_EQ(sent().size(), 0u);
}

TEST_F(TaiXiuMiniTest, ChipsAddUpOnTheChosenSideAndTheClearChipEmptiesIt) {
    window->btnBetClicked(kTai);
    EXPECT_TRUE(window->isPanelOpen());
    EXPECT_EQ(window->getSideBox(kTai)->getimageNameNow(), "img_mini_taixiu_edittext1.png");
    EXPECT_EQ(window->getSideBox(kXiu)->getimageNameNow(), "img_mini_taixiu_edittext.png");
    EXPECT_FALSE(window->getPlaceholder(kTai)->isVisible());
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "0");
    // The slides end within a quarter of a second. The positions are checked after it, and the
    // chips can then be tapped where they rest.
    rig.advance(0.25);
    // The panel slid down 40 into place, the tray 150 out from under the window.
    EXPECT_FLOAT_EQ(window->getBetPanel()->getPositionY(), 20);
    EXPECT_FLOAT_EQ(window->getChipTray()->getPositionY(), window->trayRestY() - TaiXiuMini::kTrayDrop);
    EXPECT_TRUE(window->getAmountHolder()->isVisible());
    EXPECT_TRUE(window->getAllInButton()->isVisible());
    // The chips as a finger taps them: 1,000, 1,000 and 5,000.
    for (int chip : {0, 0, 1})
        ASSERT_TRUE(rig.tap(window->getChips()[static_cast<size_t>(chip)]));
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "7000");
    EXPECT_EQ(window->getChipSum(kTai), 7000u);
    // The last chip is the clearing one. The label and the sum behind it are both checked, since
    // the sum is what a bet by chips is made from.
    ASSERT_TRUE(rig.tap(window->getChips().back()));
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "0");
    EXPECT_EQ(window->getChipSum(kTai), 0u);
    // The same side again changes nothing; the other side moves the choice.
    window->btnValueBetClicked(5000);
    window->btnBetClicked(kTai);
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "5000");
    // The 5,000 entered on Tai does not move along: Xiu begins at 0, and Tai shows its placeholder
    // again.
    window->btnBetClicked(kXiu);
    EXPECT_EQ(window->getSide(), kXiu);
    EXPECT_EQ(window->getEntryLabel(kXiu)->getString(), "0");
    EXPECT_FALSE(window->getEntryLabel(kTai)->isVisible());
    EXPECT_TRUE(window->getPlaceholder(kTai)->isVisible());
    // Cancel closes it: the tray goes back under the window.
    window->btnCancelClicked();
    EXPECT_FALSE(window->isPanelOpen());
    EXPECT_FLOAT_EQ(window->getChipTray()->getPositionY(), window->trayRestY());
    EXPECT_EQ(window->getSideBox(kXiu)->getimageNameNow(), "img_mini_taixiu_edittext.png");
    EXPECT_EQ(sentOf(190), 0u);
}

TEST_F(TaiXiuMiniTest, AConfirmedBetDebitsTheBalanceAndLocksTheCurrencyUntilTheResult) {
    window->btnBetClicked(kTai);
    // The entry takes a typed amount from 100 up. The two zeros are added to the field's "50", so
    // the entry jumps from 0 to 5000.
    rig.typeText(window->getAmountField(), "50");
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "0");  // below 100: not taken
    rig.typeText(window->getAmountField(), "00");
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "5000");
    window->btnAgreeClicked();
    EXPECT_FALSE(window->isPanelOpen());
    const Message* bet = lastSent(190);
    ASSERT_NE(bet, nullptr);
    EXPECT_EQ(u8(bet, 54), 1);
    EXPECT_EQ(u8(bet, 94), kTai);
    EXPECT_EQ(u32(bet, 53), 5000u);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 100000u);  // the answer debits

    // The answer holds a status and no amount or side, so the window must remember what it asked
    // for to debit 5,000 and add it to Tai.
    arrive(status(191, 0));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 95000u);
    EXPECT_EQ(window->getOwnBetLabel(kTai)->getString(), "5.000");
    EXPECT_EQ(window->getBalanceLabel()->getString(), "95K");
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(window->hasNoOwnBet());
    // A second bet on the side adds up.
    typedBet(kTai, "1000");
    arrive(status(191, 0));
    EXPECT_EQ(window->getOwnBetLabel(kTai)->getString(), "6.000");

    clearSent();
    // With an own bet in the running game the switch is refused on the client: the currency stays
    // gold and no request leaves.
    window->btnConvertClicked();
    EXPECT_EQ(toast(), text("txt_minigame_wait_end_game"));
    EXPECT_EQ(sent().size(), 0u);
    EXPECT_EQ(window->getCurrentGameType(), 1);

    // The result allows it again: asked with the other currency, switched on the answer.
    arrive(dice(284, 1, 2, 3));
    window->btnConvertClicked();
    // The request already names Xu, while the window itself stays in gold until the answer. The
    // size is asserted first because the entry is then read by index.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].type, 188u);
    EXPECT_EQ(sent()[0].currency, 0);
    EXPECT_TRUE(window->isSwitchPending());
    window->btnConvertClicked();  // pending: nothing more
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(TaiXiuMiniTest, TheClientsOwnChecksSendNothing) {
    struct Case {
        const char* what;
        uint32_t balance;
        std::function<void()> act;
        const char* toastKey;
    };
    // The cases share one window and reach the refusal by different ways. Three chips of 50,000
    // make 150,000 and may be laid with 100,000 in hand, as the balance is compared on agreeing.
    // All-in needs at least 100, so 99 fails. Ten nines cannot fit the bet's amount tag, which has
    // 32 bits.
    const Case kCases[] = {
        {"letters", 100000, [&] { typedBet(kTai, "12a"); }, "txt_minigame_input_invalid"},
        {"empty", 100000,
         [&] {
             window->btnBetClicked(kXiu);
             window->btnAgreeClicked();
         },
         "txt_minigame_input_invalid"},
        {"zero", 100000, [&] { typedBet(kTai, "0000"); }, "txt_minigame_input_invalid"},
        {"below the amount", 4000, [&] { typedBet(kXiu, "5000"); }, "txt_minigame_balance_not_enought"},
        {"chips above the balance", 100000,
         [&] {
             window->btnBetClicked(kTai);
             for (int i = 0; i < 3; ++i)
                 window->btnValueBetClicked(50000);
             window->btnAgreeClicked();
         },
         "txt_minigame_balance_not_enought"},
        {"all-in with 99", 99,
         [&] {
             // This is the handler behind the question's OK, called without the question, so it
             // has to check the limit itself.
             window->btnBetClicked(kTai);
             window->btnBetAllClicked();
         },
         "txt_minigame_taixiu_betall_not_enought_limit"},
        {"above 32 bits", 100000, [&] { typedBet(kTai, "9999999999"); }, "txt_minigame_input_invalid"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        UserInfo::getInstance()->setBalanceGold(c.balance);
        // A refused bet can leave the panel open with its entry. Cancelling gives the next case a
        // fresh start and is harmless when the panel is closed already.
        window->btnCancelClicked();
        clearSent();
        c.act();
        EXPECT_EQ(sentOf(190), 0u);
        EXPECT_EQ(toast(), text(c.toastKey));
        // The wait outlasts the toast, so the next case cannot pass on the previous one's text.
        // Seven waits take 21.7 s and stay within the 30 seconds of betting given by the setup.
        rig.advance(3.1);
    }
    // Letters typed are told at once.
    window->btnBetClicked(kTai);
    // The toast comes while typing, with no press of agree, and has a different text from the one
    // a refused bet shows.
    rig.typeText(window->getAmountField(), "x");
    EXPECT_EQ(toast(), text("txt_box_bets_money_invalid"));
}

TEST_F(TaiXiuMiniTest, AllInAsksFirstAndBetsTheWholeBalance) {
    window->btnBetClicked(kXiu);
    ASSERT_TRUE(rig.tap(window->getAllInButton()));
    ASSERT_NE(top->shownDialog(), nullptr);
    // The code marks the open dialog as the all-in question. Up to its OK no bet may be sent,
    // which the next check covers.
    EXPECT_EQ(top->getErrorCode(), TaiXiuMini::kAllInConfirm);
    EXPECT_EQ(sentOf(190), 0u);
    // Betting closes while it asks: the question goes with it.
    arrive(push(285));
    EXPECT_EQ(top->shownDialog(), nullptr);
    EXPECT_EQ(toast(), text("txt_minigame_taixiu_cancua"));
    EXPECT_FALSE(window->isPanelOpen());
    EXPECT_FALSE(window->getSideBox(kXiu)->isTouchEnabled());

    // The new game must open both sides again, since the close before it had locked them against
    // taps.
    auto start = push(282);
    start->addUInt8(47, 20);
    start->addUInt32(175, 42);
    arrive(start);
    EXPECT_TRUE(window->getSideBox(kXiu)->isTouchEnabled());
    window->btnBetClicked(kXiu);
    // The tap's handler puts the question and the next call stands for its OK, so the bet leaves
    // in two steps.
    window->btnAllInTapped();
    window->btnBetAllClicked();  // its OK
    const Message* bet = lastSent(190);
    ASSERT_NE(bet, nullptr);
    EXPECT_EQ(u8(bet, 94), kXiu);
    EXPECT_EQ(u32(bet, 53), 100000u);
    arrive(status(191, 0));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 0u);
    EXPECT_EQ(window->getOwnBetLabel(kXiu)->getString(), "100.000");
}

TEST_F(TaiXiuMiniTest, TheBetAnswersStatusesEachShowTheirText) {
    struct Case {
        uint32_t status;
        const char* key;
    };
    const Case kCases[] = {{26, "txt_minigame_balance_not_enought"},
                           {78, "txt_minigame_taixiu_invalid_game_type"},
                           {79, "txt_minigame_taixiu_one_gate"},
                           {80, "txt_minigame_server_maintain"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.status);
        typedBet(kTai, "2000");
        // The panel is opened on the other side before the answer comes, so the refusal has to
        // close an open panel and give both sides their placeholders back.
        window->btnBetClicked(kXiu);
        arrive(status(191, c.status));
        EXPECT_EQ(toast(), text(c.key));
        EXPECT_FALSE(window->isPanelOpen());
        EXPECT_TRUE(window->getPlaceholder(kTai)->isVisible());
        EXPECT_TRUE(window->getPlaceholder(kXiu)->isVisible());
        EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 100000u);
        EXPECT_TRUE(window->hasNoOwnBet());
    }
    typedBet(kTai, "2000");
    // The shown text has three parts: the window's own opening, the server's text from tag 2, and
    // the name of the current currency after a space.
    arrive(status(191, 81, "switched off in"));
    const std::string expected = text("txt_minigame_cantplay_taixiu") + "switched off in Gold";
    // The clock did not move since the earlier refusals, so an older toast may still be showing
    // and this one may be waiting in the queue. Either place counts.
    const ToastLayer* toasts = ToastLayer::getInstance();
    EXPECT_TRUE(toasts->getLabel()->getString() == expected ||
                std::find(toasts->getQueue().begin(), toasts->getQueue().end(), expected) !=
                    toasts->getQueue().end());
    // The local debit never passes 0: the hall said the bet stands.
    typedBet(kTai, "2000");
    // The balance drops to 1,500 between the request and its answer. Taking 2,000 from it in
    // unsigned 32 bits would wrap to 4294966796, so the debit has to stop at 0.
    UserInfo::getInstance()->setBalanceGold(1500);
    arrive(status(191, 0));
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), 0u);
}

TEST_F(TaiXiuMiniTest, AResultThrowsTheDiceAndShiftsItsDotInAtTwoAndAHalfSeconds) {
    struct Case {
        uint8_t dice[3];
        const char* dot;
        uint8_t blinking;
    };
    // The totals 10 and 11 lie on the two sides of the border, so a result counted off by one
    // would give the wrong dot. The cases run on the same window, so the second shift builds on
    // the first.
    const Case kCases[] = {{{4, 3, 3}, "icon_mini_taixiu_dot_1.png", kXiu},
                           {{4, 4, 3}, "icon_mini_taixiu_dot_0.png", kTai}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dot);
        auto start = push(282);
        start->addUInt8(47, 20);
        start->addUInt32(175, 77);
        arrive(start);
        const std::vector<std::string> before = dots();
        const std::vector<uint32_t> numbers = window->getGameNumbers();
        // The Xu players' dice are not this gold window's.
        arrive(dice(283, 6, 6, 6));
        // The dice of the other currency leave the countdown running and the dice hidden.
        EXPECT_TRUE(window->isCountingDown());
        EXPECT_FALSE(window->getDice()[0]->isVisible());

        arrive(dice(284, c.dice[0], c.dice[1], c.dice[2]));
        EXPECT_FALSE(window->isCountingDown());
        EXPECT_FALSE(window->isGetInfoOn());
        EXPECT_FALSE(window->getCountdownLabel()->isVisible());
        EXPECT_EQ(window->getCountdownLabel()->getString(), "00:00");
        for (WSprite* die : window->getDice())
            EXPECT_TRUE(die->isVisible());
        // The checks at 2.45 s and 2.55 s enclose the moment of the shift: before it the row is
        // unchanged, after it the new dot is in.
        rig.advance(2.45);
        EXPECT_EQ(dots(), before);
        rig.advance(0.1);
        // The oldest dot falls out at the front and the new one joins at the back, so the row
        // keeps its length. The numbers move with it, or a dot would open the wrong game.
        std::vector<std::string> shifted(before.begin() + 1, before.end());
        shifted.push_back(c.dot);
        EXPECT_EQ(dots(), shifted);
        EXPECT_EQ(window->getGameNumbers().back(), 77u);
        EXPECT_EQ(window->getGameNumbers().front(), numbers[1]);
        EXPECT_GT(window->getSidePicture(c.blinking)->getNumberOfRunningActions(), 0u);
        const int faces[3] = {c.dice[0], c.dice[1], c.dice[2]};
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(window->getDice()[k]->getimageNameNow(),
                      "icon_sicbo_" + std::to_string(faces[k]) + ".png");
        }
        rig.advance(5.0);
    }
    // Two results later the padding shrank by two.
    EXPECT_EQ(window->getPaddedNumbers(), 13);
}

TEST_F(TaiXiuMiniTest, TheOwnOutcomeDropsInAfterTwoAndAHalfSecondsAndStaysUntilTheNextGame) {
    struct Case {
        uint8_t won;
        uint32_t amount;
        const char* text;
        const char* font;
    };
    for (const Case& c :
         {Case{1, 5000, "+5.000", "font_score_1.fnt"}, Case{0, 1000, "-1.000", "font_score_2.fnt"}}) {
        SCOPED_TRACE(c.text);
        // In this message tag 54 tells whether the player won and 97 is the amount. The sign and
        // the font follow from the flag, as the amount itself is unsigned.
        auto outcome = push(286);
        outcome->addUInt8(54, c.won);
        outcome->addUInt32(97, c.amount);
        arrive(outcome);
        EXPECT_EQ(window->getWinLabel()->getString(), c.text);
        EXPECT_EQ(window->getWinFont(), c.font);
        // The text is set as soon as the message arrives, but the label stays hidden until 2.5 s.
        // At 2.55 s it is still larger than 1.5 times its size, and 0.4 s later it has shrunk to
        // normal.
        rig.advance(2.4);
        EXPECT_FALSE(window->getWinLabel()->isVisible());
        rig.advance(0.15);
        EXPECT_TRUE(window->getWinLabel()->isVisible());
        EXPECT_GT(window->getWinLabel()->getScale(), 1.5f);
        rig.advance(0.4);
        EXPECT_FLOAT_EQ(window->getWinLabel()->getScale(), 1.0f);
        rig.advance(5.0);
        EXPECT_TRUE(window->getWinLabel()->isVisible());
        // The start of the next game hides the label; the five seconds before it show that time
        // alone does not.
        auto start = push(282);
        start->addUInt8(47, 20);
        start->addUInt32(175, 90);
        arrive(start);
        EXPECT_FALSE(window->getWinLabel()->isVisible());
    }
    // An amount of 0 shows nothing.
    auto nothing = push(286);
    nothing->addUInt8(54, 1);
    nothing->addUInt32(97, 0);
    arrive(nothing);
    rig.advance(3.0);
    EXPECT_FALSE(window->getWinLabel()->isVisible());
}

TEST_F(TaiXiuMiniTest, TheCurrencySwitchFlipsOnTheAnswerWithTheChipRipple) {
    window->btnConvertClicked();
    ASSERT_TRUE(window->isSwitchPending());
    // The poll waits while the switch is pending.
    clearSent();
    // The wait is longer than the 2 s between info requests, so one would have been sent if the
    // poll were still running.
    rig.advance(2.1);
    EXPECT_EQ(sentOf(188), 0u);
    // The answer to the pending request completes the switch. The totals come in different widths
    // here, 127 in 32 bits and 128 in 64, and both must be read.
    auto info = push(189);
    info->addUInt32(127, 1234567);
    info->addUInt64(128, 20);
    arrive(info);
    EXPECT_EQ(window->getCurrentGameType(), 0);
    EXPECT_EQ(window->getSideTotal(kTai)->getString(), "1.234.567");
    EXPECT_EQ(window->getSideTotal(kXiu)->getString(), "20");
    EXPECT_EQ(window->getBalanceLabel()->getString(), "2000K");
    // Chip k takes the Xu text after 0.05 k s.
    EXPECT_EQ(window->getChipLabels()[1]->getString(), "5K");
    // Chip 1 changes at 0.05 s and chip 6 at 0.30 s. At 0.06 s the first already has its Xu text
    // and the other still the gold one; at 0.36 s both are done.
    rig.advance(0.06);
    EXPECT_EQ(window->getChipLabels()[1]->getString(), "10K");
    EXPECT_EQ(window->getChipLabels()[6]->getString(), "500K");
    rig.advance(0.3);
    EXPECT_EQ(window->getChipLabels()[6]->getString(), "1M");
    EXPECT_EQ(window->getChipLabels()[6]->getColor(), engine::Color3(255, 255, 255));
    EXPECT_TRUE(window->isSwitchAllowed());
    rig.advance(0.6);
    EXPECT_FLOAT_EQ(window->getChips()[6]->getScale(), 1.0f);
    // A Xu chip now bets the Xu value.
    // Under the window the tray's chips take no tap; out from under it they do.
    window->btnBetClicked(kTai);
    rig.tap(engine::worldCentre(*window->getChips()[6]));
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "0");
    rig.advance(0.25);
    ASSERT_TRUE(rig.tap(window->getChips()[6]));
    EXPECT_EQ(window->getEntryLabel(kTai)->getString(), "1000000");
}

TEST_F(TaiXiuMiniTest, APlayedDotAsksForItsGameAndAPaddedDotSendsNothing) {
    // Index 14 is the last padded place and 15 the first played one. The padded number 1 is no
    // real game, so its dot must not ask for details.
    ASSERT_TRUE(rig.tap(window->getDots()[14]));
    EXPECT_EQ(sentOf(531), 0u);
    ASSERT_TRUE(rig.tap(window->getDots()[15]));
    const Message* detail = lastSent(531);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(u8(detail, 54), 1);
    EXPECT_EQ(u32(detail, 27), 36u);
    EXPECT_NE(top->shownDialog(), nullptr);  // the waiting indicator
    // The waiting indicator of the first request is dismissed before the next dot is used. Index
    // 19 is the newest game, number 40.
    top->dialogHidden(-1);
    window->btnHistoryClicked(19);
    EXPECT_EQ(u32(lastSent(531), 27), 40u);
}
