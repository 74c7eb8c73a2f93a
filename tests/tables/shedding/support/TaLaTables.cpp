// The Ta La rig: seated players, cards from short text into hands, piles and melds, the hall's notifies.
#include "tables/shedding/support/TaLaTables.h"

#include <algorithm>
#include <sstream>

#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "tables/shedding/TaLaPlay.h"

namespace shedding_test {

// Splits the text at white space, so an empty text gives no cards. In "7/1*" the slash is at 1:
// the number is 7, the suit 1 and the star sets flag to 1. A token that does not start with digits
// makes stoi throw.
std::vector<StructCard> cards(const std::string& text) {
    std::vector<StructCard> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const size_t slash = token.find('/');
        // stoi stops at the first character that is no digit, so the star after the suit needs no
        // stripping.
        StructCard card(static_cast<uint8_t>(std::stoi(token.substr(0, slash))),
                        static_cast<uint8_t>(std::stoi(token.substr(slash + 1))));
        card.flag = token.back() == '*' ? 1 : 0;
        out.push_back(card);
    }
    return out;
}

// Writes items in the form cards() reads, with single spaces between them and none at the end, so
// a test can compare the result with a literal.
std::string text(const std::vector<CardItem*>& items) {
    std::string out;
    for (CardItem* card : items) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(card->getCardNumber()) + "/" + std::to_string(card->getCardType()) +
               (card->getCardEat() ? "*" : "");
    }
    return out;
}

// count may be at most 4, the number of names in kPlayers. The index in kPlayers is also the seat,
// so "lan_pham" at seat 0 is the own player, whose hand stays empty until hand() fills it.
SheddingScene* TaLaTables::table(Table which, int count) {
    std::vector<StructTaLaPlayer> players;
    for (int s = 0; s < count; ++s)
        players.push_back(player(kPlayers[s], static_cast<uint8_t>(s)));
    SheddingScene* scene = open(which, players);
    seat(scene, count);
    for (int s = 0; s < count; ++s) {
        SheddingAvatar* avatar = scene->seatSlots()[static_cast<size_t>(s)].avatar;
        avatar->setName(kPlayers[s]);
        avatar->setVisible(true);
        // Gives each seat's invite button a place of its own: seat 2 gets 600, 182.
        scene->seatSlots()[static_cast<size_t>(s)].invite->setPosition(400 + 100 * s, 62 + 60 * s);
    }
    // The other players hold face-down cards.
    for (int s = 1; s < count; ++s)
        list(scene, scene->seatSlots()[static_cast<size_t>(s)].hand, "0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0");
    scene->state().seated = true;
    scene->_sortPlayer();
    scene->state().roomState = static_cast<RoomState>(RoomState::Running);
    // Every listed player takes part in the running game.
    for (const StructTaLaPlayer& p : players)
        scene->inGamePlayers().push_back(StructPlayerGaming{p.userName, 0});
    return scene;
}

// Moves a card item from the pool to the caller, who has to put it into a row of the table, as the
// pool no longer lists it. The pool must not be empty, since back() has no check. Any flag other
// than 0 marks the card as eaten.
CardItem* TaLaTables::take(SheddingScene* scene, const StructCard& card) {
    CardItem* item = scene->cardPool().back();
    scene->cardPool().pop_back();
    item->setCardNumber(card.number);
    item->setCardType(card.suit);
    item->setCardEat(card.flag != 0);
    item->setVisible(true);
    return item;
}

// Appends to ownHand and leaves the cards already there, so repeated calls add up.
void TaLaTables::hand(SheddingScene* scene, const std::string& shown) {
    for (const StructCard& card : cards(shown))
        scene->ownHand().push_back(take(scene, card));
}

void TaLaTables::list(SheddingScene* scene, std::vector<CardItem*>& to, const std::string& shown) {
    for (const StructCard& card : cards(shown))
        to.push_back(take(scene, card));
}

void TaLaTables::pile(SheddingScene* scene, int seat, const std::string& shown) {
    list(scene, scene->seatSlots()[static_cast<size_t>(seat)].discards, shown);
}

// The flag is set even for an empty text, which makes a seat that has had its lay-down turn but
// shows no cards.
void TaLaTables::laid(SheddingScene* scene, int seat, const std::string& shown) {
    scene->seatSlots()[static_cast<size_t>(seat)].laidDownFlag = true;
    list(scene, scene->seatSlots()[static_cast<size_t>(seat)].laidDown, shown);
}

// Goes through the table's own raising code. Each index counts from 0 in the hand as it stands at
// that moment and must be below its size.
void TaLaTables::raise(SheddingScene* scene, std::vector<size_t> indexes) {
    for (size_t i : indexes)
        scene->taLaPlay()._taLaRaise(scene->ownHand()[i]);
}

// Keeps the order of the hand, so the expected text has to list the cards from first to last as
// held.
std::string TaLaTables::raised(SheddingScene* scene) {
    std::vector<CardItem*> up;
    for (CardItem* card : scene->ownHand()) {
        if (card->isRaised())
            up.push_back(card);
    }
    return text(up);
}

// The queue has its oldest message at the back, hence the reverse walk. The pointers are borrowed:
// the queue owns the messages, and a pointer is good only as long as its message lives.
std::vector<const mp::protocol::MpMessage*> TaLaTables::sent() {
    std::vector<const mp::protocol::MpMessage*> out;
    const auto& queued = MpClientManager::getInstance()->getQueuedMessages();
    for (auto it = queued.rbegin(); it != queued.rend(); ++it)
        out.push_back(it->get());
    return out;
}

std::vector<unsigned int> TaLaTables::sentTypes(size_t skip) {
    std::vector<unsigned int> types;
    for (const mp::protocol::MpMessage* m : sent())
        types.push_back(m->getType());
    // The skip is capped at the count, so a larger one gives an empty list instead of erasing past
    // the end. With 94, 41, 43 queued, a skip of 1 leaves 41, 43.
    types.erase(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(std::min(skip, types.size())));
    return types;
}

std::string TaLaTables::encoded(const mp::protocol::MpMessage& message) {
    std::string bytes(4096, '\0');
    // Goes in as the room in the buffer and comes back as the bytes written, to which the text is
    // then cut. A failed encoding gives an empty text.
    int length = static_cast<int>(bytes.size());
    if (!message.getRawData(bytes.data(), length))
        return {};
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

// Equals the encoded bytes of a sent request only if the table's user holds this same token.
std::string TaLaTables::bare(unsigned int type) {
    mp::protocol::MpMessage message(type);
    message.addString(0, "token-1");
    return encoded(message);
}

std::string TaLaTables::toast() {
    ToastLayer* toasts = ToastLayer::getInstance();
    // Read before the mark is pushed, or the mark would hide the toast. A second call in a row
    // finds the mark at the back and returns an empty text.
    const std::string last = toasts->getQueue().empty() ? "" : toasts->getQueue().back();
    toasts->push_back(kToastMark);
    return last == kToastMark ? "" : last;
}

std::unique_ptr<MpPutCardNotifyMessage> TaLaTables::discard(const std::string& user, const std::string& next,
                                                            const char* card) {
    auto m = std::make_unique<MpPutCardNotifyMessage>();
    // Copied by value because the vector is a temporary. The text must hold at least one card;
    // further ones and a star are ignored.
    const StructCard c = cards(card).front();
    m->setUsername(user);
    m->setCardFormat(c.suit);
    m->setCardNumber(c.number);
    m->setNextUser(next);
    m->setTime(20);
    return m;
}

std::unique_ptr<MpGetCardNotifyMessage> TaLaTables::drawOf(const std::string& user, const char* card) {
    auto m = std::make_unique<MpGetCardNotifyMessage>();
    const StructCard c = cards(card).front();
    m->setUsername(user);
    m->setCardFormat(c.suit);
    m->setCardNumber(c.number);
    return m;
}

// Each text in melds becomes one group: "5/1 6/1 7/1" and "9/1 9/2 9/3" give two groups of three.
std::unique_ptr<MpDownCardNotifyMessage> TaLaTables::layDownOf(const std::string& user,
                                                               const std::string& next,
                                                               const std::vector<std::string>& melds) {
    auto m = std::make_unique<MpDownCardNotifyMessage>();
    std::vector<std::vector<StructCard>> groups;
    for (const std::string& meld : melds)
        groups.push_back(cards(meld));
    // Without melds the list is left unset rather than set to an empty one; an empty user is
    // likewise left out below, while the next user is set in every case.
    if (!groups.empty())
        m->setLstDownCard(groups);
    m->setNextUsername(next);
    if (!user.empty())
        m->setUsername(user);
    m->setTime(20);
    return m;
}

}  // namespace shedding_test
