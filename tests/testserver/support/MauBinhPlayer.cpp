// The scripted Mau Binh player's reading of the table pushes and his arranging.
#include "MauBinhPlayer.h"

#include <algorithm>

#include "mplib/ListForms.h"
#include "mplib/MpViews.h"
#include "mplib/Records.h"
#include "tables/betting/MauBinhAlgorithm.h"

namespace testing_hall {

using mp::protocol::MpMessage;
using namespace mp::views;

namespace {

using Cards = MauBinhPlayer::Cards;

// The flag is left out of the comparison; number and suit alone name a card.
bool sameCard(const StructCard& a, const StructCard& b) {
    return a.number == b.number && a.suit == b.suit;
}

// The strongest five of the cards by the client's strength keys; the rest stay in `rest`.
Cards strongestFive(const Cards& cards, Cards& rest) {
    const size_t n = cards.size();
    uint32_t bestMask = 0;
    std::vector<int> bestKey;
    // Bit i of the mask stands for card i. Thirteen cards give 8192 masks, of which 1287 have five
    // bits set; the eight cards left for the second call give 256 and 56. The shift needs n below
    // 32.
    for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        if (__builtin_popcount(mask) != 5)
            continue;
        Cards five;
        for (size_t i = 0; i < n; ++i) {
            if (mask & (1u << i))
                five.push_back(cards[i]);
        }
        std::vector<int> key = MauBinhAlgorithm::getStrengthKey(five);
        // A mask of five bits is never 0, so 0 means that nothing has been chosen yet. Keys
        // compare element by element, and of equal keys the first one found stays.
        if (bestMask == 0 || bestKey < key) {
            bestMask = mask;
            bestKey = std::move(key);
        }
    }
    Cards five;
    rest.clear();
    // With fewer than five cards no mask was chosen, so all of them go to `rest` and the returned
    // five are empty. Both parts keep the order of the input.
    for (size_t i = 0; i < n; ++i)
        (bestMask & (1u << i) ? five : rest).push_back(cards[i]);
    return five;
}

// For 13 cards the positions are 0 to 4 for the back, 5 to 9 for the middle and 10 to 12 for the
// front. The middle is picked from what the back left over, so its key cannot be above the back's.
Cards arrangement(const Cards& hand) {
    Cards rest, left;
    Cards target = strongestFive(hand, rest);
    const Cards middle = strongestFive(rest, left);
    target.insert(target.end(), middle.begin(), middle.end());
    target.insert(target.end(), left.begin(), left.end());
    return target;
}

}  // namespace

MauBinhPlayer::MauBinhPlayer(const std::string& name, const std::string& token)
    : m_name(name), m_token(token) {}

bool MauBinhPlayer::sit(uint32_t tableId) {
    return m_client.sit(m_token, tableId, 57) != nullptr;
}

void MauBinhPlayer::ready() {
    auto ready = std::make_unique<MpReadyRequestMessage>();
    ready->setTokenId(m_token);
    m_client.send(*ready);
}

// Swaps and last words pass through here and are counted; ready() sends on the client directly and
// is not.
void MauBinhPlayer::send(const MpMessage& message) {
    ++m_moves;
    m_client.send(message);
}

bool MauBinhPlayer::poll() {
    std::unique_ptr<MpMessage> message = m_client.poll();
    if (!message)
        return false;
    handle(*message);
    return true;
}

void MauBinhPlayer::handle(const MpMessage& message) {
    switch (message.getType()) {
        case 260: {
            MpMauBinhStartGameNotifyMessage::Reader start(message);
            Cards dealt;
            // The target is worked out once a deal. A start push without readable cards leaves the
            // hand and target of the earlier push in place.
            if (start.getLstCard(dealt)) {
                m_hand = dealt;
                m_target = arrangement(dealt);
            }
            uint8_t arranging = 0;
            // The cards may have come with an earlier push, so the kept hand is checked here.
            // Without 13 cards act() stays idle.
            m_arranging = message.getUInt8(34, arranging) && arranging == 1 && m_hand.size() == 13;
            return;
        }
        case 272: {
            std::string who;
            // Starts at 1 so that a push without tag 54 is not counted; only a 0 from another
            // player is.
            uint8_t reopened = 1;
            if (MpSwapDoneNotifyMessage::Reader(message).getUsername(who) && who != m_name &&
                message.getUInt8(54, reopened) && reopened == 0)
                ++m_doneWords;
            return;
        }
        case 265: {
            MpResultGameNotifyMessage::Reader result(message);
            std::vector<StructPlayerResult> finals;
            result.getLstBalanceFinal(finals);
            for (const StructPlayerResult& record : finals)
                m_balances[record.userName] = record.balance;
            std::vector<StructTaLaPlayer> hands;
            result.getLstPlayer(hands);
            for (const StructTaLaPlayer& hand : hands)
                m_statuses[hand.userName] = hand.state;
            // Closes the arranging even if he was still swapping, so act() sends nothing after the
            // result.
            m_arranging = false;
            m_finished = true;
            return;
        }
        default:
            return;
    }
}

bool MauBinhPlayer::act() {
    if (!m_arranging)
        return false;
    // Finds the first place that differs from the target. The wanted card can only lie further on,
    // as the places before are already right. From A B C to C A B: swapping 0 and 2 gives C B A,
    // then swapping 1 and 2 gives C A B. Thirteen cards need at most 12 swaps.
    for (size_t p = 0; p < m_hand.size(); ++p) {
        if (sameCard(m_hand[p], m_target[p]))
            continue;
        size_t q = p + 1;
        while (q < m_hand.size() && !sameCard(m_hand[q], m_target[p]))
            ++q;
        // A target card that is not in the hand ends the swapping, and he finishes with the cards
        // as they lie.
        if (q == m_hand.size())
            break;
        // One swap an act, as a player taps two cards.
        auto swap = std::make_unique<MpSwapCardRequestMessage>();
        swap->setTokenId(m_token);
        swap->setPositionCard1(static_cast<uint8_t>(p));
        swap->setPositionCard2(static_cast<uint8_t>(q));
        send(*swap);
        // The hand is changed at once, without waiting for an answer, so the next act works out
        // its positions from the new order.
        std::swap(m_hand[p], m_hand[q]);
        return true;
    }
    // Cleared before the last word goes out, so it is sent once a deal.
    m_arranging = false;
    const MauBinhArrangement check = MauBinhAlgorithm::checkArrangement(m_hand);
    // The check reads the hand in its final order. A valid arrangement with a special value of 12
    // or more is declared; 11 or less ends with the plain done message.
    if (check.valid && check.special > 11) {
        auto declare = std::make_unique<MpSwapDoneWithBingoRequestMessage>();
        declare->setTokenId(m_token);
        declare->addUInt8(54, 0);
        send(*declare);
        m_declared = true;
        return true;
    }
    auto done = std::make_unique<MpSwapDoneRequestMessage>();
    done->setTokenId(m_token);
    done->addUInt8(54, 0);
    send(*done);
    return true;
}

}  // namespace testing_hall
