// The scripted dice player's reading of the table pushes and his bets.
#include "DicePlayer.h"

#include <vector>

#include "mplib/MpViews.h"

namespace testing_hall {

using mp::protocol::MpMessage;

namespace {

// Tai Xiu bets are built from this amount instead of the table's stake: 100 on the first bet, 200
// on the second.
constexpr uint32_t kTaiXiuBet = 100;

}  // namespace

DicePlayer::DicePlayer(const std::string& name, const std::string& token, int game)
    : m_name(name), m_token(token), m_game(game) {}

// The stake read here is what placeBets uses at the Xoc Dia and Tom Cua Ca tables, so sitting down
// must come before betting.
bool DicePlayer::sit(uint32_t tableId, uint32_t joinReply) {
    const auto reply = m_client.sit(m_token, tableId, joinReply);
    if (reply)
        reply->getUInt32(18, m_stake);
    return reply != nullptr;
}

void DicePlayer::ready() {
    auto ready = std::make_unique<MpReadyRequestMessage>();
    ready->setTokenId(m_token);
    m_client.send(*ready);
}

// Handling a message only records it and sets what is due; the sending is left to act(). A caller
// can therefore empty the queue first and answer the newest state.
bool DicePlayer::poll() {
    std::unique_ptr<MpMessage> message = m_client.poll();
    if (!message)
        return false;
    handle(*message);
    return true;
}

void DicePlayer::handle(const MpMessage& message) {
    switch (message.getType()) {
        // Tom Cua Ca has nothing to send yet: its bets wait for message 145.
        case 260:
            // Every Xoc Dia client sends the shake; the Tai Xiu betting opens with the period.
            m_due = m_game == 14 ? Due::Bet : (m_game == 2 ? Due::Nothing : Due::Shake);
            return;
        // This message carries no stage number, so its seconds are filed under 3, the betting
        // stage.
        case 145: {
            uint32_t seconds = 0;
            if (MpShakeRequestMessage::Reader(message).getTime(seconds))
                m_stageSeconds[3] = seconds;
            m_due = Due::Bet;
            return;
        }
        case 269: {
            MpBetMoneyNotifyMessage::Reader told(message);
            std::string who;
            if (!told.getUserName(who))
                return;  // the others' bets at the Tai Xiu table
            // Door selling tells a bet, a sale and a purchase apart by tag 34; elsewhere it is
            // no kind (the Tai Xiu area's index).
            uint8_t kind = 0;
            // The kind stays 0 outside game 21, so there each named 269 with his own name counts
            // as a confirmed bet.
            uint8_t door = 0;
            if (m_game == 21)
                told.getIndex(kind);
            told.getType(door);
            // Only the first sale is kept: `m_onSale` starts at -1, and once a door is stored
            // later sales change neither door nor amount.
            if (kind == 1 && m_onSale < 0) {
                m_onSale = door;
                told.getBalance(m_saleAmount);
            } else if (kind == 2 && who == m_name)
                m_bought = true;
            else if (kind == 0 && who == m_name)
                ++m_betsConfirmed;
            return;
        }
        case 280: {
            MpChangeStateNotifyMessage::Reader stage(message);
            uint8_t state = 0;
            uint32_t seconds = 0;
            if (stage.getState(state) && stage.getTime(seconds))
                m_stageSeconds[state] = seconds;
            // Buying becomes due only if a sale was heard earlier; otherwise whatever was due
            // stays as it was.
            if (state == 5 && m_onSale >= 0)
                m_due = Due::Buy;
            std::vector<int> shown;
            // A stage without a list leaves the faces shown earlier in place.
            if (stage.getListResult(shown)) {
                m_faces.clear();
                for (const int face : shown)
                    m_faces += static_cast<char>(face);
            }
            return;
        }
        case 265: {
            MpResultGameNotifyMessage::Reader result(message);
            std::vector<StructPlayerResult> records;
            result.getLstPlayerResult(records);
            // Records are filed by user name, so a later result replaces a player's earlier one
            // and leaves the others.
            for (const StructPlayerResult& record : records)
                m_results[record.userName] = record;
            std::vector<int> shown;
            // Tai Xiu takes its dice from the result; the other games take theirs from the stage
            // messages.
            if (m_game == 14 && result.getResultInt(shown)) {
                m_faces.clear();
                for (const int face : shown)
                    m_faces += static_cast<char>(face);
            }
            // Drops a move still pending, so act() sends nothing in answer to a game that is over.
            m_due = Due::Nothing;
            m_finished = true;
            return;
        }
        default:
            return;
    }
}

// What is due is cleared before it is sent, so each call for a move is answered once, however
// often act() runs.
bool DicePlayer::act() {
    const Due due = m_due;
    m_due = Due::Nothing;
    switch (due) {
        case Due::Shake: {
            auto shake = std::make_unique<MpShakeRequestMessage>();
            shake->setTokenId(m_token);
            m_client.send(*shake);
            return true;
        }
        case Due::Bet:
            placeBets();
            return true;
        case Due::Buy: {
            auto buy = std::make_unique<MpBetMoneyRequestMessage>();
            buy->setTokenId(m_token);
            // The same kind number that marks a purchase in message 269. No amount is set, and the
            // door is a real one, since a purchase falls due only with a sale stored.
            buy->setIndex(2);
            buy->setType(static_cast<uint8_t>(m_onSale));
            m_client.send(*buy);
            return true;
        }
        case Due::Nothing:
            return false;
    }
    return false;
}

void DicePlayer::placeBets() {
    if (m_game == 14) {
        sendBet(1, 0, kTaiXiuBet);      // small
        sendBet(7, 2, 2 * kTaiXiuBet);  // a die showing 3
        return;
    }
    // Xoc Dia: even and three white; Tom Cua Ca: the first and the fourth face.
    sendBet(0, 0, m_stake);
    // With a stake of 500 this makes two bets of 500, on types 0 and 3 at Tom Cua Ca and on 0 and
    // 4 at Xoc Dia.
    sendBet(m_game == 2 ? 3 : 4, 0, m_stake);
}

// Counts each bet as it goes out, to be compared with the confirmed ones. A purchase is sent by
// act() directly and is not counted.
void DicePlayer::sendBet(uint8_t type, uint8_t index, uint32_t amount) {
    ++m_betsSent;
    // Tai Xiu has its own request type, which always carries the index.
    if (m_game == 14) {
        auto bet = std::make_unique<MpBetMoneyTaiXiuRequestMessage>();
        bet->setTokenId(m_token);
        bet->setType(type);
        bet->setIndex(index);
        bet->setBalance(amount);
        m_client.send(*bet);
        return;
    }
    auto bet = std::make_unique<MpBetMoneyRequestMessage>();
    bet->setTokenId(m_token);
    bet->setType(type);
    if (m_game == 21)
        bet->setIndex(index);  // 0: a bet, not a sale or a purchase
    bet->setBalance(amount);
    m_client.send(*bet);
}

}  // namespace testing_hall
