// Sam and both Tien len tables end to end: the fixture's seating, deal and play to the result.
#include "tables/shedding/support/SamTienLenRoad.h"

#include "engine/Audio.h"
#include "kit/WSupport.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"

namespace table_road {

// Plays whole games of Sam and Tien len against the served hall and checks the table against what
// the hall received and recorded. A test sits down with seatedAt, orders two hands with deckOf,
// starts the game with dealt, lets playToResult tap through the own turns, and may then compare
// balances. The fixed hands make the course of a game repeatable. Each step leans on the one
// before: the deck depends on the seats taken, and the turns on a finished deal.
const Cards kTienLenHands = {{3, 1},  {3, 2},  {4, 3},  {5, 4},  {6, 1},  {7, 2}, {8, 3}, {9, 4}, {9, 1},
                             {11, 2}, {12, 3}, {13, 4}, {2, 1},  {4, 1},  {5, 2}, {6, 3}, {7, 4}, {8, 1},
                             {10, 2}, {10, 3}, {11, 4}, {12, 1}, {13, 2}, {1, 3}, {1, 4}, {2, 2}};
// The run goes from 3 to 11 and the queen is missing, so the king stays a single card outside it.
const Cards kSamStraight = {{3, 4}, {4, 3}, {5, 1},  {6, 2},  {7, 1},
                            {8, 3}, {9, 2}, {10, 1}, {11, 4}, {13, 1}};
// The longest run here is the four cards 4 to 7, far short of nine.
const Cards kSamWeak = {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {9, 1}, {10, 2}, {12, 3}, {12, 4}, {1, 1}, {2, 2}};

// The accounts are opened anew on each call, so a balance the hall has just written is seen. An
// unknown name gives a default account, and the account is returned by value because the list it
// came from ends with the call.
testserver::Account SamTienLenRoad::account(const std::string& name) {
    testserver::Accounts accounts(served->folder.path() + "data");
    const testserver::Account* found = accounts.find(name);
    return found ? *found : testserver::Account();
}
// Sam has play on the left and pass on the right; the Tien len tables have them the other way
// round.
WButtonSprite* SamTienLenRoad::playButton(SheddingScene* t) {
    return t->variant().bit == kBitSam ? t->screen().left : t->screen().right;
}
WButtonSprite* SamTienLenRoad::passButton(SheddingScene* t) {
    return t->variant().bit == kBitSam ? t->screen().right : t->screen().left;
}
// Keeps the order of the hand, which playToResult relies on when it compares these cards with the
// request and the pile.
std::vector<StructCard> SamTienLenRoad::raised(SheddingScene* t) {
    std::vector<StructCard> cards;
    for (CardItem* card : t->ownHand()) {
        if (card->isRaised())
            cards.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                               static_cast<uint8_t>(card->getCardType()));
    }
    return cards;
}
SheddingScene* SamTienLenRoad::seatedAt(int game) {
    openHall(1);
    // A fatal failure inside openHall ends only openHall, so it has to be asked for here before
    // going on.
    if (HasFatalFailure())
        return nullptr;
    return sitAt<SheddingScene>(game);
}
Cards SamTienLenRoad::deckOf(SheddingScene* at, const Cards& own, const Cards& other) {
    uint8_t ownSeat = 0, otherSeat = 0;
    // Every name but the own one writes otherSeat, so the deck is meant for exactly two players.
    // With the own player at position 2 and the bot at 0, the bot's hand goes first in the deck.
    for (const StructTaLaPlayer& p : at->allPlayers())
        (p.userName == UserInfo::getInstance()->getUserName() ? ownSeat : otherSeat) = p.position;
    const bool ownFirst = ownSeat < otherSeat;
    Cards deck = ownFirst ? own : other;
    const Cards& second = ownFirst ? other : own;
    deck.insert(deck.end(), second.begin(), second.end());
    return deck;
}
bool SamTienLenRoad::dealt(SheddingScene* at, const Cards& deck) {
    fixNextDeal(deck);
    // Read before the ready tap, so that the wait below sees a new deal as a higher number and
    // cannot mistake an earlier deal for it.
    const unsigned deals = at->dealNumber();
    if (!runUntil([&] { return at->screen().ready->isVisible(); }, 80))
        return false;
    step();
    EXPECT_TRUE(rig.tap(at->screen().ready));
    return runUntil([&] { return at->dealNumber() > deals && !at->state().dealing; });
}
// Seat 0 is left out, since only other players' cards count. Once set, the flag stays set over
// later calls.
void SamTienLenRoad::watch(SheddingScene* at, Played& played) {
    for (int s = 1; s < at->state().seatCount; ++s) {
        for (CardItem* card : at->seatAt(s)->cards)
            played.wiggled = played.wiggled || card->getActionByTag(99) != nullptr;
    }
}
SamTienLenRoad::Played SamTienLenRoad::playToResult(SheddingScene* at) {
    Played played;
    // The limit on turns ends a game that never reaches its result.
    for (int turn = 0; turn < 100 && !HasFatalFailure(); ++turn) {
        const bool moved = runUntil(
            [&] { return at->state().afterResult || (at->state().currentSeat == 0 && !at->state().dealing); },
            40 * 30);
        if (!moved || at->state().afterResult)
            break;
        // The buttons follow the turn on the next frame.
        step();
        // The pile is also empty at the very start, so only a later own turn that finds it empty
        // shows that it was cleared.
        if (at->tablePile().empty() && turn > 0)
            played.clearedOnNewTurn = true;
        // Marks how much the hall has received so far, so the counts below take in this turn's
        // requests alone.
        const size_t before = hallSeen();
        EXPECT_TRUE(rig.tap(at->screen().quickPlay));
        const std::vector<StructCard> chosen = raised(at);
        // Nothing raised means quick play had no suggestion, and the turn goes on to the pass
        // below. A refused play ends up there too.
        if (!chosen.empty()) {
            const size_t toasts = ToastLayer::getInstance()->getQueue().size();
            EXPECT_TRUE(rig.tap(playButton(at)));
            // Sent, or refused with a toast.
            runUntil(
                [&] {
                    return countOn(43, before) == 1 || ToastLayer::getInstance()->getQueue().size() > toasts;
                },
                200);
            if (countOn(43, before) == 1) {
                ++played.plays;
                EXPECT_EQ(cardsIn(awaitOn(43, before).value(46)), chosen);
                // The hall's notify moves them to the table.
                EXPECT_TRUE(runUntil([&] {
                    // A play that ends the game may never be seen on the pile, so the result
                    // counts as well.
                    return SheddingScene::_getStructCard(at->tablePile()) == chosen ||
                           at->state().afterResult;
                })) << message();
                continue;
            }
        }
        if (!passButton(at)->isVisible()) {
            ADD_FAILURE() << "no play and no pass button: " << at->ownHand().size() << " cards against "
                          << at->tablePile().size();
            break;
        }
        // Taken before the tap, because the pass must echo the id that was current when it was
        // sent.
        const uint32_t id = at->state().messageId;
        EXPECT_TRUE(rig.tap(passButton(at)));
        const std::string echoed = awaitOn(41, before).value(119);
        // The id travels as four bytes, highest first: 77 becomes 0, 0, 0, 77. The list of
        // characters keeps the zero bytes, at which a plain C string would end.
        EXPECT_EQ(echoed, std::string({static_cast<char>(id >> 24), static_cast<char>(id >> 16),
                                       static_cast<char>(id >> 8), static_cast<char>(id)}));
        ++played.passes;
        runUntil([&] {
            // Looked at on every step of the wait, since a wiggle may come and go while the others
            // play.
            watch(at, played);
            return at->state().currentSeat != 0 || at->state().afterResult;
        });
    }
    return played;
}
// Run it once the hall has settled the game. Hidden seats are passed over, and visible ones are
// matched to their account by the name they show.
void SamTienLenRoad::balancesAreTheHalls(SheddingScene* at) {
    const testserver::Account own = account(testserver::Accounts::kDemoName);
    EXPECT_EQ(UserInfo::getInstance()->getBalanceGold(), own.goldBalance);
    for (int s = 0; s < at->state().seatCount; ++s) {
        SheddingAvatar* avatar = at->seatAt(s)->avatar;
        if (!avatar || !avatar->isVisible())
            continue;
        const testserver::Account held = account(avatar->getName());
        if (held.name.empty())
            continue;  // a bot holds no account
        EXPECT_EQ(avatar->getMoneyLabel()->getString(), WSupport::convertMoneyAndAddDot(held.goldBalance))
            << avatar->getName();
    }
}
size_t SamTienLenRoad::playsOf(const std::string& file) const {
    size_t n = 0;
    for (const engine::AudioCall& call : rig.audio().calls())
        n += call.what == "play" && call.file == file;
    return n;
}
std::vector<StructCard> SamTienLenRoad::cardsIn(const std::string& bytes) {
    std::vector<StructCard> cards;
    // Three bytes make a card and an incomplete rest is dropped: 7 bytes give two cards.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        cards.emplace_back(static_cast<uint8_t>(bytes[i]), static_cast<uint8_t>(bytes[i + 1]),
                           static_cast<uint8_t>(bytes[i + 2]));
    return cards;
}

}  // namespace table_road
