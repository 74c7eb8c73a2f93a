// The scripted player at Xi Dzach, reading his hand with the client's checkListCard: on his turn
// he draws below 16 and stands from 16; as the host he settles with one player first, then with
// everyone left.
#include <algorithm>
#include <string>
#include <vector>

#include "TableSteps.h"
#include "mplib/ListForms.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/betting/XidzachAlgorithm.h"

namespace testing_hall {

namespace {

class XiDzachSteps : public TableSteps {
public:
    using TableSteps::TableSteps;

    void joined(const mp::protocol::MpMessage& reply) override {
        const std::vector<StructTaLaPlayer> players = push::seated(reply);
        m_players.clear();
        for (const StructTaLaPlayer& player : players) {
            if (player.state == 1 && player.userName != name() && !player.cards.empty())
                m_players.push_back(player.userName);
            if (player.userName != name())
                continue;
            m_host = player.roomMaster == 1;
            m_hand = player.cards;
        }
        // Back in the turns with his own turn running.
        m_due = push::byte(reply, 37) == 3 && push::text(reply, 4) == name() && !m_hand.empty();
    }

    void handle(const mp::protocol::MpMessage& message) override {
        switch (message.getType()) {
            case 260: {
                m_hand = push::cardsOf(message, 46);
                // The players of the game: a name and the host byte each.
                std::string list;
                message.getDataByTag(39, list);
                m_players.clear();
                for (size_t at = 0; at < list.size();) {
                    const size_t end = list.find('\0', at);
                    if (end == std::string::npos || end + 1 >= list.size())
                        break;
                    const std::string player = list.substr(at, end - at);
                    if (player == name())
                        m_host = list[end + 1] == 1;
                    else
                        m_players.push_back(player);
                    at = end + 2;
                }
                return;
            }
            case 262:
                if (push::text(message, 4) == name() && message.getUInt8(50, m_drawn.number) &&
                    message.getUInt8(51, m_drawn.suit)) {
                    m_hand.push_back(m_drawn);
                    m_due = value() < 22 && m_hand.size() < 5;  // else the turn ends by itself
                }
                return;
            case 264:
                m_due = push::text(message, 52) == name() && !m_hand.empty();
                return;
            case 265: {
                // A settlement with some players: the host's turn goes on.
                std::string hands;
                message.getDataByTag(39, hands);
                std::vector<StructTaLaPlayer> settled;
                mp::wire::readList<mp::wire::ResultPlayerForm>(hands, settled);
                for (const StructTaLaPlayer& player : settled)
                    m_players.erase(std::remove(m_players.begin(), m_players.end(), player.userName),
                                    m_players.end());
                m_due = m_host && push::byte(message, 48) == 0;
                return;
            }
            default:
                return;
        }
    }

    bool act() override {
        if (!m_due)
            return false;
        m_due = false;
        const int v = value();
        if (v < 16 && m_hand.size() < 5) {
            send(*request(44));
        } else if (!m_host) {
            send(*request(41));
        } else {
            auto settle = request(78);
            if (m_players.size() > 1)
                settle->addString(4, m_players.front());
            send(*settle);
        }
        return true;
    }

    bool ends(const mp::protocol::MpMessage& result) const override { return push::byte(result, 48) == 1; }

private:
    int value() const { return XidzachAlgorithm::checkListCard(m_hand); }

    std::vector<StructCard> m_hand;
    std::vector<std::string> m_players;  // the others of the game not yet settled
    StructCard m_drawn;
    bool m_host = false;
    bool m_due = false;
};

}  // namespace

std::unique_ptr<TableSteps> makeXiDzachSteps(TableSteps::Seat seat) {
    return std::make_unique<XiDzachSteps>(std::move(seat));
}

}  // namespace testing_hall
