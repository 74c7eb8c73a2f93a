// The table of list forms, part three: items, rewards, tasks, payments and bets.
#include "RecordForms.h"

using namespace mp::wire;

namespace record_forms {

// Pairs one filled record of each economy form with the exact bytes it must pack to. Mostly small,
// distinct values make a swapped or dropped field show in the bytes. Numbers run most significant
// byte first except in the promotion, and texts end with a zero byte.
std::vector<FormCase> economyFormCases() {
    StructTaskInfo task;
    task.taskId = 1, task.progress = 2, task.target = 3, task.rewardFree = 4, task.rewardGold = 5;
    // The tail of 23 given below is where detail starts: five four-byte numbers (20), the state
    // byte (1) and "N" with its zero (2).
    task.state = 6, task.name = "N", task.detail = "D";
    // Wire order can differ from member order: the reward {"C", "I", "N", 1, 2} is packed as C, N,
    // I, 2, 1.
    return {
        formCase<ItemForm>("item", {1, 2, 3, 4}, "00 00 00 01 00 00 00 02 00 00 00 03 04"),
        formCase<ListXMoneyForm>("exchange rate", {1, 2, 3}, "01 00 00 00 02 00 00 00 03"),
        formCase<PromotionForm>("promotion", {0x01020304, 5}, "04 03 02 01 05 00 00 00"),
        formCase<RewardVIPForm>("reward", {"C", "I", "N", 1, 2}, "43 00 4E 00 49 00 00 00 00 02 00 00 00 01"),
        formCase<TaskInfoForm>(
            "task", task, "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 06 4E 00 44 00", 23),
        formCase<EtemetInfo88Form>("sms package 88", {"", "A", "B", 1, 2, 3},
                                   "41 00 42 00 00 00 00 01 00 00 00 02 03"),
        formCase<EtemetInfo149Form>("sms package 149", {"K", "A", "B", 1, 2, 3},
                                    "4B 00 41 00 42 00 00 00 00 01 00 00 00 02 03"),
        formCase<TelcoInfoForm>("carrier", {"K", "C", 1, 0x01020304}, "4B 00 43 00 01 01 02 03 04"),
        formCase<VISAInfoCardForm>("card payment", {"P", 1, 2, 3}, "50 00 00 00 00 01 00 00 00 02 03"),
        formCase<VISAInfoTransferForm>("transfer option", {"", 1, 2, 3}, "00 00 00 01 00 00 00 02 03"),
        formCase<XMoneyForm>("exchange offer", {"O", 1, 2}, "4F 00 00 00 00 01 00 00 00 02"),
        formCase<BetSicboForm>("tai xiu bet", {1, 2}, "00 00 00 01 00 00 00 02"),
    };
}

}  // namespace record_forms
