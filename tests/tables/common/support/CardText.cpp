// Card-list text and dealing helpers for the rule-engine tests.
#include "tables/common/support/CardText.h"

#include <algorithm>
#include <sstream>

#include "engine/Log.h"

namespace cardtext {

// Card lists are parsed and printed as short text, compared with their order ignored, and dealt or
// built at random. The random builders take the generator by reference, so each draw moves it on
// and the order of the calls decides what comes out. randomPlayPairs() and randomDeals() seed a
// generator of their own, which makes their lists repeatable from the seed. They get their cards
// from randomPlay(), which draws through pick() and group(), and from deal(), which cuts a
// shuffled deck().
Cards cards(const std::string& text) {
    Cards out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        StructCard c;
        size_t slash = token.find('/');
        c.number = static_cast<uint8_t>(std::stoi(token.substr(0, slash)));
        // std::stoi stops at the first character that is not a digit, so the suit of "7/2*" and of
        // "7/2#3" both read as 2 with the flag mark still attached.
        c.suit = static_cast<uint8_t>(std::stoi(token.substr(slash + 1)));
        if (token.back() == '*')
            c.flag = 1;
        size_t hash = token.find('#');
        if (hash != std::string::npos)
            c.flag = static_cast<uint8_t>(std::stoi(token.substr(hash + 1)));
        out.push_back(c);
    }
    return out;
}

std::string text(const Cards& cards) {
    std::string out;
    for (const StructCard& c : cards) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(c.number) + "/" + std::to_string(c.suit);
        // Flag 0 prints nothing and flag 1 a star; another value keeps its number, so flag 3 on
        // 7/2 prints as "7/2#3", which cards() reads back.
        if (c.flag == 1) {
            out += '*';
        } else if (c.flag != 0) {
            out += "#" + std::to_string(c.flag);
        }
    }
    return out;
}

std::string text(const std::vector<Cards>& lists) {
    std::string out;
    for (size_t i = 0; i < lists.size(); ++i) {
        // The index decides the separator, not whether out is empty, so an empty first list keeps
        // its place: {} and {5/1} print as " | 5/1".
        if (i)
            out += " | ";
        out += text(lists[i]);
    }
    return out;
}

namespace {
// The flag breaks the last tie, so two lists of the same cards sort into the same sequence even
// when a card occurs with different flags.
bool byBytes(const StructCard& a, const StructCard& b) {
    if (a.number != b.number)
        return a.number < b.number;
    if (a.suit != b.suit)
        return a.suit < b.suit;
    return a.flag < b.flag;
}
}  // namespace

bool sameCards(Cards a, Cards b) {
    std::sort(a.begin(), a.end(), byBytes);
    std::sort(b.begin(), b.end(), byBytes);
    // The sizes are compared first because this form of std::equal reads as many cards from b as a
    // has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const StructCard& x, const StructCard& y) { return x.compare(y); });
}

bool isSubset(const Cards& part, Cards whole) {
    for (const StructCard& c : part) {
        auto it = std::find_if(whole.begin(), whole.end(), [&](const StructCard& w) { return w.compare(c); });
        if (it == whole.end())
            return false;
        // A matched card is used up, so duplicates count: 5/1 5/1 is no subset of a list with a
        // single 5/1. The erasing works on the by-value copy, and an empty part is a subset of
        // anything.
        whole.erase(it);
    }
    return true;
}

Cards deck() {
    Cards out;
    for (uint8_t s = 1; s <= 4; ++s) {
        for (uint8_t n = 1; n <= 13; ++n)
            out.emplace_back(n, s);
    }
    return out;
}

Cards deal(std::mt19937& rng, size_t count) {
    Cards d = deck();
    std::shuffle(d.begin(), d.end(), rng);
    // The minimum keeps resize from growing the list with default cards: asking for 60 gives the
    // whole deck of 52.
    d.resize(std::min(count, d.size()));
    return d;
}

namespace {
int pick(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Runs count the ace as 14 so that it follows the king; the card itself stores it as 1.
uint8_t numberOfAceHigh(int value) {
    return static_cast<uint8_t>(value == 14 ? 1 : value);
}

// Taking suits from the front of a shuffled list keeps them distinct, and a size above four still
// gives four cards.
Cards group(std::mt19937& rng, uint8_t number, size_t size) {
    std::vector<uint8_t> suits{1, 2, 3, 4};
    std::shuffle(suits.begin(), suits.end(), rng);
    Cards out;
    for (size_t i = 0; i < size && i < suits.size(); ++i)
        out.emplace_back(number, suits[i]);
    return out;
}
}  // namespace

Cards randomPlay(std::mt19937& rng, PlayKind kind, size_t length) {
    const int len = static_cast<int>(length);
    switch (kind) {
        case PlayKind::Single:
            return group(rng, static_cast<uint8_t>(pick(rng, 1, 13)), 1);
        case PlayKind::Pair:
            return group(rng, static_cast<uint8_t>(pick(rng, 1, 13)), 2);
        case PlayKind::Triple:
            return group(rng, static_cast<uint8_t>(pick(rng, 1, 13)), 3);
        case PlayKind::Four:
            return group(rng, static_cast<uint8_t>(pick(rng, 1, 13)), 4);
        case PlayKind::Straight: {
            Cards out;
            // The highest value is start + len - 1, and this bound keeps it at 14 or below. With
            // len 5 the start is 3 to 10, and 10 gives 10-J-Q-K-A. A length above 12 would put the
            // upper bound below 3, which pick() cannot take.
            int start = pick(rng, 3, 15 - len);
            for (int v = start; v < start + len; ++v) {
                out.emplace_back(numberOfAceHigh(v), static_cast<uint8_t>(pick(rng, 1, 4)));
            }
            return out;
        }
        case PlayKind::LowStraight: {
            Cards out;
            for (int n = 1; n <= len; ++n)
                out.emplace_back(static_cast<uint8_t>(n), static_cast<uint8_t>(pick(rng, 1, 4)));
            return out;
        }
        case PlayKind::PairRun: {
            Cards out;
            int start = pick(rng, 3, 15 - len);
            for (int v = start; v < start + len; ++v) {
                Cards two = group(rng, numberOfAceHigh(v), 2);
                out.insert(out.end(), two.begin(), two.end());
            }
            return out;
        }
        case PlayKind::TwoFours: {
            int a = pick(rng, 1, 13);
            // b comes from 12 values and steps over a: with a = 5, draws 1 to 4 stay and 5 to 12
            // become 6 to 13. The numbers differ without a redraw.
            int b = pick(rng, 1, 12);
            if (b >= a)
                ++b;
            Cards out = group(rng, static_cast<uint8_t>(a), 4);
            Cards other = group(rng, static_cast<uint8_t>(b), 4);
            out.insert(out.end(), other.begin(), other.end());
            return out;
        }
    }
    return {};
}

std::vector<std::pair<Cards, Cards>> randomPlayPairs(unsigned seed, const std::vector<KindAndLength>& kinds,
                                                     int rounds) {
    std::mt19937 rng(seed);
    std::vector<std::pair<Cards, Cards>> pairs;
    for (int round = 0; round < rounds; ++round) {
        for (const KindAndLength& k : kinds) {
            // The first play is drawn in a statement of its own, since the order in which two
            // calls in one argument list run is not specified and would decide which play gets
            // which draws.
            Cards a = randomPlay(rng, k.kind, k.length);
            pairs.emplace_back(a, randomPlay(rng, k.kind, k.length));
        }
    }
    return pairs;
}

std::vector<Deal> randomDeals(unsigned seed, const std::vector<KindAndLength>& kinds, int rounds) {
    std::mt19937 rng(seed);
    std::vector<Deal> deals;
    for (int round = 0; round < rounds; ++round) {
        for (size_t size : {1u, 2u, 5u, 10u, 13u}) {
            Deal d;
            d.hand = deal(rng, size);
            // kinds must not be empty, as its size is the divisor. The kind is drawn in lead
            // rounds too, though rounds 0, 4, 8 and so on leave the table empty.
            const KindAndLength& k = kinds[rng() % kinds.size()];
            if (round % 4 != 0)
                d.table = randomPlay(rng, k.kind, k.length);
            d.oneCard = rng() % 3 == 0;
            deals.push_back(d);
        }
    }
    return deals;
}

// The capture is held by engine::Log, not by this object, so it is started here and ended in the
// destructor, also when a test returns early.
CapturedLog::CapturedLog() {
    engine::Log::startCapture();
}
CapturedLog::~CapturedLog() {
    engine::Log::stopCapture();
}
std::string CapturedLog::text() const {
    return engine::Log::captured();
}

}  // namespace cardtext
