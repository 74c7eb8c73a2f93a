// The seated-player record's wire forms.
#include "mplib/StructTaLaPlayer.h"

namespace mp::wire {

namespace {

// One walk over the fields of a layout serves both directions: IO is a ByteReader with a
// record to fill or a ByteWriter with a record to pack.
template <class IO, class P>
bool joinFields(IO& io, P& p, PlayerLayout l) {
    const bool hasState = l != PlayerLayout::Shedding;
    const bool hasStake = l == PlayerLayout::Betting || l == PlayerLayout::Poker || l == PlayerLayout::Dice;
    const bool hasCards = l != PlayerLayout::Dice;
    bool ok = io.text(p.fullName) && io.text(p.userName) && io.text(p.facebookId) && io.u8(p.avatarId) &&
              io.be16(p.level) && io.be32(p.balance) && io.u8(p.position) && io.u8(p.roomMaster) &&
              io.u8(p.ready);
    ok = ok && (!hasState || io.u8(p.state));
    ok = ok && (l != PlayerLayout::Poker || io.u8(p.seatRole));
    ok = ok && (!hasStake || io.be32(p.stake));
    // The count sits inside the fixed part; the cards follow the whole fixed part.
    ok = ok && (!hasCards || io.cardCount(p.cardCount, p.cards));
    ok = ok && io.be32(p.joinValue) && io.be32(p.vipLevel);
    return ok && (!hasCards || io.cards(p.cardCount, p.cards));
}

template <class IO, class P>
bool playerFields(IO& io, P& p, PlayerLayout l) {
    switch (l) {
        case PlayerLayout::CardHolder:
            return io.text(p.userName) && io.cardCount(p.cardCount, p.cards) &&
                   io.cards(p.cardCount, p.cards);
        case PlayerLayout::Result:
            return io.text(p.userName) && io.u8(p.state) && io.cardCount(p.cardCount, p.cards) &&
                   io.cards(p.cardCount, p.cards);
        default:
            return joinFields(io, p, l);
    }
}

}  // namespace

bool readPlayer(ByteReader& r, StructTaLaPlayer& p, PlayerLayout layout) {
    return playerFields(r, p, layout);
}

bool writePlayer(ByteWriter& w, const StructTaLaPlayer& p, PlayerLayout layout) {
    return playerFields(w, p, layout);
}

}  // namespace mp::wire
