// The forms the lobby screens fill and hand to the hub's request builders: a registration, a
// lottery bet, a reward claim, a gold transfer, and one entry of the reward history.
#pragma once

#include <cstdint>
#include <string>

// A new account as typed on the login screen's register panel.
struct StructRegisterInfo {
    std::string userName;
    std::string password;
    std::string rePassword;
    std::string email;
};

// A lottery bet: four chosen numbers (only their low bytes are sent), the kind (the lottery
// screen's tab, 0 to 4), the stake, and how many of the numbers it holds (0: an empty slot of the
// screen's bet list).
struct StructXoso {
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t number3 = 0;
    int32_t number4 = 0;
    int32_t kind = 0;
    uint32_t stake = 0;
    int32_t count = 0;
};

// A reward claim with the winner's delivery details.
struct StructTakeReward {
    std::string rewardId;
    std::string fullName;
    std::string address;
    std::string phoneNumber;
    std::string identityCard;
    std::string email;
};

// A gold transfer to another player. The password is the one typed in the box; only its digest
// is sent. A player signed in with Facebook has none, and the empty-password check is skipped.
struct StructTranferMoney {
    std::string password;
    std::string receiver;
    std::string note;
    uint32_t amount = 0;
    bool signedInWithFacebook = false;
};

// One entry of the reward history.
struct StructHistoryExchange {
    uint32_t first = 0;
    std::string firstText;
    std::string secondText;
    uint32_t last = 0;
};
