// The scripted player's reading of the table pushes and his moves.
#include "TablePlayer.h"

#include <algorithm>

#include "mplib/ListForms.h"
#include "mplib/MpViews.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/betting/LiengAlgorithm.h"
#include "tables/betting/PokerAlgorithm.h"
#include "tables/betting/XiToHand.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"

namespace testing_hall {

using mp::protocol::MpMessage;
using namespace mp::views;

namespace {

using Cards = TablePlayer::Cards;

using push::byte;
using push::cardsOf;
using push::text;

// The flag is ignored, so a card named in a push matches the one in hand even when that one is
// marked as eaten.
bool sameCard(const StructCard& a, const StructCard& b) {
    return a.number == b.number && a.suit == b.suit;
}

// Takes out the first match only, and does nothing when the card is not there.
void removeCard(Cards& cards, const StructCard& card) {
    auto at =
        std::find_if(cards.begin(), cards.end(), [&](const StructCard& c) { return sameCard(c, card); });
    if (at != cards.end())
        cards.erase(at);
}

}  // namespace

// The steps send through this object's send(), so their moves are counted as well. The callback
// holds `this`, so the player must stay where he was made. When stepsFor gives nothing, the
// handlers below read the pushes instead.
TablePlayer::TablePlayer(const std::string& name, const std::string& token, int game)
    : m_name(name),
      m_token(token),
      m_game(game),
      m_steps(stepsFor(game, TableSteps::Seat{name, token, [this](const MpMessage& m) { send(m); }})) {}

TablePlayer::~TablePlayer() = default;

// Requests are built through the client's typed views, as its tables build them.
template <class View>
std::unique_ptr<View> TablePlayer::request() const {
    auto view = std::make_unique<View>();
    view->setTokenId(m_token);
    return view;
}

void TablePlayer::send(const MpMessage& message) {
    // Counts what is sent as a move in the game; ready() goes to the client directly and stays out
    // of the count.
    ++m_moves;
    m_client.send(message);
}

bool TablePlayer::sit(uint32_t tableId, uint32_t joinReply) {
    const auto reply = m_client.sit(m_token, tableId, joinReply);
    // The stake becomes the amount of a raise in bet(). When it is 0 he does not raise.
    if (reply)
        reply->getUInt32(18, m_stake);
    // The join reply is handed back by the client's sit() and does not pass through handle(), so
    // the steps and the watcher are told of it here.
    if (reply && m_steps)
        m_steps->joined(*reply);
    if (reply && m_watch)
        m_watch(*reply);
    return reply != nullptr;
}

void TablePlayer::ready() {
    // Whatever the steps have to send before the ready message goes out first.
    if (m_steps)
        m_steps->beforeReady();
    m_client.send(*request<MpReadyRequestMessage>());
}

bool TablePlayer::poll() {
    std::unique_ptr<MpMessage> message = m_client.poll();
    if (!message)
        return false;
    handle(*message);
    return true;
}

void TablePlayer::handle(const MpMessage& message) {
    // The watcher sees each polled message before the player's own state changes, including those
    // that no handler below knows.
    if (m_watch)
        m_watch(message);
    if (message.getType() == 265) {
        const uint8_t type = byte(message, 48);
        // In the eight-card game a 265 with type 10 does not end anything: it asks the player
        // named in tag 52 for a level. It returns before the balances and the result are touched.
        if (eight() && type == 10) {
            m_due = text(message, 52) == m_name ? Due::Level : Due::Nothing;
            return;
        }
        std::string records;
        message.getDataByTag(49, records);
        std::vector<StructPlayerResult> results;
        mp::wire::readList<mp::wire::PlayerResultForm>(records, results);
        for (const StructPlayerResult& result : results)
            m_balances[result.userName] = result.balance;
        // With steps in charge a 265 may come in the middle of a game. The balances are taken each
        // time, but the result is set only when the steps say that the message ends the game.
        if (m_steps) {
            m_steps->handle(message);
            if (!m_steps->ends(message))
                return;
        }
        // Kept as decimal text, so a type of 0 gives "0" and still differs from an empty result.
        m_result = std::to_string(type);
        m_due = Due::Nothing;
        return;
    }
    if (m_steps)
        m_steps->handle(message);
    else if (bets())
        bettingMessage(message);
    else if (sheds())
        sheddingMessage(message);
    else
        taLaMessage(message);
}

void TablePlayer::sheddingMessage(const MpMessage& message) {
    switch (message.getType()) {
        case 260: {
            std::string dealt;
            // A 260 with cards in tag 46 is the deal. One without them leaves the hand alone.
            if (message.getDataByTag(46, dealt))
                m_hand = cardsOf(message, 46);
            else if (m_game == 12)
                m_due = Due::Call;  // the declaration window
            return;
        }
        case 261: {
            const Cards played = cardsOf(message, 46);
            // Tag 4 names who played and tag 52 who is next. His own cards leave the hand here and
            // not when he sends them, so a play the table does not take leaves the hand whole.
            if (text(message, 4) == m_name) {
                for (const StructCard& card : played)
                    removeCard(m_hand, card);
            }
            m_table = played;
            // Remembers whether this push carried an id; playShedding() adds it to a pass only
            // then.
            m_hasMessageId = message.getUInt32(119, m_messageId);
            m_due = text(message, 52) == m_name ? Due::Play : Due::Nothing;
            return;
        }
        case 264:
            // A 1 in tag 54 clears the cards to beat, so the next player leads with a free choice.
            if (byte(message, 54) == 1)
                m_table.clear();
            m_due = text(message, 52) == m_name ? Due::Play : Due::Nothing;
            return;
        default:
            return;
    }
}

void TablePlayer::playShedding() {
    Cards suggestion = m_game == 12 ? SamAlgorithm::create()->getCardDeck(m_hand, false, m_table)
                                    : TLMNAlgorithm::create()->getCardDeck(m_hand, m_table, false);
    const int id = m_game == 12 ? SamAlgorithm::create()->analyzeTwoListCard(suggestion, m_table)
                                : TLMNAlgorithm::create()->analyzeTwoListCard(suggestion, m_table);
    // An empty suggestion, or one the analysis answers with 0 against the table's cards, becomes a
    // pass. The hand is not changed here; the 261 push does that.
    if (!suggestion.empty() && id != 0) {
        auto put = request<MpPutCardRequestMessage>();
        put->setLstCard(suggestion);
        send(*put);
        return;
    }
    auto pass = request<MpDownCardRequestMessage>();
    if (m_hasMessageId)
        pass->setMessageId(m_messageId);
    send(*pass);
}

void TablePlayer::taLaMessage(const MpMessage& message) {
    // The sender's name in tag 4 and the next player's in tag 52 drive every case below. From them
    // the player keeps each one's discard pile and number of cards, which balance() needs.
    const std::string user = text(message, 4);
    const std::string next = text(message, 52);
    switch (message.getType()) {
        case 260: {
            m_hand = cardsOf(message, 46);
            std::string players;
            message.getDataByTag(39, players);
            std::vector<StructPlayerGaming> gaming;
            mp::wire::readList<mp::wire::PlayerGamingForm>(players, gaming);
            for (const StructPlayerGaming& player : gaming) {
                m_players.push_back(player.userName);
                // The player whose value is 1 starts with one card more: 10 at the standard table,
                // 9 at the eight-card one. The names are kept in the push's order, which balance()
                // walks as the seating.
                m_counts[player.userName] = (eight() ? 8 : 9) + (player.value == 1 ? 1 : 0);
            }
            return;
        }
        case 261: {
            uint8_t number = 0, suit = 0;
            // With a card this is a discard, and the next player may take it. Without one it only
            // names who opens, so no pile or count changes.
            if (message.getUInt8(50, number) && message.getUInt8(51, suit)) {
                m_piles[user].emplace_back(number, suit, 0);
                --m_counts[user];
                if (user == m_name)
                    removeCard(m_hand, StructCard(number, suit));
                // The 263 push does not say whose pile the eaten card came from, so the last
                // discarder is kept for it.
                m_lastDiscarder = user;
                m_lastDiscard = StructCard(number, suit);
                m_due = next == m_name ? Due::Take : Due::Nothing;
            } else {
                m_due = next == m_name ? Due::Discard : Due::Nothing;  // the starter opens
            }
            return;
        }
        case 262: {
            ++m_counts[user];
            uint8_t number = 0, suit = 0;
            // Each draw raises the drawer's count, but only his own drawn card is read and makes
            // him act.
            if (user == m_name && message.getUInt8(50, number) && message.getUInt8(51, suit)) {
                m_hand.emplace_back(number, suit, 0);
                m_due = Due::AfterTake;
            }
            return;
        }
        case 263: {
            // Flag 1 marks the card as eaten; canEat() and canDiscard() later refuse any split
            // that leaves such a card outside the melds.
            const StructCard card(byte(message, 50), byte(message, 51), 1);
            removeCard(m_piles[m_lastDiscarder], card);
            ++m_counts[user];
            // Must come after the card has left the giver's pile, since the balancing compares
            // pile lengths as they are now.
            balance(m_lastDiscarder);
            if (user == m_name) {
                m_hand.push_back(card);
                m_due = Due::AfterTake;
            }
            return;
        }
        case 264: {
            std::string groups;
            message.getDataByTag(46, groups);
            std::vector<Cards> melds;
            mp::wire::readList<mp::wire::CardGroupForm>(groups, melds);
            for (const Cards& meld : melds) {
                // The count falls for whoever lays down. A player who reaches 0 is out of the
                // balancing.
                m_counts[user] -= static_cast<int>(meld.size());
                if (user == m_name) {
                    for (const StructCard& card : meld)
                        removeCard(m_hand, card);
                }
            }
            // Keeps afterTake() from laying down a second time.
            if (user == m_name)
                m_laid = true;
            // The turn is still his only when both names are his own; then he goes on to the
            // sending step.
            m_due = next == m_name && user == m_name ? Due::Send : Due::Nothing;
            return;
        }
        case 268: {
            std::string records;
            message.getDataByTag(46, records);
            std::vector<StructTaLaPlayer> received;
            mp::wire::readList<mp::wire::CardHolderPlayerForm>(records, received);
            for (const StructTaLaPlayer& target : received) {
                // The records name the players who receive cards, but the cards come from the
                // sender, so his count is the one that falls.
                m_counts[user] -= static_cast<int>(target.cards.size());
                if (user == m_name) {
                    for (const StructCard& card : target.cards)
                        removeCard(m_hand, card);
                }
            }
            m_due = next == m_name && user == m_name ? Due::Discard : Due::Nothing;
            return;
        }
        default:
            return;
    }
}

// The tables' balancing after an eat: the first longer pile after the giver's gives its last
// card to the giver's pile, before his last one.
void TablePlayer::balance(const std::string& giver) {
    std::vector<std::string> players;
    // Players without cards give nothing and are passed over in the walk.
    for (const std::string& player : m_players) {
        if (m_counts[player] > 0)
            players.push_back(player);
    }
    if (players.empty())
        return;
    size_t shortest = SIZE_MAX, longest = 0;
    for (const std::string& player : players) {
        shortest = std::min(shortest, m_piles[player].size());
        longest = std::max(longest, m_piles[player].size());
    }
    // Equal piles need no balancing.
    if (shortest == longest)
        return;
    const size_t before = m_piles[giver].size();
    auto at = std::find(players.begin(), players.end(), giver);
    // A giver who has no cards left is not in the list. Starting from the last index makes the
    // first step land on the first player.
    size_t index = at == players.end() ? players.size() - 1 : static_cast<size_t>(at - players.begin());
    std::string donor = players.size() == 1 ? players.front() : std::string();
    // Walks once round from the player after the giver. With piles A 1, B 2, C 2 and giver A, B is
    // the first with more than 1 and becomes the donor, although C has as many.
    for (size_t step = 0; step < players.size() && donor.empty(); ++step) {
        index = (index + 1) % players.size();
        if (m_piles[players[index]].size() > before)
            donor = players[index];
    }
    if (donor.empty() || donor == giver || m_piles[donor].empty())
        return;
    const StructCard card = m_piles[donor].back();
    Cards& into = m_piles[giver];
    // A card already in the giver's pile is not put there twice.
    if (std::any_of(into.begin(), into.end(), [&](const StructCard& c) { return sameCard(c, card); }))
        return;
    m_piles[donor].pop_back();
    // The card goes in before the giver's last one, so his latest discard stays on top: A [x] and
    // B [y, z] become A [z, x] and B [y]. An empty pile has no last card, hence the separate case.
    into.insert(into.empty() ? into.begin() : into.end() - 1, card);
}

std::vector<Cards> TablePlayer::search(const Cards& hand) const {
    // The callers read the result as melds followed by one last list of leftovers, and they take
    // back() without a check, so the split must never be empty.
    return eight() ? TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand)
                   : TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
}

// The standard table's eat check: the hand with the card eaten splits into melds, no eaten card
// among the leftovers, the card in a meld.
bool TablePlayer::canEat(const StructCard& card) const {
    if (eight())
        return false;  // the eight-card player draws
    Cards with = m_hand;
    // Tried on a copy with the eaten flag set; the real hand changes only with the 263 push.
    with.emplace_back(card.number, card.suit, 1);
    const std::vector<Cards> split = search(with);
    // A single list holds only leftovers, so there is no meld for the card to join.
    if (split.size() < 2)
        return false;
    // This covers cards eaten earlier as well: the new one may not break a meld that an eaten card
    // depends on.
    for (const StructCard& left : split.back()) {
        if (left.flag != 0)
            return false;
    }
    // Stops before the last list, which holds the leftovers.
    for (size_t i = 0; i + 1 < split.size(); ++i) {
        for (const StructCard& held : split[i]) {
            if (sameCard(held, card))
                return true;
        }
    }
    return false;
}

// An eaten card may not go, nor a card whose loss would leave an eaten one outside the melds. With
// 4, 5 and an eaten 6 of one suit as the only meld, letting the 5 go strands the 6, so the answer
// is false.
bool TablePlayer::canDiscard(const StructCard& card) const {
    if (card.flag != 0)
        return false;
    Cards rest = m_hand;
    removeCard(rest, card);
    const std::vector<Cards> split = search(rest);
    for (const StructCard& left : split.back()) {
        if (left.flag != 0)
            return false;
    }
    return true;
}

void TablePlayer::afterTake() {
    const size_t turn = eight() ? 4 : 3;
    // His own pile serves as the turn counter: he lays down on the turn that finds three cards in
    // it, or four at the eight-card table. This is why the piles must follow each eat and
    // balancing exactly.
    if (!m_laid && m_piles[m_name].size() >= turn) {
        std::vector<Cards> melds = search(m_hand);
        // The last list is the leftovers, which are not laid down.
        melds.pop_back();
        auto down = request<MpDownCardRequestMessage>();
        down->setLstDownCard(melds);
        send(*down);
        m_due = Due::Nothing;  // the lay-down push tells the rest
        return;
    }
    discard();
}

void TablePlayer::discard() {
    // The leftover of highest number first, else any card the rules let go.
    Cards order = search(m_hand).back();
    // Leftovers of 3, 9 and 12 are tried as 12, 9, 3; a card of number 1 comes last here.
    std::sort(order.begin(), order.end(),
              [](const StructCard& a, const StructCard& b) { return a.number > b.number; });
    // The whole hand follows as a fallback. Leftovers then appear twice, which does no harm, as
    // the first card allowed ends the search.
    order.insert(order.end(), m_hand.begin(), m_hand.end());
    for (const StructCard& card : order) {
        if (!canDiscard(card))
            continue;
        auto put = request<MpPutCardRequestMessage>();
        put->setCardFormat(card.suit);
        put->setCardNumber(card.number);
        send(*put);
        // The card stays in the hand until the 261 push confirms the discard.
        m_due = Due::Nothing;
        return;
    }
}

void TablePlayer::bettingMessage(const MpMessage& message) {
    switch (message.getType()) {
        case 260:
            m_hand = cardsOf(message, 46);
            m_board.clear();
            m_raised = false;
            // In game 17 he first owes the table one open card, which comes before any bet.
            m_due = m_game == 17 && !m_hand.empty() ? Due::Show : Due::Nothing;
            return;
        case 269:
            // A push that names another player next, or reports his own move, ends his duty to
            // bet, but a card still to be shown stays due. Another player's move with nobody next
            // changes nothing.
            if (text(message, 52) == m_name)
                m_due = Due::Bet;
            else if (text(message, 4) == m_name || !text(message, 52).empty())
                m_due = m_due == Due::Show ? Due::Show : Due::Nothing;
            return;
        case 271: {
            const Cards dealt = cardsOf(message, 46);
            // In game 11 these cards are common to all and go to the board; in the other games
            // each card belongs to one player.
            if (m_game == 11) {
                m_board.insert(m_board.end(), dealt.begin(), dealt.end());
                return;
            }
            std::string names;
            message.getDataByTag(39, names);
            size_t at = 0;
            for (const StructCard& card : dealt) {
                // Tag 39 holds names closed by zero bytes, in the order of the cards: with "an",
                // "binh" the second card is binh's. When the names run out, `at` rests at the end
                // and the name read is empty, so the remaining cards match nobody.
                const size_t end = names.find('\0', at);
                if (names.substr(at, end - at) == m_name)
                    m_hand.push_back(card);
                at = end == std::string::npos ? names.size() : end + 1;
            }
            return;
        }
        default:
            return;
    }
}

void TablePlayer::bet() {
    bool strong = false;
    if (m_game == 9) {
        strong = LiengAlgorithm::readHand(m_hand).mark >= 8;
    } else if (m_game == 11) {
        Cards all = m_hand;
        // The board is joined to a copy, so the player's own hand stays as dealt.
        all.insert(all.end(), m_board.begin(), m_board.end());
        strong = PokerAlgorithm::markResult(all).category >= 3;
    } else {
        strong = classifyXiToHand(m_hand).category >= 3;
    }
    auto move = HallPlayer::request(51, m_token);
    // He raises at most once a deal, as the flag is cleared only by the next 260. Without this
    // limit two strong players could go on raising each other.
    if (strong && !m_raised && m_stake > 0) {
        m_raised = true;
        move->addUInt8(54, 2);
        move->addUInt32(18, m_stake);
    } else {
        move->addUInt8(54, 1);  // a call, or a check when nothing is owed
    }
    send(*move);
}

bool TablePlayer::act() {
    if (m_steps)
        return m_steps->act();
    // The duty is taken and cleared before the move, so each one is answered once. The next push
    // sets a new one.
    const Due due = m_due;
    m_due = Due::Nothing;
    switch (due) {
        case Due::Nothing:
            return false;
        case Due::Play:
            playShedding();
            return true;
        case Due::Call: {
            auto call = request<MpNoticeSamRequestMessage>();
            call->setType(0);  // declines
            send(*call);
            return true;
        }
        case Due::Take:
            // The offered card is the last discard seen; when it cannot be eaten he draws.
            if (canEat(m_lastDiscard))
                send(*request<MpEatCardRequestMessage>());
            else
                send(*request<MpGetCardRequestMessage>());
            return true;
        case Due::AfterTake:
            afterTake();
            return true;
        case Due::Send:
            send(*request<MpSentCardRequestMessage>());  // nothing to send
            return true;
        case Due::Discard:
            discard();
            return true;
        case Due::Bet:
            bet();
            return true;
        case Due::Show: {
            if (m_hand.size() < 2)
                return false;
            // Number 1 counts as 14, so of a 1 and a 13 the 1 is shown. Of two equal cards the
            // first is chosen.
            auto rank = [](uint8_t number) { return number == 1 ? 14 : number; };
            const StructCard& higher =
                rank(m_hand[0].number) >= rank(m_hand[1].number) ? m_hand[0] : m_hand[1];
            auto show = HallPlayer::request(54, m_token);
            show->addUInt8(50, higher.number);
            show->addUInt8(51, higher.suit);
            send(*show);
            return true;
        }
        case Due::Level: {
            auto level = request<MpCallBingoRequestMessage>();
            level->setLevelBingo(12);
            send(*level);
            return true;
        }
    }
    return false;
}

}  // namespace testing_hall
