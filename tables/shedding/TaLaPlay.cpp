// Ta La (both tables): the buttons and the turns: draw, eat, discard, lay down and send, the
// checks that refuse a move before anything is sent, and the card notifies that move cards
// between hands, discard piles and laid-down melds.
#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/TaLaPlay.h"

namespace {

using Cards = std::vector<StructCard>;
using MeldList = std::vector<Cards>;

// The distance _taLaRaise adds and _taLaLower takes off again; both use this one value so that a
// card raised and then lowered ends where it lay.
constexpr float kRaise = 40;
// The own discards that open the lay-down turn.

StructCard cardOf(CardItem* card, bool withEatenMark = true) {
    // The record's third value is the eaten flag. Callers pass false where a card is to be treated
    // as a plain one, as when it is tried against melds already on the table.
    return StructCard(static_cast<uint8_t>(card->getCardNumber()), static_cast<uint8_t>(card->getCardType()),
                      withEatenMark && card->getCardEat() ? 1 : 0);
}

bool sameCard(CardItem* card, int number, int suit) {
    return card->getCardNumber() == number && card->getCardType() == suit;
}

bool contains(const Cards& cards, const StructCard& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The key is looked up in the loaded text file, so the words shown follow that file and not this
// code.
void toast(const char* key) {
    ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(key));
}

// The melds of a split, the leftover group dropped, empty melds skipped.
MeldList meldsOf(const MeldList& split) {
    // The last group of a split holds the leftovers. Writing the bound as i + 1 < size keeps an
    // empty split from wrapping the unsigned size round: with 0 groups the test is 1 < 0 and the
    // loop is not entered.
    MeldList melds;
    for (size_t i = 0; i + 1 < split.size(); ++i) {
        if (!split[i].empty())
            melds.push_back(split[i]);
    }
    return melds;
}

// How far a card of a restored lay-down or send phase is raised, and the raised tag.
constexpr float kLayDownRaise = 25;
// Equal to kRaise, so a card raised by a restored send phase goes back to its place when
// _taLaLower takes it down after the send notify.
constexpr float kSendRaise = 40;

// With eaten false the flag is 0 for every record; with eaten true a card keeps its eaten mark,
// which the meld search receives along with number and suit.
std::vector<StructCard> recordsOf(const std::vector<CardItem*>& cards, bool eaten) {
    std::vector<StructCard> records;
    for (CardItem* card : cards)
        records.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                             static_cast<uint8_t>(card->getCardType()),
                             static_cast<uint8_t>(eaten && card->getCardEat() ? 1 : 0));
    return records;
}

// The melds of a hand by the table's meld search: its answer less the leftovers (the last group).
std::vector<std::vector<StructCard>> meldsOf(bool eight, const std::vector<StructCard>& hand) {
    std::vector<std::vector<StructCard>> groups =
        eight ? TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand)
              : TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
    // pop_back on an empty vector is undefined, so an answer without groups is returned as it is
    // and reads as no melds.
    if (!groups.empty())
        groups.pop_back();
    return groups;
}

// A card already up is left alone, so a card listed twice among the suggestions is lifted once.
void raise(CardItem* card, float dy) {
    if (card->isRaised())
        return;
    card->setPositionPrivate(card->getPositionPrivate() + engine::Vec2(0, dy));
    card->setRaised(true);
}

}  // namespace

// Maps each wire type to its handler, with the handler's name as text and the tables it serves.
// The rows are static: they are built on the first call and the same vector is returned after
// that.
const std::vector<SheddingRoute>& TaLaPlay::routes() const {
    using S = SheddingScene;
    // The two bits together give 8 | 16 = 24. The swap of positions is the one row kept to the
    // eight-card table.
    constexpr uint8_t kTaLaTables = kBitTala | kBitTala8;
    static const std::vector<SheddingRoute> rows = {
        {MpTaLaStartGameNotifyMessage::kWireType, S::on<&TaLaPlay::_startTaLaNotify>, "excuteStartNotify",
         kTaLaTables},
        {MpPutCardNotifyMessage::kWireType, S::on<&TaLaPlay::_taLaPutCardNotify>, "excutePutCardNotify",
         kTaLaTables},
        {MpGetCardNotifyMessage::kWireType, S::on<&TaLaPlay::excuteGetCardNotify>, "excuteGetCardNotify",
         kTaLaTables},
        {MpEatCardNotifyMessage::kWireType, S::on<&TaLaPlay::excuteEatCardNotify>, "excuteEatCardNotify",
         kTaLaTables},
        {MpDownCardNotifyMessage::kWireType, S::on<&TaLaPlay::_taLaDownCardNotify>, "excuteDownCardNotify",
         kTaLaTables},
        {MpResultGameNotifyMessage::kWireType, S::on<&TaLaPlay::_taLaResultNotify>, "excuteResultNotify",
         kTaLaTables},
        {MpSentCardNotifyMessage::kWireType, S::on<&TaLaPlay::excuteSendCardNotify>, "excuteSendCardNotify",
         kTaLaTables},
        {MpSwapPositionNotifyMessage::kWireType, S::on<&TaLaPlay::excuteSwapPosition>, "excuteSwapPosition",
         kBitTala8},
    };
    return rows;
}

// ---- Seats, the meld search and the own hand ----

int TaLaPlay::_taLaSeatOf(const std::string& name) const {
    // Turns a user name into a seat this table can show, or -1. The seat must lie below both the
    // variant's seats and the current layout: with 4 seats in the variant and a layout of 2, seat
    // 3 gives -1. Callers test for a negative value before they index m_seats.
    const int seat = m_table._getPlayer(name);
    return seat >= 0 && seat < std::min(m_variant.seats, m_state.seatCount) ? seat : -1;
}

// Keeps the melds in order and drops a whole meld as soon as one of its cards was used by a kept
// meld or occurs twice within itself. If 3-4-5 of one suit is kept, a following set of fives that
// holds the same 5 is dropped, and repeated tells the caller so.
MeldList TaLaPlay::_taLaMeldsSentOnce(const MeldList& melds, bool& repeated) {
    MeldList kept;
    Cards taken;
    repeated = false;
    for (const Cards& meld : melds) {
        // The meld is checked against a copy. The copy replaces taken only when the meld is kept,
        // so the cards of a dropped meld do not block later melds.
        Cards seen = taken;
        bool again = false;
        for (const StructCard& card : meld) {
            again = again || contains(seen, card);
            seen.push_back(card);
        }
        if (again) {
            engine::Log::line("Ta La lay-down: a meld repeating a card stays in the hand");
            repeated = true;
            continue;
        }
        taken = std::move(seen);
        kept.push_back(meld);
    }
    return kept;
}

// Every check here reads the answer the same way: the last group is the cards left over, the
// groups before it are melds. An empty answer has no last group, so callers test for it before
// calling back().
MeldList TaLaPlay::_taLaSplit(Cards cards) const {
    if (m_variant.rules == CardRules::TaLaEight)
        return TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(std::move(cards));
    return TalaAlgorithm::create()->calculatorMultiCardDeck(std::move(cards));
}

Cards TaLaPlay::_taLaHandCards() const {
    Cards hand;
    for (CardItem* card : m_ownHand)
        hand.push_back(cardOf(card));
    return hand;
}

// Tries the eat without touching the hand: the card is added to a copy of the hand as an eaten
// one, the copy is split, and the eat is allowed if no eaten card is left over and the new card
// lands in a meld. A null card or an empty split refuses it.
bool TaLaPlay::_isEatCardUser(CardItem* card) {
    if (!card)
        return false;
    const StructCard candidate = cardOf(card, false);
    Cards hand = _taLaHandCards();
    // The flag 1 marks the candidate as eaten, so that if it fits no meld it shows up among the
    // leftovers as a flagged card and the check below refuses it.
    hand.emplace_back(candidate.number, candidate.suit, 1);
    const MeldList split = _taLaSplit(hand);
    if (split.empty())
        return false;
    // An eaten card among the leftovers, be it the new one or one taken earlier, means the hand
    // can't place its eaten cards in melds.
    const Cards& rest = split.back();
    const bool eatenLeftOver =
        std::any_of(rest.begin(), rest.end(), [](const StructCard& c) { return c.flag != 0; });
    if (m_variant.rules == CardRules::TaLaEight) {
        // The eight-card table also counts eaten cards already laid down. With 0 or 1 held the
        // common test below decides; with more than 2 the eat is refused.
        const size_t held = _taLaEatenHeld();
        if (held > 2)
            return false;
        // With two eaten cards held a third is the last: the hand must then close.
        if (held == 2)
            return !eatenLeftOver && rest.size() <= 1 && split.size() >= 2 && split.size() <= 3;
    }
    if (split.size() < 2 || eatenLeftOver)
        return false;
    // A split with no flagged leftovers is not enough by itself: the candidate has to be found in
    // one of the melds, and the leftover group is not searched.
    for (size_t i = 0; i + 1 < split.size(); ++i) {
        if (contains(split[i], candidate))
            return true;
    }
    return false;
}

// The eaten cards the own player holds, in his hand and among his melds.
size_t TaLaPlay::_taLaEatenHeld() const {
    // Both places count because an eaten card leaves m_ownHand when its meld is laid down, yet
    // still belongs to the number of eats that _isEatCardUser limits.
    size_t held = 0;
    for (CardItem* own : m_ownHand)
        held += own->getCardEat() ? 1 : 0;
    for (CardItem* own : m_seats[0].laidDown)
        held += own->getCardEat() ? 1 : 0;
    return held;
}

// A discard is refused for a null card, for an eaten card, and when the hand without it would
// leave an eaten card outside a meld. With an eaten 5 held in a run 4-5-6, giving up the 6 is
// refused if the 5 then has no other meld.
bool TaLaPlay::_isPutCardUser(CardItem* card) {
    if (!card || card->getCardEat())
        return false;
    Cards rest;
    for (CardItem* own : m_ownHand) {
        if (!sameCard(own, card->getCardNumber(), card->getCardType()))
            rest.push_back(cardOf(own));
    }
    // The trial runs on the cards that would remain. Unmarked leftovers are no obstacle here, and
    // neither is an empty split.
    const MeldList split = _taLaSplit(rest);
    if (split.empty())
        return true;
    const Cards& left = split.back();
    return std::none_of(left.begin(), left.end(), [](const StructCard& c) { return c.flag != 0; });
}

// Adds the card to one meld and splits the result. The card fits if nothing is left over: 3-4-5
// with a 6 of the same suit closes, while with a 9 some card remains and the answer is false.
bool TaLaPlay::_isSendCardUser(StructCard card, Cards meld) {
    meld.push_back(card);
    const MeldList split = _taLaSplit(std::move(meld));
    return split.size() >= 2 && split.back().empty();
}

// The cards a seat has laid down lie in one flat list, so they are first split into melds again
// and the card is tried on each of them. Fewer than three cards can't form a meld and are refused
// before the search.
bool TaLaPlay::_isSendCardUser(CardItem* card, std::vector<CardItem*> laidDown) {
    if (!card || laidDown.size() < 3)
        return false;
    Cards laid;
    // The eaten marks are dropped, since who took a card no longer matters once it lies on the
    // table.
    for (CardItem* item : laidDown)
        laid.push_back(cardOf(item, false));
    const MeldList split = _taLaSplit(laid);
    if (split.size() < 2)
        return false;
    for (size_t i = 0; i + 1 < split.size(); ++i) {
        if (_isSendCardUser(cardOf(card, false), split[i]))
            return true;
    }
    return false;
}

// This form asks one thing, whether the card may leave the hand at all: an eaten card may not.
// Whether it fits a meld is the business of the other two forms.
bool TaLaPlay::_isSendCardUser(CardItem* card) {
    return card && !card->getCardEat();
}

void TaLaPlay::_taLaRaise(CardItem* card) {
    card->setPositionPrivate(card->getPositionPrivate() + engine::Vec2(0, kRaise));
    card->setRaised(true);
}

void TaLaPlay::_taLaLower(CardItem* card) {
    card->setPositionPrivate(card->getPositionPrivate() - engine::Vec2(0, kRaise));
    card->setRaised(false);
}

// Collects own cards for every seat that has laid down at least three cards. Each seat starts from
// the full hand, so a card that fits the melds of two seats is listed twice; callers check the
// raised mark before they lift a card.
std::vector<CardItem*> TaLaPlay::_taLaSendSuggestion() {
    std::vector<CardItem*> found;
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s) {
        const SheddingSeat& seat = m_seats[static_cast<size_t>(s)];
        if (seat.laidDownFlag && seat.laidDown.size() >= 3)
            _taLaSendableTo(seat.laidDown, found);
    }
    return found;
}

// The own cards that extend a seat's melds; each accepted card extends them for the cards after it.
void TaLaPlay::_taLaSendableTo(std::vector<CardItem*> working, std::vector<CardItem*>& found) {
    // Both lists are copies, so trying cards changes neither the hand nor the table. An accepted
    // card moves from one copy to the other and can carry the next one.
    std::vector<CardItem*> hand = m_ownHand;
    // Passes repeat until one adds nothing. With 3-4-5 on the table and 7, 6 of that suit in the
    // hand, the first pass refuses the 7 and takes the 6; the second pass then takes the 7.
    for (bool added = true; added;) {
        added = false;
        for (size_t i = 0; i < hand.size();) {
            if (_isSendCardUser(hand[i], working)) {
                found.push_back(hand[i]);
                working.push_back(hand[i]);
                // After the erase the next card has moved into place i, so i goes up only when a
                // card is refused.
                hand.erase(hand.begin() + static_cast<std::ptrdiff_t>(i));
                added = true;
            } else {
                ++i;
            }
        }
    }
}

// Prepares the own lay-down: the cards of the melds found are raised for the player to confirm
// with the right button. Without a meld there is nothing to confirm, so an empty lay-down goes out
// at once.
void TaLaPlay::_taLaPreselect(bool afterDiscard) {
    const MeldList melds = meldsOf(_taLaSplit(_taLaHandCards()));
    if (melds.empty()) {
        // A watcher, or a player outside the running game, must not answer for the seat he is
        // looking at, so nothing is sent then.
        if (!m_table.isSeated() || !m_table._ownInGame())
            return;
        toast("txt_gaming_user_havent_deck");
        SheddingScene::sendRequest<MpDownCardRequestMessage>();
        m_state.layDown = false;
        if (afterDiscard)
            m_state.sendPhase = false;
        return;
    }
    // The eight-card table raises what its search picks as the best list; Ta La raises the cards
    // of every meld found.
    const Cards chosen = m_variant.rules == CardRules::TaLaEight
                             ? TaLa8CardAlgorithm::getInstance()->getBestList(melds)
                             : TalaAlgorithm::create()->_merge(melds);
    for (CardItem* card : m_ownHand) {
        // A card the player has raised himself stays as it is; raising it again would add another
        // 40 to its position.
        if (!card->isRaised() && contains(chosen, cardOf(card, false)))
            _taLaRaise(card);
    }
}

// ---- The buttons ----

bool TaLaPlay::_taLaMayAct() const {
    // The buttons do nothing while cards are being dealt, before the first turn is announced, and
    // for a watcher.
    return !m_state.dealing && m_state.ownState != OwnState::Starting && m_table.isSeated();
}

// The left button draws when an eat is on offer, which passes up the offered card. It sends cards
// in the send phase and goes on to the next game after a result; in other states it only clicks.
void TaLaPlay::actionLeft() {
    if (!_taLaMayAct())
        return;
    m_table.playEffect("snd_click.mp3");
    switch (m_state.ownState) {
        case OwnState::MayEat:
            SheddingScene::sendRequest<MpGetCardRequestMessage>();
            break;
        case OwnState::MaySend:
            _taLaSend();
            break;
        case OwnState::Finished:
            _taLaNextGame();
            break;
        default:
            break;
    }
}

// The right button takes the eat on offer, lays down, or discards. In the send phase a discard
// also ends the sending, hence the true passed to _taLaPutCard.
void TaLaPlay::actionRight() {
    if (!_taLaMayAct())
        return;
    m_table.playEffect("snd_click.mp3");
    switch (m_state.ownState) {
        case OwnState::MayEat:
            SheddingScene::sendRequest<MpEatCardRequestMessage>();
            break;
        case OwnState::LayDownTurn:
            _taLaLayDown();
            break;
        case OwnState::MaySend:
            _taLaPutCard(true);
            break;
        default:
            // In the remaining states drawn decides: a player who has his card discards, one who
            // has not asks for a card. The flag is set by the draw and eat notifies and cleared
            // when the turn passes.
            if (m_state.drawn)
                _putCardMainUser();
            else
                SheddingScene::sendRequest<MpGetCardRequestMessage>();
            break;
    }
}

void TaLaPlay::_putCardMainUser() {
    _taLaPutCard(false);
}

// Checks the discard and then asks for it; the card itself moves when the put-card notify comes
// back. If several cards are raised, the first one in hand order is used.
void TaLaPlay::_taLaPutCard(bool sendNothingFirst) {
    auto raised =
        std::find_if(m_ownHand.begin(), m_ownHand.end(), [](CardItem* card) { return card->isRaised(); });
    if (raised == m_ownHand.end()) {
        toast("txt_gaming_please_choose_card");
        return;
    }
    if (!_isPutCardUser(*raised)) {
        toast("txt_gaming_cannot_putcard");
        return;
    }
    // The empty send goes out after both checks and before the discard. Sent any earlier, a
    // refused discard would already have given up the send phase.
    if (sendNothingFirst)
        _taLaSendNothing();
    SheddingScene::sendRequest<MpPutCardRequestMessage>([&](auto& message) {
        message.setCardFormat(static_cast<uint8_t>((*raised)->getCardType()));
        message.setCardNumber(static_cast<uint8_t>((*raised)->getCardNumber()));
    });
}

void TaLaPlay::_taLaSendNothing() {
    SheddingScene::sendRequest<MpSentCardRequestMessage>();
}

// With no card raised the request carries no melds and the player lays down nothing. Otherwise the
// raised cards are split into melds and those are sent.
void TaLaPlay::_taLaLayDown() {
    Cards raised;
    for (CardItem* card : m_ownHand) {
        if (card->isRaised())
            raised.push_back(cardOf(card));
    }
    if (raised.empty()) {
        SheddingScene::sendRequest<MpDownCardRequestMessage>();
        return;
    }
    const MeldList split = _taLaSplit(raised);
    bool repeated = false;
    const MeldList melds = _taLaMeldsSentOnce(meldsOf(split), repeated);
    // Ta La lays down exactly the raised cards; Ta La 8 sends the melds found and the raised
    // leftovers stay in the hand.
    if (m_variant.rules != CardRules::TaLaEight) {
        // The raised cards must all be used: at least one meld in front and an empty leftover
        // group. Four raised cards of which three form a meld are refused in Ta La, whereas Ta La
        // 8 sends that meld and keeps the fourth.
        const bool exact = split.size() >= 2 && !split.front().empty() && split.back().empty();
        if (!exact || repeated) {
            toast("txt_gaming_deck_isnt_invalid");
            return;
        }
    }
    SheddingScene::sendRequest<MpDownCardRequestMessage>([&](auto& message) {
        // The list is left unset when no meld was found, which Ta La 8 can reach with raised cards
        // that don't match.
        if (!melds.empty())
            message.setLstDownCard(melds);
    });
}

// Three steps in order of preference: send the raised cards, else raise the suggested ones, else
// tell the server that nothing is sent. After a suggestion the state stays MaySend, so a second
// press finds the cards raised and sends them.
void TaLaPlay::_taLaSend() {
    std::vector<CardItem*> raised;
    for (CardItem* card : m_ownHand) {
        if (card->isRaised())
            raised.push_back(card);
    }
    if (!raised.empty()) {
        Cards cards;
        for (CardItem* card : raised) {
            // One eaten card among the raised ones stops the whole send before any request goes
            // out.
            if (!_isSendCardUser(card)) {
                toast("txt_gaming_cannot_sendcard");
                m_state.sendPhase = false;
                return;
            }
            cards.push_back(cardOf(card));
        }
        SheddingScene::sendRequest<MpSentCardRequestMessage>(
            [&](auto& message) { message.setLstCardSent(cards); });
        m_state.sendPhase = true;
        return;
    }
    const std::vector<CardItem*> suggested = _taLaSendSuggestion();
    if (!suggested.empty()) {
        for (CardItem* card : suggested) {
            if (!card->isRaised())
                _taLaRaise(card);
        }
        m_state.sendPhase = true;
        return;
    }
    _taLaSendNothing();
    m_state.send = false;
    m_state.sendPhase = false;
}

// Clears the finished game from the table and shows the ready button again. The turn values go
// back first, then the cards, then the rank signs, and the ready step comes last so that it finds
// a waiting table.
void TaLaPlay::_taLaNextGame() {
    m_state.roomState = RoomState::Waiting;
    m_state.ownState = OwnState::Waiting;
    m_state.currentSeat = -1;
    m_state.drawn = true;
    m_state.startingPlayer.clear();
    // Reset before the cards are removed, so that the touch state does not keep pointing at a card
    // that has left the hand.
    m_state.touchedCard = nullptr;
    for (SheddingSeat& seat : m_seats)
        seat.laidDownFlag = false;
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s) {
        if (m_seats[static_cast<size_t>(s)].avatar)
            m_table._removeAllCardUser(s);
    }
    for (SheddingSeat& seat : m_seats) {
        if (seat.rankSign)
            seat.rankSign->setVisible(false);
    }
    // The caption has to change before processReady runs below.
    if (m_variant.readyReadsResume)
        m_texts.ready = m_texts.resume;
    m_screen.ready->setVisible(true);
    m_table.processReady();
}

// ---- The card notifies ----

void TaLaPlay::excuteGetCardNotify(const Message& message) {
    const MpGetCardNotifyMessage::Reader notify(message);
    std::string name;
    uint8_t number = 0;
    uint8_t suit = 0;
    notify.getUsername(name);
    notify.getCardNumber(number);
    notify.getCardFormat(suit);
    const int seat = _taLaSeatOf(name);
    if (seat < 0)
        return;
    if (seat != 0) {
        m_table._addUserExecute(seat, 0, 0, uint8_t{0}, true);
        return;
    }
    if (m_table.isSeated())
        m_table.playEffect("snd_dealcard1.mp3");
    else
        number = suit = 0;
    m_table._addUserExecute(0, number, suit, uint8_t{0}, true);
    m_state.drawn = true;
    m_table._placementCardUser(0, false);
    m_table._sortCardOtherUser(0, true);
    m_state.ownState = OwnState::MustDiscard;
    // Ta La's limit is 3 and the eight-card table's is 4: with three own discards on the pile, the
    // next draw in Ta La opens the lay-down turn in place of a plain discard. The state is set to
    // MustDiscard first and replaced here.
    if (m_seats[0].discards.size() == m_variant.layTurnDiscards) {
        m_state.ownState = OwnState::LayDownTurn;
        _taLaPreselect(false);
    }
}

// Moves a discard to its pile and hands the turn on. The outcome depends on next: another name
// passes the turn and may offer an eat, while the own name again keeps the turn and opens the
// lay-down.
void TaLaPlay::_taLaPutCardNotify(const Message& message) {
    const MpPutCardNotifyMessage::Reader notify(message);
    std::string name;
    std::string next;
    uint8_t number = 0;
    uint8_t suit = 0;
    uint32_t time = 0;
    notify.getUsername(name);
    notify.getNextUser(next);
    notify.getCardNumber(number);
    notify.getCardFormat(suit);
    notify.getTime(time);
    // A notify can arrive while the deal is still being shown; the deal is ended first so that the
    // discard finds the hands in place.
    if (m_state.dealing)
        m_table._endDeal(true);
    m_state.lastDiscarder = name;
    // The first notify after a deal just names who begins. It starts that player's clock and
    // returns before any card is moved, and leaving Starting is what frees the buttons.
    if (m_state.ownState == OwnState::Starting) {
        m_state.currentSeat = _taLaSeatOf(next);
        _taLaRunClock(m_state.currentSeat, time);
        m_state.ownState = OwnState::MustDiscard;
        return;
    }
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s) {
        if (SheddingAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar)
            avatar->stopTime();
    }
    const int from = _taLaSeatOf(name);
    if (from >= 0)
        _taLaDiscard(from, number, suit);
    if (next != name) {
        // The seat is set before _taLaOfferEat, which looks at currentSeat. The own state is set
        // to Waiting before it too, since the offer may raise it to MayEat and would be
        // overwritten if the order were turned round.
        m_state.currentSeat = _taLaSeatOf(next);
        if (m_state.currentSeat == 0)
            m_state.ownState = OwnState::Waiting;
        _taLaRunClock(m_state.currentSeat, time);
        m_state.drawn = false;
        _taLaOfferEat(from);
    } else if (from == 0) {
        m_state.ownState = OwnState::LayDownTurn;
        _taLaPreselect(true);
        m_table._placementCardUser(0, false);
    }
}

// The clock of a seat on screen (none for -1) runs for `time` seconds.
void TaLaPlay::_taLaRunClock(int seat, uint32_t time) {
    // A seat of -1, for a user not on screen, must not reach seatAt, and a seat without a widget
    // has no clock to run.
    if (SheddingSeat* slot = seat >= 0 ? m_table.seatAt(seat) : nullptr) {
        if (slot->avatar)
            slot->avatar->runTime(static_cast<float>(time));
    }
}

// The seat's discard goes onto its pile; the own hand marks its melds anew.
void TaLaPlay::_taLaDiscard(int from, uint8_t number, uint8_t suit) {
    m_table.playEffect("snd_deal_card.mp3");
    m_table._addUserDropCard(from, number, suit);
    if (from == 0) {
        // Taking a card away can break a meld or form another, so the marks are worked out from
        // the hand that remains.
        const MeldList split = _taLaSplit(_taLaHandCards());
        for (size_t g = 0; g < split.size(); ++g) {
            // The last group is the leftovers. With three groups, 0 and 1 are marked as melds and
            // 2 is not; a single group counts as leftovers.
            const bool inMeld = split.size() > 1 && g + 1 < split.size();
            for (const StructCard& c : split[g]) {
                if (CardItem* card = m_table._getCardItem(0, c.number, c.suit)) {
                    card->setCardDeck(inMeld);
                    card->setCardMain(true);
                }
            }
        }
        m_table._placementCardUser(0, false);
    }
    m_table._sortCardOtherUser(from, true);
}

// On the own turn, the discard of the seat before (1 to 3) may be eaten.
void TaLaPlay::_taLaOfferEat(int from) {
    // Seat 0 is the own pile, from which one can't eat, and -1 stands for a player without a seat
    // here.
    if (m_state.currentSeat != 0 || from < 1 || from > 3)
        return;
    const auto& pile = m_seats[static_cast<size_t>(from)].discards;
    if (!pile.empty() && _isEatCardUser(pile.back()))
        m_state.ownState = OwnState::MayEat;
}

// Handles an eat in a fixed order: money first, then the card, then the turn. The eater must
// discard next, or lay down if he is the own player and has reached the discard limit.
void TaLaPlay::excuteEatCardNotify(const Message& message) {
    const MpEatCardNotifyMessage::Reader notify(message);
    std::vector<StructPlayerResult> records;
    notify.getLstPlayerResult(records);
    // The records are read by position, giver first and eater second, so any other count is
    // dropped before they are indexed.
    if (records.size() != 2)
        return;
    uint8_t number = 0;
    uint8_t suit = 0;
    uint8_t type = 0;
    notify.getCardNumber(number);
    notify.getCardFormat(suit);
    notify.getType(type);
    const StructPlayerResult& giver = records[0];
    const StructPlayerResult& eater = records[1];
    // Set before the card moves, because _taLaMoveEaten evens out the piles around this name.
    m_state.lastDiscarder = giver.userName;
    const int g = _taLaSeatOf(giver.userName);
    const int e = _taLaSeatOf(eater.userName);
    if (e >= 0) {
        _taLaEatMoney(giver, eater, g, e, type);
        if (!_taLaMoveEaten(g, e, number, suit))
            return;
    }
    m_state.ownState = OwnState::MustDiscard;
    if (e == 0 && m_seats[0].discards.size() == m_variant.layTurnDiscards) {
        m_state.ownState = OwnState::LayDownTurn;
        _taLaPreselect(false);
    }
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s)
        m_table._sortCardOtherUser(s, true);
    m_state.drawn = true;
}

// The money an eat moves between the giver and the eater, its effects and the own sound.
void TaLaPlay::_taLaEatMoney(const StructPlayerResult& giver, const StructPlayerResult& eater, int g, int e,
                             uint8_t type) {
    // Both labels are shown together or not at all: without a seat for the giver the transfer is
    // not drawn. The caller has made sure that e is a seat.
    if (g >= 0) {
        _taLaShowMoneyAdd(g, giver.change, giver.balance, true);
        _taLaShowMoneyAdd(e, eater.change, eater.balance, true);
        if (type != 0) {
            // Effect 0 goes to the side that gains and 1 to the side that loses. With changes of
            // -500 and 500 the giver gets 1 and the eater 0; a change of zero shows nothing.
            for (const auto& [seat, change] : {std::pair<int, int>{g, giver.change}, {e, eater.change}}) {
                if (change > 0)
                    _taLaShowEffect(seat, 0, true);
                else if (change < 0)
                    _taLaShowEffect(seat, 1, true);
            }
        }
    }
    if (!m_table.isSeated())
        return;
    int change = 0;
    // The sound follows the own side of the transfer. When two other players trade, change stays 0
    // and no sound is played.
    if (g == 0)
        change = giver.change;
    else if (e == 0)
        change = eater.change;
    if (change > 0)
        m_table.playEffect("snd_anbai.mp3");
    else if (change < 0)
        m_table.playEffect("snd_bianbai.mp3");
}

// The eaten card from the giver's pile into the eater's hand, face up with the eaten mark; false
// (nothing moved) when the giver has no seat on screen.
bool TaLaPlay::_taLaMoveEaten(int g, int e, uint8_t number, uint8_t suit) {
    SheddingSeat* from = g >= 0 ? m_table.seatAt(g) : nullptr;
    CardItem* card = nullptr;
    if (from) {
        auto it = std::find_if(from->discards.begin(), from->discards.end(),
                               [&](CardItem* c) { return sameCard(c, number, suit); });
        if (it != from->discards.end()) {
            card = *it;
            from->discards.erase(it);
        }
        m_table._sortCardOtherUser(g, true);
    }
    // The piles are evened after the eaten card has left the giver's pile, as the comparison of
    // lengths depends on it. This also runs when the giver has no seat, before the early return.
    _sortDropCardEquilibrate(m_state.lastDiscarder);
    if (!from)
        return false;
    if (card)
        _taLaTakeEaten(card, e);
    else {
        // The giver's pile on screen lacks the card: the eater still gets it, from the pool.
        engine::Log::line("Ta La eat: the eaten card is not on the giver's pile; it comes from the pool");
        m_table._addUserExecute(e, number, suit, uint8_t{1}, true);
    }
    if (e == 0)
        m_table._placementCardUser(0, true);
    m_table._sortCardOtherUser(e, true);
    return true;
}

// Gives the card the look and the place of an eaten card. The caller has already taken it off the
// giver's pile, so it lies in one list at a time.
void TaLaPlay::_taLaTakeEaten(CardItem* card, int e) {
    card->setCardEat(true);
    card->upCard();
    card->setColor(engine::Color3::white());
    SheddingSeat* to = m_table.seatAt(e);
    if (e == 0) {
        // In the own hand the card joins at the end; for another player it goes to the front of
        // his hand.
        m_ownHand.push_back(card);
        card->setScale(0.25f);
    } else if (to) {
        to->hand.insert(to->hand.begin(), card);
        // Opposite, at seat 2, the scale is 0.15. Seat 1 has 0.16 unless the layout has four
        // seats, where it gets 0.18 like seat 3.
        card->setScale(e == 2 ? 0.15f : e == 1 && m_state.seatCount != 4 ? 0.16f : 0.18f);
    }
}

// Lays the named player's melds on the table and passes the turn on. If the own player is named
// both as the one who laid down and as next, he goes straight on to sending. An empty name moves
// no cards and no turn.
void TaLaPlay::_taLaDownCardNotify(const Message& message) {
    const MpDownCardNotifyMessage::Reader notify(message);
    std::string name;
    std::string next;
    uint32_t time = 0;
    MeldList groups;
    notify.getUsername(name);
    notify.getNextUsername(next);
    notify.getTime(time);
    notify.getLstDownCard(groups);
    // Set before _taLaLayMelds, which changes it to MaySend for the own seat; set afterwards it
    // would undo that.
    m_state.ownState = OwnState::Waiting;
    const int seat = name.empty() ? -1 : _taLaSeatOf(name);
    if (SheddingSeat* laying = seat >= 0 ? m_table.seatAt(seat) : nullptr)
        _taLaLayMelds(seat, *laying, groups);
    if (name.empty()) {
        m_state.drawn = true;
    } else {
        m_state.currentSeat = _taLaSeatOf(next);
        SheddingSeat* current = m_state.currentSeat >= 0 ? m_table.seatAt(m_state.currentSeat) : nullptr;
        // On the eight-card table the next clock is held back while the waiting holder is visible
        // or a U choice is open. Ta La has neither, so its clock starts at once.
        const bool clockRuns =
            m_variant.rules != CardRules::TaLaEight ||
            ((!m_screen.waitHolder || !m_screen.waitHolder->isVisible()) && !m_state.uChoice);
        if (current && current->avatar && clockRuns)
            current->avatar->runTime(static_cast<float>(time));
        if (m_state.currentSeat == 0) {
            m_state.drawn = false;
            // The cards have been laid by now, so the suggestions can count the own new melds too.
            if (next == name && m_table._ownInGame())
                _taLaSendAfterLayDown();
        }
    }
    _taLaOfferEat(seat);
    m_state.layDown = true;
}

// A seat's melds laid down: onto its laid-down cards, its clock stopped (Ta La 8 keeps the clock
// of a seat whose U is awaited); the own lay-down turns to the send phase.
void TaLaPlay::_taLaLayMelds(int seat, SheddingSeat& laying, const MeldList& groups) {
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    m_table.playEffect("snd_tala_downcard.mp3");
    // The holder's tag is the awaited seat plus one: a tag of 3 stands for seat 2, whose clock
    // then keeps running.
    const bool awaitingU = eight && m_screen.waitHolder && m_screen.waitHolder->isVisible() &&
                           m_screen.waitHolder->getTag() == seat + 1;
    if (laying.avatar && !awaitingU)
        laying.avatar->stopTime();
    laying.laidDownFlag = true;
    const Cards cards =
        eight ? TaLa8CardAlgorithm::getInstance()->_merge(groups) : TalaAlgorithm::create()->_merge(groups);
    // The groups are merged into one list because a seat keeps its laid-down cards flat;
    // _isSendCardUser splits them again when it needs the melds.
    for (const StructCard& card : cards)
        m_table._addUserDownCard(seat, card.number, card.suit, card.flag);
    m_table._sortCardOtherUser(seat, true);
    m_table._sortDownOtherUser(seat, true);
    if (seat != 0)
        return;
    m_state.drawn = false;
    m_state.ownState = OwnState::MaySend;
    // The meld marks belong to cards in the hand, so they are taken off once the own cards lie on
    // the table.
    for (CardItem* card : laying.laidDown) {
        card->setCardDeck(false);
        card->setCardMain(false);
    }
}

// The own player has just laid down and keeps the turn: send, or say he sends nothing.
void TaLaPlay::_taLaSendAfterLayDown() {
    // A player with no card on the table sends nothing, and that is reported at once so that the
    // turn can go on to his discard.
    if (m_seats[0].laidDown.empty()) {
        _taLaSendNothing();
        m_state.sendPhase = false;
        return;
    }
    const std::vector<CardItem*> suggested = _taLaSendSuggestion();
    m_state.ownState = OwnState::MaySend;
    if (suggested.empty()) {
        _taLaSendNothing();
        m_state.sendPhase = false;
    } else {
        // The suggestions are only raised here; the request goes out when the player presses the
        // send button.
        for (CardItem* card : suggested) {
            if (!card->isRaised())
                _taLaRaise(card);
        }
        m_state.sendPhase = true;
    }
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s)
        m_table._sortDownOtherUser(s, true);
}

// Moves the sent cards from the sender's hand to the receivers' melds and passes the turn. One
// notify can carry cards for several receivers, one record for each.
void TaLaPlay::excuteSendCardNotify(const Message& message) {
    const MpSentCardNotifyMessage::Reader notify(message);
    std::string name;
    std::string next;
    uint32_t time = 0;
    std::vector<StructTaLaPlayer> records;
    notify.getUsername(name);
    notify.getNextUsername(next);
    notify.getTime(time);
    notify.getLstCardSent(records);
    const int from = _taLaSeatOf(name);
    if (SheddingSeat* sender = from >= 0 ? m_table.seatAt(from) : nullptr) {
        if (sender->avatar)
            sender->avatar->stopTime();
    }
    if (from == 0 && m_table.isSeated())
        m_table.playEffect("snd_dealcard1.mp3");
    m_state.currentSeat = _taLaSeatOf(next);
    _taLaRunClock(m_state.currentSeat, time);
    for (const StructTaLaPlayer& record : records) {
        const int to = _taLaSeatOf(record.userName);
        for (const StructCard& card : record.cards)
            _addUserSendCard(from, to, card.number, card.suit);
    }
    // Cards still raised after the move were not part of the send, so they go down again, with the
    // shown position set to match.
    for (CardItem* card : m_ownHand) {
        if (!card->isRaised())
            continue;
        _taLaLower(card);
        card->setPosition(card->getPositionPrivate());
    }
    // The same name again means the sender keeps the turn and now owes a discard.
    if (next == name) {
        m_state.drawn = true;
        m_state.ownState = OwnState::MustDiscard;
    }
    m_state.send = true;
    m_state.sendPhase = false;
}

// ---- Laid-down cards and discard piles ----

void TaLaPlay::_addUserSendCard(int from, int to, int number, int suit) {
    if (from < 0 || from > 3 || to < 0 || to > 3)
        return;
    SheddingSeat* source = m_table.seatAt(from);
    SheddingSeat* target = m_table.seatAt(to);
    if (!source || !target)
        return;
    std::vector<CardItem*>& hand = from == 0 ? m_ownHand : source->hand;
    if (!hand.empty()) {
        // Hands other than the own are not known by face, so their last card stands in and takes
        // on the number and suit sent. The own hand is searched for the very card, and if it is
        // not there nothing moves.
        auto it = hand.end() - 1;
        if (from == 0 && m_table.isSeated())
            it = std::find_if(hand.begin(), hand.end(),
                              [&](CardItem* c) { return sameCard(c, number, suit); });
        if (it != hand.end()) {
            CardItem* card = *it;
            card->setCardNumber(number);
            card->setCardType(suit);
            card->upCard();
            card->runOpacityFadeInOut(0, true);
            // Guards against a card entering the melds twice; the erase from the hand and the push
            // belong together.
            if (std::find(target->laidDown.begin(), target->laidDown.end(), card) == target->laidDown.end()) {
                hand.erase(it);
                target->laidDown.push_back(card);
            }
        }
    }
    for (int seat : {from, to}) {
        m_table._placementCardUser(seat, false);
        m_table._sortCardOtherUser(seat, true);
        m_table._sortDownOtherUser(seat, true);
    }
}

// Returns a copy of the pile, empty for a user without a seat, so changes to it don't reach the
// table. _taLaPileOf gives access to the pile itself.
std::vector<CardItem*> TaLaPlay::_getListDropCardByName(const std::string& name) {
    const int seat = _taLaSeatOf(name);
    const SheddingSeat* row = seat >= 0 ? m_table.seatAt(seat) : nullptr;
    return row ? row->discards : std::vector<CardItem*>{};
}

// Called after an eat has shortened the giver's pile. If the piles differ in length, the last card
// of the next longer pile moves to the named player's. With piles of 1, 1 and 2 starting from him,
// the third player gives a card and the lengths become 2, 1 and 1.
void TaLaPlay::_sortDropCardEquilibrate(std::string name) {
    m_table._sortPlayer();
    std::vector<StructTaLaPlayer> players;
    for (const StructTaLaPlayer& player : m_sortedPlayers) {
        if (!m_table._getListCardByName(player.userName).empty())
            players.push_back(player);
    }
    if (m_inGame.empty()) {
        for (auto it = players.rbegin(); it != players.rend(); ++it)
            m_inGame.push_back(StructPlayerGaming{it->userName, 0});
    }
    if (_taLaPilesEven(players))
        return;
    const std::string donor = _taLaDonor(players, name);
    if (donor.empty())
        return;
    // The donor is remembered as the starting player even when no card moves, as for a lone player
    // who is his own donor.
    m_state.startingPlayer = donor;
    if (donor == name)
        return;
    std::vector<CardItem*>* own = _taLaPileOf(name);
    std::vector<CardItem*>* from = _taLaPileOf(donor);
    if (!from || !own || from->empty())
        return;
    CardItem* card = from->back();
    if (std::find(own->begin(), own->end(), card) != own->end())
        return;
    from->pop_back();
    // The card goes in just below the top, so the player's latest discard stays last, where the
    // eat offer looks for it. An empty pile has no place before its end and takes the card at the
    // beginning.
    own->insert(own->empty() ? own->begin() : own->end() - 1, card);
    m_table._sortCardOtherUser(_taLaSeatOf(donor), true);
    m_table._sortCardOtherUser(_taLaSeatOf(name), true);
}

// The discard pile of a user with a seat on screen, or null.
std::vector<CardItem*>* TaLaPlay::_taLaPileOf(const std::string& user) {
    const int seat = _taLaSeatOf(user);
    SheddingSeat* row = seat >= 0 ? m_table.seatAt(seat) : nullptr;
    return row ? &row->discards : nullptr;
}

// Every shown player's discard pile is as long as the others (or no one is shown).
bool TaLaPlay::_taLaPilesEven(const std::vector<StructTaLaPlayer>& players) {
    bool any = false;
    size_t longest = 0;
    size_t shortest = 0;
    for (const StructTaLaPlayer& player : players) {
        const int seat = _taLaSeatOf(player.userName);
        const SheddingSeat* row = seat >= 0 ? m_table.seatAt(seat) : nullptr;
        if (!row || !row->avatar || !row->avatar->isVisible())
            continue;
        const size_t length = row->discards.size();
        // The first shown player sets both bounds; starting from the initial 0 would make shortest
        // 0 whatever the piles hold.
        longest = any ? std::max(longest, length) : length;
        shortest = any ? std::min(shortest, length) : length;
        any = true;
    }
    return !any || longest == shortest;
}

// The player after `name` whose pile is longer than his, or none. Each copied player is visited at
// most once; a lone player gives to himself.
std::string TaLaPlay::_taLaDonor(const std::vector<StructTaLaPlayer>& players, const std::string& name) {
    if (players.size() == 1)
        return players.front().userName;
    const std::vector<CardItem*>* own = _taLaPileOf(name);
    const size_t before = own ? own->size() : 0;
    std::string at = name;
    // The step count bounds the walk, so it ends even if the names never lead back to the start. A
    // user without a pile on screen is passed over.
    for (size_t step = 0; step < players.size(); ++step) {
        at = SheddingScene::_nextUser(players, at);
        const std::vector<CardItem*>* pile = _taLaPileOf(at);
        if (pile && pile->size() > before)
            return at;
    }
    return std::string();
}

// Takes up a running game after joining. The current seat, the players and the cards must be in
// place already, as the checks below read them.
void TaLaPlay::restore(const SheddingRunningGame& game) {
    // The reply's meld slots and deck count are not read: the melds and discards are those of the
    // players' card lists, and the deck count follows the card pool.
    m_state.startingPlayer = game.playerHaveMaxCard;
    m_state.lastDiscarder = game.currentPlayer;
    // Only the own player's turn is taken up. A watcher's seat 0 is another player's, whose turn
    // the table neither prepares nor answers for him (no empty lay-down or send in his name).
    if (m_state.currentSeat != 0 || !m_table._ownInGame())
        return;
    // The reply's codes are 0 for drawing or eating, 1 for laying down, 2 for sending and 3 for
    // discarding. Any other value leaves the own state as it was.
    switch (game.stateOfPlayer) {
        case 3:
            m_state.ownState = OwnState::MustDiscard;
            m_state.drawn = true;
            break;
        case 0:
            m_state.ownState = OwnState::Waiting;
            m_state.drawn = false;
            _restoreEatOffer(game.currentPlayer);
            break;
        case 1:
            m_state.ownState = OwnState::LayDownTurn;
            _restoreLayDownTurn();
            break;
        case 2:
            m_state.ownState = OwnState::MaySend;
            _restoreSendTurn();
            break;
        default:
            break;
    }
}

// The own turn's draw: the discard of the player before him may be eaten.
void TaLaPlay::_restoreEatOffer(const std::string& currentPlayer) {
    const std::string own = UserInfo::getInstance()->getUserName();
    std::string previous;
    // The last match in the sorted order wins, so previous ends as the last player in the game
    // other than the own one. The current player counts even if m_inGame lacks him.
    for (const StructTaLaPlayer& player : m_sortedPlayers) {
        const bool inGame = std::any_of(m_inGame.begin(), m_inGame.end(), [&](const StructPlayerGaming& g) {
            return g.userName == player.userName;
        });
        if ((inGame || player.userName == currentPlayer) && player.userName != own)
            previous = player.userName;
    }
    const int seat = previous.empty() ? -1 : m_table._getPlayer(previous);
    // Seat 0 is the own one and -1 means no one was found; neither has a discard to offer. If no
    // eat is possible the state stays Waiting, as set by the caller.
    const SheddingSeat* slot = seat >= 1 && seat <= 3 ? m_table.seatAt(seat) : nullptr;
    if (slot && !slot->discards.empty() && _isEatCardUser(slot->discards.back()))
        m_state.ownState = OwnState::MayEat;
}

void TaLaPlay::_restoreLayDownTurn() {
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    // The eaten marks are kept, so the search gets the same flagged hand as in a game played
    // through from the start.
    const std::vector<std::vector<StructCard>> melds = meldsOf(eight, recordsOf(m_ownHand, true));
    const std::vector<StructCard> cards = eight ? TaLa8CardAlgorithm::getInstance()->getBestList(melds)
                                                : TalaAlgorithm::create()->_merge(melds);
    // Each meld card is one of the own cards.
    for (const StructCard& card : cards) {
        if (CardItem* item = m_table._getCardItem(0, card.number, card.suit))
            raise(item, kLayDownRaise);
    }
    // With melds raised, the player confirms by button. Without any, the empty lay-down is sent
    // for him so that the game does not wait for a move he can't make.
    if (!cards.empty() || !(eight || m_table.isSeated()))
        return;
    m_state.layDown = false;
    toast("txt_gaming_user_havent_deck");
    SheddingScene::sendRequest<MpDownCardRequestMessage>(
        [](auto& message) { message.setLstDownCard(std::vector<std::vector<StructCard>>()); });
}

// Uses the same suggestions as a live send turn: nothing to send is reported at once, otherwise
// the cards are raised and the player sends them himself.
void TaLaPlay::_restoreSendTurn() {
    const std::vector<CardItem*> collected = _taLaSendSuggestion();
    if (collected.empty()) {
        m_state.send = false;
        m_state.sendPhase = false;
        SheddingScene::sendRequest<MpSentCardRequestMessage>(
            [](auto& message) { message.setLstCardSent(std::vector<StructCard>()); });
        return;
    }
    m_state.sendPhase = true;
    for (CardItem* card : collected)
        raise(card, kSendRaise);
}

// Starts a game: the old table is cleared before the new players and cards come in, since clearing
// afterwards would remove the fresh hands.
void TaLaPlay::_startTaLaNotify(const Message& message) {
    m_table._startCommon(message);
    std::vector<StructCard> cards;
    std::vector<StructPlayerGaming> players;
    readStart<MpTaLaStartGameNotifyMessage>(message, cards, players);
    _taLaClearForStart();
    m_state.dealing = true;
    m_inGame = players;
    m_state.roomState = RoomState::Running;
    m_state.ownState = OwnState::MustDiscard;
    m_state.layDown = true;
    m_state.send = true;
    m_state.sendPhase = true;
    m_table._dealCard(cards, players);
    for (SheddingSeat& seat : m_seats) {
        if (seat.avatar)
            seat.avatar->stopTime();
    }
    m_state.watching = false;
    // Starting comes after the deal call. It blocks the buttons and makes the first put-card
    // notify count as naming the first player.
    m_state.ownState = OwnState::Starting;
    _taLaResetRules(players);
    m_table._startTail(message);
}

// The last game's cards, signs and turn go before the deal (Ta La 8 shows the seats again from
// the table's list first and awaits no U).
void TaLaPlay::_taLaClearForStart() {
    if (m_variant.rules == CardRules::TaLaEight) {
        m_table._setPlayerInfo(m_allPlayers);
        m_state.uChoice = false;
        m_state.declaredLevel = -1;
    }
    // The turn values are put back before the cards go; _startTaLaNotify sets the running state
    // after this returns.
    m_state.roomState = RoomState::Waiting;
    m_state.ownState = OwnState::Waiting;
    m_state.currentSeat = -1;
    m_state.drawn = true;
    m_state.touchedCard = nullptr;
    m_state.startingPlayer.clear();
    for (int s = 0; s < m_variant.seats; ++s) {
        // The table is asked for the seat first, so m_seats is indexed just for seats it has.
        if (m_table.seatAt(s) && m_seats[static_cast<size_t>(s)].avatar)
            m_table._removeAllCardUser(s);
    }
    for (SheddingSeat& seat : m_seats) {
        stopAndHide(seat.rankSign);
        seat.laidDownFlag = false;
    }
    m_screen.ready->setVisible(false);
    m_table._dealReturnFloatingNodes();
}

// The meld engine starts afresh; Ta La 8's report box lists the game's players.
void TaLaPlay::_taLaResetRules(const std::vector<StructPlayerGaming>& players) {
    if (m_variant.rules != CardRules::TaLaEight) {
        TalaAlgorithm::create()->reset();
        return;
    }
    // The search is one shared instance, so what it holds from the last game is reset before this
    // one is played.
    TaLa8CardAlgorithm::getInstance()->reset();
    std::vector<StructTaLaPlayer> inGame;
    for (const StructTaLaPlayer& p : m_allPlayers) {
        if (std::any_of(players.begin(), players.end(),
                        [&](const StructPlayerGaming& g) { return g.userName == p.userName; }))
            inGame.push_back(p);
    }
    UserInfo::getInstance()->setLstPlayer(inGame);
}
