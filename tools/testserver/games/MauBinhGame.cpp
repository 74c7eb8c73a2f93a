// Messages: 260 the deal (39 the players, 46 the own 13 cards, 34 = 0; a watcher's without cards),
// 260 once the deal time is over (34 = 1, 47 the arranging seconds), 272 a hand done (54 = 0) or
// reopened (54 = 1), 265 the result (39 the hands with their status, 49 the specials, 60 to 62 the
// back, middle and front groups, 63 the sweeps, 157 the mis-sets, 2167 the final balances).
#include "tools/testserver/games/MauBinhGame.h"

#include <algorithm>
#include <array>
#include <functional>

namespace testserver::games {
namespace {

constexpr size_t kHandSize = 13;
// Indexed by group: 0 back, 1 middle, 2 front. With kGroupSize the starts cut places 0-4, 5-9 and
// 10-12, so the three groups cover the hand without gap or overlap.
constexpr size_t kGroupStart[3] = {0, 5, 10};
constexpr size_t kGroupSize[3] = {5, 5, 3};

// The order is the strength order, because groupKey puts the category first and keys are compared
// term by term. Counting from 1 leaves 0 free for categoryOf to answer for a list that is no
// group.
enum Category { kHighCard = 1, kOnePair, kTwoPairs, kThreeAlike, kStraight, kFlush, kFullHouse, kFourAlike };
constexpr int kStraightFlush = 9;

int rankOf(const Card& card) {
    return card.number == 1 ? 14 : card.number;
}

// Needs a hand of at least thirteen cards, since the end of the range is not checked. Callers test
// wholeHand or misSet first.
Cards groupOf(const Cards& hand, int g) {
    const auto from = hand.begin() + static_cast<long>(kGroupStart[g]);
    return Cards(from, from + static_cast<long>(kGroupSize[g]));
}

int categoryOf(const Cards& group) {
    const std::vector<int> key = MauBinhGame::groupKey(group);
    return key.empty() ? 0 : key[0];
}

bool wholeHand(const Cards& hand) {
    return hand.size() == kHandSize && std::all_of(hand.begin(), hand.end(), isCard) && !hasDuplicates(hand);
}

// Six pairs are special only where the groups show them.
bool showsSixPairs(int back, int middle, int front) {
    // The groups show fewer pairs than the hand holds, as a pair may be split between them. Two
    // pairs, two pairs and one pair show five, and two of the three odd cards make the sixth. Four
    // alike stands for two pairs, and a full house covers the hand of five pairs and a triple.
    return ((back == kTwoPairs || back == kFullHouse) && middle == kTwoPairs && front == kOnePair) ||
           (back == kFourAlike && middle == kFourAlike && (front == kOnePair || front == kThreeAlike)) ||
           (back == kFourAlike && middle == kFullHouse && front == kOnePair) ||
           (back == kFourAlike && middle == kTwoPairs && front == kOnePair);
}

// Three front cards in a row, the ace low (A-2-3) or high (Q-K-A), never both (K-A-2).
bool frontRun(const Cards& front) {
    std::array<int, 3> numbers{}, ranks{};
    for (size_t i = 0; i < 3; ++i) {
        numbers[i] = front[i].number;
        ranks[i] = rankOf(front[i]);
    }
    std::sort(numbers.begin(), numbers.end());
    std::sort(ranks.begin(), ranks.end());
    // Each sorted view is tested as a whole, so the ace cannot count both ways in one run: K-A-2
    // reads 1, 2, 13 by number and 2, 13, 14 by rank, and fails both.
    auto inRow = [](const std::array<int, 3>& v) { return v[1] == v[0] + 1 && v[2] == v[1] + 1; };
    return inRow(numbers) || inRow(ranks);
}

// The strongest five of the cards, by their places in the list.
std::vector<size_t> bestFive(const Cards& cards) {
    const size_t n = cards.size();
    std::vector<size_t> best;
    std::vector<int> bestKey;
    // Each mask is one choice of cards, and only those with five bits are rated: 1287 of 8192 for
    // thirteen cards, 56 of 256 for eight. The work doubles with every card more.
    for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        if (__builtin_popcount(mask) != 5)
            continue;
        Cards five;
        std::vector<size_t> places;
        for (size_t i = 0; i < n; ++i) {
            if (mask & (1u << i)) {
                five.push_back(cards[i]);
                places.push_back(i);
            }
        }
        std::vector<int> key = MauBinhGame::groupKey(five);
        // The test for an empty best takes the first five even when its key is empty, which no
        // comparison would do. Of equal keys the first one found stays.
        if (best.empty() || bestKey < key) {
            best = places;
            bestKey = std::move(key);
        }
    }
    return best;
}

// Only a value of exactly one byte counts as present. The 0 returned otherwise is also a valid
// position or word, so callers must look at present before they use the number.
uint8_t numberOf(const Received& request, int32_t tag, bool& present) {
    const std::string value = request.value(tag);
    present = value.size() == 1;
    return present ? static_cast<uint8_t>(value[0]) : 0;
}

}  // namespace

MauBinhGame::MauBinhGame(Table& table) : m_table(table) {
    // One entry a seat, indexed by seat number. A seat that stays empty keeps its entry with in
    // false, and the loops over the seats skip it.
    m_players.assign(static_cast<size_t>(table.seatCount()), Player());
}

std::vector<int> MauBinhGame::groupKey(const Cards& group) {
    const size_t n = group.size();
    // The empty key compares below every real one, so a broken group can never win a comparison.
    if ((n != 3 && n != 5) || !std::all_of(group.begin(), group.end(), isCard))
        return {};
    std::vector<int> ranks;
    int count[15] = {};
    for (const Card& card : group) {
        ranks.push_back(rankOf(card));
        ++count[rankOf(card)];
    }
    std::sort(ranks.begin(), ranks.end(), std::greater<int>());
    if (n == 5) {
        const bool flush =
            std::all_of(group.begin(), group.end(), [&](const Card& c) { return c.suit == group[0].suit; });
        const bool distinct = std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end();
        int top = 0;
        // Five distinct ranks that span four must be consecutive: 9-8-7-6-5 gives 9 - 5 = 4. The
        // wheel sorts as 14, 5, 4, 3, 2 and spans twelve, so it needs its own case, and its top of
        // 5 puts it below 6-5-4-3-2.
        if (distinct && ranks[0] - ranks[4] == 4)
            top = ranks[0];
        else if (ranks == std::vector<int>{14, 5, 4, 3, 2})
            top = 5;
        // Straights are answered before the plain flush, or a straight flush would be rated 6
        // instead of 9.
        if (top != 0)
            return {flush ? kStraightFlush : kStraight, top};
        if (flush) {
            std::vector<int> key{kFlush};
            key.insert(key.end(), ranks.begin(), ranks.end());
            return key;
        }
    }
    int four = 0, three = 0;
    std::vector<int> pairs, singles;
    // Walking from the ace down leaves pairs and singles sorted from high to low, the order in
    // which ties are broken. K-K-9-9-4 becomes 3, 13, 9, 4.
    for (int rank = 14; rank >= 2; --rank) {
        if (count[rank] == 4)
            four = rank;
        else if (count[rank] == 3)
            three = rank;
        else if (count[rank] == 2)
            pairs.push_back(rank);
        else if (count[rank] == 1)
            singles.push_back(rank);
    }
    // Four or three alike need no side cards in the key: two groups dealt from one deck cannot
    // both hold three cards of the same rank.
    if (four != 0)
        return {kFourAlike, four};
    if (three != 0)
        return {pairs.empty() ? kThreeAlike : kFullHouse, three};
    if (pairs.size() == 2)
        return {kTwoPairs, pairs[0], pairs[1], singles[0]};
    if (pairs.size() == 1) {
        std::vector<int> key{kOnePair, pairs[0]};
        key.insert(key.end(), singles.begin(), singles.end());
        return key;
    }
    std::vector<int> key{kHighCard};
    key.insert(key.end(), ranks.begin(), ranks.end());
    return key;
}

bool MauBinhGame::misSet(const Cards& hand) {
    if (!wholeHand(hand))
        return true;
    // Equal neighbours are allowed, only a stronger later group breaks the order. The keys of five
    // and three cards compare directly: a front pair of nines (2, 9, ...) beats a middle pair of
    // eights (2, 8, ...) and mis-sets the hand. Where one key begins with the whole of the other,
    // the shorter is the lower.
    return groupKey(groupOf(hand, 0)) < groupKey(groupOf(hand, 1)) ||
           groupKey(groupOf(hand, 1)) < groupKey(groupOf(hand, 2));
}

int MauBinhGame::special(const Cards& hand) {
    if (!wholeHand(hand))
        return 0;
    int count[14] = {};
    for (const Card& card : hand)
        ++count[card.number];
    // Thirteen cards with each number once are special in any arrangement, so the groups are not
    // looked at. The specials further down depend on how the cards are laid.
    if (std::all_of(count + 1, count + 14, [](int c) { return c == 1; })) {
        const bool oneSuit =
            std::all_of(hand.begin(), hand.end(), [&](const Card& c) { return c.suit == hand[0].suit; });
        return oneSuit ? 16 : 15;
    }
    int pairs = 0, threes = 0;
    for (int number = 1; number <= 13; ++number) {
        // A number held four times counts as two pairs, while three of a number go to threes
        // alone. Six pairs and an odd card, or five pairs and a triple, both make up the thirteen
        // cards.
        pairs += count[number] % 2 == 0 ? count[number] / 2 : 0;
        threes += count[number] == 3 ? 1 : 0;
    }
    const int back = categoryOf(groupOf(hand, 0)), middle = categoryOf(groupOf(hand, 1)),
              front = categoryOf(groupOf(hand, 2));
    if ((pairs == 6 || (pairs == 5 && threes == 1)) && showsSixPairs(back, middle, front))
        return 14;
    int flushes = 0, straights = 0;
    // A straight flush counts for both sums, so it can serve in three flushes as well as in three
    // straights.
    for (int category : {back, middle}) {
        flushes += category == kFlush || category == kStraightFlush ? 1 : 0;
        straights += category == kStraight || category == kStraightFlush ? 1 : 0;
    }
    const Cards front3 = groupOf(hand, 2);
    // The front's suit and run are tested here because groupKey gives three cards neither a flush
    // nor a straight. The three flushes may each have their own suit.
    const bool frontSuited = front3[0].suit == front3[1].suit && front3[1].suit == front3[2].suit;
    // Flushes are tested before straights, so an arrangement that shows both gets 13, the higher
    // number when finish compares two specials.
    if (flushes == 2 && frontSuited)
        return 13;
    if (straights == 2 && frontRun(front3))
        return 12;
    return 0;
}

int MauBinhGame::specialStakes(int special) {
    switch (special) {
        case 16:
            return 24;
        case 15:
            return 12;
        // These three cost the same but still rank among themselves: 14 against 13 is a win of 6
        // stakes, not a draw.
        case 12:
        case 13:
        case 14:
            return 6;
        default:
            return 0;
    }
}

Cards MauBinhGame::botArrangement(const Cards& hand) {
    if (hand.size() != kHandSize)
        return hand;
    Cards rest = hand, arranged;
    // The rest shrinks from thirteen cards to eight and then to three. The middle is picked from
    // what the back's search also had to choose from, so it cannot be stronger than the back, and
    // the same holds for the front against the middle.
    for (int group = 0; group < 2; ++group) {
        const std::vector<size_t> five = bestFive(rest);
        Cards left;
        for (size_t i = 0; i < rest.size(); ++i) {
            // The places from bestFive refer to rest as it is in this round, so rest may only be
            // replaced once the loop over it has ended.
            if (std::find(five.begin(), five.end(), i) != five.end())
                arranged.push_back(rest[i]);
            else
                left.push_back(rest[i]);
        }
        rest = left;
    }
    arranged.insert(arranged.end(), rest.begin(), rest.end());
    return arranged;
}

Time MauBinhGame::dealEnd() const {
    return m_dealt + std::chrono::seconds(m_table.settings().mauBinhDealSeconds);
}

Time MauBinhGame::arrangeEnd() const {
    // The time runs from the planned end of the deal, not from the moment openArranging was
    // called, so a late call shortens the arranging and does not move the deadline.
    return dealEnd() + std::chrono::seconds(m_table.settings().arrangeSeconds);
}

std::string MauBinhGame::playersList() const {
    std::string players;
    for (int s = 0; s < seats(); ++s) {
        // The zero byte ends the name, so names of any length can stand one after another in the
        // list.
        if (player(s).in)
            players += m_table.name(s) + '\0' + bigEndian(1, 1);
    }
    return players;
}

// Hands out the cards and leaves the game in the Dealing phase. From there advance opens the
// arranging once the deal time is over, and finish ends the game when all hands are done or the
// arranging time is up.
void MauBinhGame::start() {
    const Cards deck = m_table.deck().deal();
    size_t next = 0;
    for (int s = 0; s < seats(); ++s) {
        if (m_table.seat(s).kind == SeatKind::Empty)
            continue;
        Player& p = player(s);
        p.in = true;
        // Each seated player takes the next thirteen cards in a row: the first gets deck places 0
        // to 12, the second 13 to 25. Should the deck run out, the hand stays short, and misSet
        // counts a short hand as mis-set.
        for (size_t c = 0; c < kHandSize && next < deck.size(); ++c)
            p.hand.push_back(deck[next++]);
    }
    m_dealt = m_table.now();
    // Built after the loop above, when all players are marked as in, so that the first packet sent
    // already names everyone.
    const std::string players = playersList();
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            m_table.send(s, Packet(260)
                                .bytes(39, players)
                                .bytes(46, packCards(player(s).hand))
                                .u8(34, 0)
                                .u32(32, m_table.id()));
    }
    m_table.sendWatchers(Packet(260).bytes(39, players).u8(34, 0).u32(32, m_table.id()));
}

void MauBinhGame::openArranging() {
    // The phase changes before the leavers are marked, because maybeFinish ends the game only
    // while arranging.
    m_phase = Phase::Arranging;
    m_table.sendAll(Packet(260)
                        .bytes(39, playersList())
                        .u8(34, 1)
                        .u32(47, static_cast<uint32_t>(m_table.settings().arrangeSeconds))
                        .u32(32, m_table.id()));
    // Whoever left during the deal is done as he is.
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in && !player(s).done && m_table.seat(s).gone)
            markDone(s, 0);
    }
    // Checked once, after all leavers are marked. If nobody is left to arrange, the game ends here
    // without waiting for the time.
    maybeFinish();
}

void MauBinhGame::play(int seat, const Received& request) {
    if (m_phase != Phase::Arranging) {
        m_table.refuse(seat, "request " + std::to_string(request.type) + " outside the arranging");
        return;
    }
    switch (request.type) {
        case 55:
            swap(seat, request);
            return;
        case 56:
            finishArranging(seat, request);
            return;
        case 74:
            declare(seat);
            return;
        default:
            m_table.refuse(seat, "request " + std::to_string(request.type) + " at a Mau Binh table");
    }
}

void MauBinhGame::swap(int seat, const Received& request) {
    Player& p = player(seat);
    bool hasFirst = false, hasSecond = false;
    // Both positions are read before any test so that the refusal can name them; one that is
    // absent shows as 0.
    const uint8_t first = numberOf(request, 58, hasFirst), second = numberOf(request, 59, hasSecond);
    if (p.done) {
        m_table.refuse(seat, "a swap in a hand he finished");
    } else if (!hasFirst || !hasSecond || first >= kHandSize || second >= kHandSize) {
        m_table.refuse(seat, "a swap of positions " + std::to_string(first) + " and " +
                                 std::to_string(second) + " outside 0 to 12");
    } else {
        // The groups are only ranges of places, so a swap is enough to move cards between them: 4
        // and 5 exchange the last card of the back with the first of the middle.
        std::swap(p.hand[first], p.hand[second]);
    }
}

void MauBinhGame::finishArranging(int seat, const Received& request) {
    Player& p = player(seat);
    // Without its word the request says the hand is done, as the request's plain form does.
    bool present = false;
    // A missing word means 0, done, but a word that is there with a wrong length is refused and
    // not taken for 0.
    const uint8_t reopen = request.has(54) ? numberOf(request, 54, present) : 0;
    if ((request.has(54) && !present) || reopen > 1) {
        m_table.refuse(seat, "an arranging word of no known kind");
    } else if (reopen == 0 && p.done) {
        m_table.refuse(seat, "a hand finished twice");
    } else if (reopen == 1 && !p.done) {
        m_table.refuse(seat, "a hand reopened that was not finished");
    } else if (reopen == 0) {
        markDone(seat, 0);
        maybeFinish();
    } else {
        // Reopening drops a declared special as well, since the cards may move afterwards; the
        // player has to declare again. It works only while another hand is still open, as the last
        // one done ends the phase.
        p.done = false;
        p.declared = 0;
        m_table.sendAll(Packet(272).text(4, m_table.name(seat)).u8(54, 1));
    }
}

void MauBinhGame::declare(int seat) {
    Player& p = player(seat);
    // The request names no special: it is worked out from the cards as they lie now. A player who
    // finishes with request 56 instead keeps declared at 0, and his hand is compared group by
    // group even if it holds a special.
    const int found = special(p.hand);
    if (p.done) {
        m_table.refuse(seat, "a special hand declared in a hand he finished");
    } else if (found == 0) {
        m_table.refuse(seat, "a special hand declared on " + describeCards(p.hand));
    } else {
        markDone(seat, found);
        maybeFinish();
    }
}

// Marks and announces the hand but does not end the game; the callers follow it with maybeFinish.
// The packet says only that the hand is done, and the special goes to the table's notes.
void MauBinhGame::markDone(int seat, int declared) {
    Player& p = player(seat);
    p.done = true;
    p.declared = declared;
    if (declared != 0)
        m_table.note(m_table.name(seat) + " declares special hand " + std::to_string(declared));
    m_table.sendAll(Packet(272).text(4, m_table.name(seat)).u8(54, 0));
}

void MauBinhGame::seatGone(int seat) {
    // A player who leaves during the deal is passed over here and picked up by openArranging.
    if (m_phase == Phase::Arranging && player(seat).in && !player(seat).done) {
        markDone(seat, 0);
        maybeFinish();
    }
}

void MauBinhGame::maybeFinish() {
    const bool all =
        std::all_of(m_players.begin(), m_players.end(), [](const Player& p) { return !p.in || p.done; });
    if (all && m_phase == Phase::Arranging)
        finish();
}

void MauBinhGame::botArranges(int seat) {
    Player& p = player(seat);
    p.hand = botArrangement(p.hand);
    // The special is looked up after the cards are rearranged, so a bot declares only what its
    // final arrangement shows.
    markDone(seat, special(p.hand));
}

// Takes at most one step a call and returns true when it took one, so several bots that are due
// need several calls.
bool MauBinhGame::advance(Time now) {
    if (m_phase == Phase::Over)
        return false;
    if (m_phase == Phase::Dealing) {
        if (now < dealEnd())
            return false;
        openArranging();
        return true;
    }
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in && !player(s).done && m_table.isBot(s) &&
            now >= dealEnd() + m_table.settings().botThink) {
            botArranges(s);
            // The last bot may end the game here, and the return right after it keeps the loop and
            // the time check from running on a finished game.
            maybeFinish();
            return true;
        }
    }
    // Hands not marked done are settled with declared at 0, in the arrangement they have now.
    if (now < arrangeEnd())
        return false;
    m_table.note("the arranging time ran out: the hands go as they stand");
    finish();
    return true;
}

std::optional<Time> MauBinhGame::nextDue() const {
    switch (m_phase) {
        case Phase::Over:
            return std::nullopt;
        case Phase::Dealing:
            return dealEnd();
        case Phase::Arranging:
            break;
    }
    // The times here are the ones advance tests, so calling it at the returned time takes a step.
    // Change the two together.
    Time due = arrangeEnd();
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in && !player(s).done && m_table.isBot(s))
            due = std::min(due, dealEnd() + m_table.settings().botThink);
    }
    return due;
}

void MauBinhGame::describe(Packet& reply, int /*viewer*/) const {
    const uint8_t state = m_phase == Phase::Dealing ? 2 : m_phase == Phase::Arranging ? 3 : 1;
    // During the deal the seconds run to the end of the arranging, so they include what is left of
    // the deal time.
    reply.u8(37, state).u32(47, m_phase == Phase::Over ? 0 : secondsLeft(arrangeEnd(), m_table.now()));
}

std::string MauBinhGame::cardsOf(int seat, int viewer) const {
    // Nobody sees another's hand before the result.
    return seat == viewer && player(seat).in ? packCards(player(seat).hand) : std::string();
}

uint8_t MauBinhGame::playState(int seat) const {
    const Player& p = player(seat);
    return !p.in ? 0 : p.done ? 2 : 1;
}

void MauBinhGame::finish() {
    m_phase = Phase::Over;
    std::vector<int> in;
    for (int s = 0; s < seats(); ++s) {
        if (player(s).in)
            in.push_back(s);
    }
    std::vector<uint8_t> status(m_players.size(), 0);
    for (int s : in) {
        const Player& p = player(s);
        // A declared special comes first, so such a hand is not tested for a mis-set. The byte is
        // 12 to 16, kMisSet or 0.
        status[static_cast<size_t>(s)] = p.declared != 0  ? static_cast<uint8_t>(p.declared)
                                         : misSet(p.hand) ? kMisSet
                                                          : 0;
    }
    // The stages in the order the result shows them, and the tag of each one's list.
    enum Stage { kSpecials, kBack, kMiddle, kFront, kSweeps, kMisSets, kStages };
    // Indexed by Stage, so the order must match the enum. The group stages must also stay in a
    // row, as kBack + g picks the stage of group g.
    const int32_t tags[kStages] = {49, 60, 61, 62, 63, 157};
    std::vector<Table::Transfer> transfers[kStages];
    std::vector<bool> named[kStages];
    for (auto& seatsNamed : named)
        seatsNamed.assign(m_players.size(), false);
    const uint64_t bet = m_table.bet();
    // Names both seats even for 0 stakes, so a draw still gives each a record with no change in
    // that stage's list, while no transfer is made.
    auto pay = [&](int stage, int from, int to, uint64_t stakes) {
        named[stage][static_cast<size_t>(from)] = named[stage][static_cast<size_t>(to)] = true;
        if (stakes > 0)
            transfers[stage].push_back(Table::Transfer{from, to, stakes * bet});
    };
    // Every two players meet once, four players making six pairs. The first rule that fits settles
    // the pair: a special, then a mis-set, then the groups.
    for (size_t i = 0; i < in.size(); ++i) {
        for (size_t j = i + 1; j < in.size(); ++j) {
            const int a = in[i], b = in[j];
            // The winner's special sets the whole price, whatever the other declared: 16 against
            // 15 moves 24 stakes, not the difference. Equal ones are multiplied by 0.
            const int sa = player(a).declared, sb = player(b).declared;
            if (sa != 0 || sb != 0) {
                // A declared special wins outright; the higher of two, equal ones draw.
                pay(kSpecials, sa > sb ? b : a, sa > sb ? a : b,
                    static_cast<uint64_t>(specialStakes(std::max(sa, sb))) * (sa != sb ? 1 : 0));
                continue;
            }
            const bool ma = status[static_cast<size_t>(a)] == kMisSet,
                       mb = status[static_cast<size_t>(b)] == kMisSet;
            if (ma || mb) {
                // One mis-set hand pays 6 stakes, as much as losing three groups and the sweep (3
                // + 3). Two mis-set hands draw.
                pay(kMisSets, ma ? a : b, ma ? b : a, ma != mb ? kMisSetStakes : 0);
                continue;
            }
            int wonA = 0, wonB = 0;
            for (int g = 0; g < 3; ++g) {
                // Neither hand is mis-set at this point, which also means that both have their
                // full thirteen cards for groupOf. Suits are not in the keys, so equal ranks draw.
                const std::vector<int> ka = groupKey(groupOf(player(a).hand, g)),
                                       kb = groupKey(groupOf(player(b).hand, g));
                const bool aWins = kb < ka, bWins = ka < kb;
                pay(kBack + g, aWins ? b : a, aWins ? a : b, aWins || bWins ? 1 : 0);
                wonA += aWins ? 1 : 0;
                wonB += bWins ? 1 : 0;
            }
            // A drawn group prevents the sweep, as one side must win all three.
            if (wonA == 3 || wonB == 3)
                pay(kSweeps, wonA == 3 ? b : a, wonA == 3 ? a : b, kSweepStakes);
        }
    }
    std::string hands;
    for (int s : in) {
        const Cards& hand = player(s).hand;
        hands += m_table.name(s) + '\0' + bigEndian(status[static_cast<size_t>(s)], 1) +
                 bigEndian(static_cast<uint32_t>(hand.size()), 1) + packCards(hand);
    }
    Packet result(265);
    result.bytes(39, hands);
    std::vector<int64_t> total(m_players.size(), 0);
    for (int stage = 0; stage < kStages; ++stage) {
        // Each stage moves its money before the next: a record's balance runs on from the last.
        const std::vector<int64_t> change = m_table.settle(transfers[stage]);
        std::string records;
        for (int s : in) {
            if (!named[stage][static_cast<size_t>(s)])
                continue;
            // Takes the change that settle reports, not the planned stakes. Nothing is lost by
            // skipping unnamed seats, because pay names both ends of each transfer.
            total[static_cast<size_t>(s)] += change[static_cast<size_t>(s)];
            records += m_table.moneyRecord(s, change[static_cast<size_t>(s)]);
        }
        if (!records.empty())
            result.bytes(tags[stage], records);
    }
    std::string finals;
    int winner = -1;
    for (int s : in) {
        const int64_t won = total[static_cast<size_t>(s)] + m_table.penaltyShare(s);
        finals += m_table.moneyRecord(s, won);
        // Only a strictly larger gain replaces the winner, so the lowest seat keeps a tie. The
        // penalty share is added on both sides to compare like with like.
        if (winner < 0 || won > total[static_cast<size_t>(winner)] + m_table.penaltyShare(winner))
            winner = s;
    }
    result.bytes(2167, finals);
    m_table.sendAll(result);
    m_table.setLastWinner(winner);
}

}  // namespace testserver::games
