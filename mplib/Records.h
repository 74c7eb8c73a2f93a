// The packed records that lists of replies and pushes carry, each with its wire form(s).
// (StructCard and StructTaLaPlayer have headers of their own.)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mplib/StructCard.h"
#include "mplib/WireBytes.h"

// A player taking part in a hand, with one byte whose meaning the carrying message gives.
struct StructPlayerGaming {
    std::string userName;
    uint8_t value = 0;
};

// One player's result line: the balance after the change and the change (negative when lost).
struct StructPlayerResult {
    std::string userName;
    uint32_t balance = 0;
    int32_t change = 0;
};

// One laid-down meld slot of the Ta La tables.
struct StructCardSlot {
    uint8_t slot = 0;
    uint8_t cardCount = 0;
    std::vector<StructCard> cards;
};

// A friend or a found user.
struct StructFriend {
    std::string fullName;
    std::string userName;
    std::string facebookId;
    uint8_t avatarId = 0;
    uint16_t level = 0;
    uint32_t balanceFree = 0;
    uint32_t balanceGold = 0;
    uint8_t friendStatus = 0;
    uint8_t onlineStatus = 0;
};

// A player who can be invited to the table.
struct StructPlayerForInvite {
    std::string fullName;
    std::string userName;
    std::string facebookId;
    uint8_t avatarId = 0;
    uint16_t level = 0;
    uint32_t balance = 0;
};

// One mail of the mailbox.
struct StructMail {
    std::string receiverName;  // on sending, the receiver's user name
    std::string partnerName;   // the other party as the mail list shows it
    uint8_t originFlag = 0;    // kept with the row; the client sets 1 on mails it builds
    uint32_t sentTime = 0;     // seconds
    std::string title;
    std::string content;
    uint8_t readFlag = 0;  // 0 unread
    uint32_t mailId = 0;
};

// One leaderboard row.
struct StructTopInfo {
    std::string userName;
    uint32_t avatarId = 0;
    uint32_t firstValue = 0;   // a ranked value: money, level or play time, by list
    uint32_t secondValue = 0;  // a ranked value: money, level or play time, by list
    std::string displayName;
    std::string facebookId;
};

// One leaderboard or event category.
struct StructTop_Header {
    uint8_t code = 0;
    std::string name;
};

// A room of the room-list reply.
struct StructRoomInfo {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
};

// A table of the table-list reply; value5 is not on the wire, the two bytes are held widened.
struct StructTableInfo {
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    uint32_t value3 = 0;
    uint32_t value4 = 0;
    uint32_t value5 = 0;
    uint32_t byteValue1 = 0;
    uint32_t byteValue2 = 0;
};

// One bet room of a game.
struct StructRoomBet {
    uint32_t roomId = 0;
    uint32_t betAmount = 0;
    uint32_t value3 = 0;
    uint8_t flag = 0;
};

// An owned item or avatar; for avatars the id is the picture number.
struct StructItem {
    uint32_t itemId = 0;
    uint32_t duration = 0;
    uint32_t value3 = 0;
    uint8_t flag = 0;
};

// An exchange-rate entry.
struct StructListXMoney {
    uint8_t kind = 0;
    uint32_t firstAmount = 0;
    uint32_t secondAmount = 0;
};

// A top-up bonus step: card value in thousands and bonus percent (little-endian on the wire).
struct StructPromotion {
    uint32_t cardValue = 0;
    uint32_t bonusPercent = 0;
};

// A reward offer.
struct StructRewardVIP {
    std::string code;
    std::string imageUrl;
    std::string name;
    uint32_t price = 0;
    uint32_t value = 0;
};

// A daily task; the spare fields are not on the wire.
struct StructTaskInfo {
    uint32_t taskId = 0;
    uint32_t progress = 0;
    uint32_t target = 0;
    uint32_t rewardFree = 0;
    uint32_t rewardGold = 0;
    uint8_t state = 0;
    std::string name;
    std::string detail;
    uint8_t spareByte1 = 0;
    uint8_t spareByte2 = 0;
    uint32_t spareValue1 = 0;
    uint32_t spareValue2 = 0;
};

// An SMS top-up package; the short form leaves the carrier code empty.
struct StructEtemetInfo {
    std::string carrierCode;
    std::string smsText1;
    std::string smsText2;
    uint32_t price = 0;
    uint32_t amount = 0;
    uint8_t bonus = 0;
};

// An SMS carrier.
struct StructTelcoInfo {
    std::string carrierCode;
    std::string caption;
    int defaultFlag = 0;  // one byte on the wire
    uint32_t amount = 0;
};

// A card-payment package or a transfer option (whose form has no package id).
struct StructVISAInfo {
    std::string packageId;
    uint32_t price = 0;  // hundredths
    uint32_t amount = 0;
    uint8_t bonus = 0;
};

// An exchange offer.
struct StructXMoney {
    std::string offerId;
    uint32_t price = 0;
    uint32_t value = 0;
};

// One bet of the Tai Xiu table.
struct StructBetSicbo {
    uint32_t position = 0;
    uint32_t amount = 0;
};

namespace mp::wire {

// Declares the form `Name` of record `R`; `limited` as for the forms of ListForms.h.
#define MP_RECORD_FORM(Name, R, limited)                \
    struct Name {                                       \
        using Record = R;                               \
        static constexpr bool kLimited = limited;       \
        static bool read(ByteReader& r, R& rec);        \
        static bool write(ByteWriter& w, const R& rec); \
    }

MP_RECORD_FORM(PlayerGamingForm, StructPlayerGaming, true);
MP_RECORD_FORM(PlayerResultForm, StructPlayerResult, true);
MP_RECORD_FORM(CardSlotForm, StructCardSlot, false);
MP_RECORD_FORM(FriendForm, StructFriend, false);
MP_RECORD_FORM(PlayerForInviteForm, StructPlayerForInvite, false);
MP_RECORD_FORM(MailForm, StructMail, false);
MP_RECORD_FORM(TopInfoForm, StructTopInfo, false);
MP_RECORD_FORM(TopHeaderForm, StructTop_Header, false);
MP_RECORD_FORM(RoomInfoForm, StructRoomInfo, false);
MP_RECORD_FORM(TableInfoForm, StructTableInfo, false);
MP_RECORD_FORM(RoomBetForm, StructRoomBet, false);
MP_RECORD_FORM(ItemForm, StructItem, false);
MP_RECORD_FORM(ListXMoneyForm, StructListXMoney, false);
MP_RECORD_FORM(PromotionForm, StructPromotion, false);
MP_RECORD_FORM(RewardVIPForm, StructRewardVIP, false);
MP_RECORD_FORM(TaskInfoForm, StructTaskInfo, false);
// The SMS-package reply of type 88 (no carrier code) and the one with carriers of type 149.
MP_RECORD_FORM(EtemetInfo88Form, StructEtemetInfo, false);
MP_RECORD_FORM(EtemetInfo149Form, StructEtemetInfo, false);
MP_RECORD_FORM(TelcoInfoForm, StructTelcoInfo, false);
// The card-payment reply (type 92) and the transfer-option reply (type 118, no package id).
MP_RECORD_FORM(VISAInfoCardForm, StructVISAInfo, false);
MP_RECORD_FORM(VISAInfoTransferForm, StructVISAInfo, false);
MP_RECORD_FORM(XMoneyForm, StructXMoney, false);
MP_RECORD_FORM(BetSicboForm, StructBetSicbo, false);

#undef MP_RECORD_FORM

}  // namespace mp::wire
