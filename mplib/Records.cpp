// The wire forms of the packed records.
#include "mplib/Records.h"

namespace mp::wire {

namespace {

// Field conversions for record members held wider or signed in memory; each has a reading and
// a packing overload so one field walk serves both directions.
template <class T>
bool be32As(ByteReader& r, T& v) {
    // Reading goes through a local of the wire's own width, so when be32 fails the record's member
    // keeps the value it had.
    uint32_t u;
    if (!r.be32(u)) {
        return false;
    }
    // The conversion restores the sign of a signed member: the wire word 0xFFFFFF9C (4294967196)
    // becomes -100 in StructPlayerResult's change.
    v = T(u);
    return true;
}
// The io argument picks the overload: Form::read passes a ByteReader, while Form::write passes a
// ByteWriter together with a const record, which is why the value is taken by const reference
// here.
template <class T>
bool be32As(ByteWriter& w, const T& v) {
    // The cast wraps modulo 2^32, so a change of -100 is packed as 4294967196, which the reading
    // overload turns back into -100.
    return w.be32(uint32_t(v));
}
template <class T>
bool u8As(ByteReader& r, T& v) {
    uint8_t u;
    if (!r.u8(u)) {
        return false;
    }
    // The byte is unsigned before it is widened, so 200 on the wire reads as 200 and never as a
    // negative number, even into the int defaultFlag of StructTelcoInfo.
    v = T(u);
    return true;
}
template <class T>
bool u8As(ByteWriter& w, const T& v) {
    // Keeps the low eight bits only, so just the values 0 to 255 survive a round trip: 300 is
    // packed as 44, and -1 as 255, which reads back as 255.
    return w.u8(uint8_t(v));
}

}  // namespace

// Defines Form::read and Form::write from one walk over the record's wire fields (`io`, `rec`).
#define MP_FORM_FIELDS(Form, R, walk)               \
    namespace {                                     \
    template <class IO, class Rec>                  \
    bool Form##Fields(IO& io, Rec& rec) {           \
        return walk;                                \
    }                                               \
    }                                               \
    bool Form::read(ByteReader& r, R& rec) {        \
        return Form##Fields(r, rec);                \
    }                                               \
    bool Form::write(ByteWriter& w, const R& rec) { \
        return Form##Fields(w, rec);                \
    }

// In each walk below the operand order is the wire order for both directions, and it may differ
// from the struct's: RewardVIPForm packs name before imageUrl and value before price. Reordering
// operands therefore changes the format. The && chain stops at the first failure, leaving earlier
// fields already read or written, so a record whose read returned false may be half filled. It
// also guarantees that CardSlotForm has handled cardCount before cards uses it. Members a walk
// omits, such as value5 of StructTableInfo or packageId in VISAInfoTransferForm, are left
// untouched by reading. Where lastText appears, it ends the walk.
MP_FORM_FIELDS(PlayerGamingForm, StructPlayerGaming, io.text(rec.userName) && io.u8(rec.value))
MP_FORM_FIELDS(PlayerResultForm, StructPlayerResult,
               io.text(rec.userName) && io.be32(rec.balance) && be32As(io, rec.change))
MP_FORM_FIELDS(CardSlotForm, StructCardSlot,
               io.u8(rec.slot) && io.cardCount(rec.cardCount, rec.cards) &&
                   io.cards(rec.cardCount, rec.cards))
MP_FORM_FIELDS(FriendForm, StructFriend,
               io.text(rec.fullName) && io.text(rec.userName) && io.text(rec.facebookId) &&
                   io.u8(rec.avatarId) && io.be16(rec.level) && io.be32(rec.balanceFree) &&
                   io.be32(rec.balanceGold) && io.u8(rec.friendStatus) && io.u8(rec.onlineStatus))
MP_FORM_FIELDS(PlayerForInviteForm, StructPlayerForInvite,
               io.text(rec.fullName) && io.text(rec.userName) && io.text(rec.facebookId) &&
                   io.u8(rec.avatarId) && io.be16(rec.level) && io.be32(rec.balance))
MP_FORM_FIELDS(MailForm, StructMail,
               io.text(rec.receiverName) && io.text(rec.partnerName) && io.text(rec.title) &&
                   io.text(rec.content) && io.u8(rec.originFlag) && io.be32(rec.sentTime) &&
                   io.u8(rec.readFlag) && io.be32(rec.mailId))
MP_FORM_FIELDS(TopInfoForm, StructTopInfo,
               io.text(rec.userName) && io.text(rec.displayName) && io.text(rec.facebookId) &&
                   io.be32(rec.avatarId) && io.be32(rec.firstValue) && io.be32(rec.secondValue))
MP_FORM_FIELDS(TopHeaderForm, StructTop_Header, io.u8(rec.code) && io.lastText(rec.name))
MP_FORM_FIELDS(RoomInfoForm, StructRoomInfo,
               io.be32(rec.value1) && io.be32(rec.value2) && io.be32(rec.value3))
MP_FORM_FIELDS(TableInfoForm, StructTableInfo,
               io.be32(rec.value1) && io.be32(rec.value2) && io.be32(rec.value3) && io.be32(rec.value4) &&
                   u8As(io, rec.byteValue1) && u8As(io, rec.byteValue2))
MP_FORM_FIELDS(RoomBetForm, StructRoomBet,
               io.be32(rec.roomId) && io.be32(rec.betAmount) && io.be32(rec.value3) && io.u8(rec.flag))
MP_FORM_FIELDS(ItemForm, StructItem,
               io.be32(rec.itemId) && io.be32(rec.duration) && io.be32(rec.value3) && io.u8(rec.flag))
MP_FORM_FIELDS(ListXMoneyForm, StructListXMoney,
               io.u8(rec.kind) && io.be32(rec.firstAmount) && io.be32(rec.secondAmount))
MP_FORM_FIELDS(PromotionForm, StructPromotion, io.le32(rec.cardValue) && io.le32(rec.bonusPercent))
MP_FORM_FIELDS(RewardVIPForm, StructRewardVIP,
               io.text(rec.code) && io.text(rec.name) && io.text(rec.imageUrl) && io.be32(rec.value) &&
                   io.be32(rec.price))
MP_FORM_FIELDS(TaskInfoForm, StructTaskInfo,
               io.be32(rec.taskId) && io.be32(rec.progress) && io.be32(rec.target) &&
                   io.be32(rec.rewardFree) && io.be32(rec.rewardGold) && io.u8(rec.state) &&
                   io.text(rec.name) && io.lastText(rec.detail))
MP_FORM_FIELDS(EtemetInfo88Form, StructEtemetInfo,
               io.text(rec.smsText1) && io.text(rec.smsText2) && io.be32(rec.price) && io.be32(rec.amount) &&
                   io.u8(rec.bonus))
MP_FORM_FIELDS(EtemetInfo149Form, StructEtemetInfo,
               io.text(rec.carrierCode) && io.text(rec.smsText1) && io.text(rec.smsText2) &&
                   io.be32(rec.price) && io.be32(rec.amount) && io.u8(rec.bonus))
MP_FORM_FIELDS(TelcoInfoForm, StructTelcoInfo,
               io.text(rec.carrierCode) && io.text(rec.caption) && u8As(io, rec.defaultFlag) &&
                   io.be32(rec.amount))
MP_FORM_FIELDS(VISAInfoCardForm, StructVISAInfo,
               io.text(rec.packageId) && io.be32(rec.price) && io.be32(rec.amount) && io.u8(rec.bonus))
MP_FORM_FIELDS(VISAInfoTransferForm, StructVISAInfo,
               io.be32(rec.price) && io.be32(rec.amount) && io.u8(rec.bonus))
MP_FORM_FIELDS(XMoneyForm, StructXMoney, io.text(rec.offerId) && io.be32(rec.price) && io.be32(rec.value))
MP_FORM_FIELDS(BetSicboForm, StructBetSicbo, io.be32(rec.position) && io.be32(rec.amount))

#undef MP_FORM_FIELDS

}  // namespace mp::wire
