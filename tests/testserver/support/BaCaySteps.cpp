// The scripted player at Ba Cay: between games a player who is not the host stakes twice the
// table stake and everyone joins the chicken; once dealt he turns his cards.
#include <vector>

#include "TableSteps.h"
#include "mplib/StructTaLaPlayer.h"

namespace testing_hall {

namespace {

class BaCaySteps : public TableSteps {
public:
    using TableSteps::TableSteps;

    void joined(const mp::protocol::MpMessage& reply) override {
        reply.getUInt32(18, m_stake);
        const std::vector<StructTaLaPlayer> players = push::seated(reply);
        for (const StructTaLaPlayer& player : players) {
            if (player.userName != name())
                continue;
            m_host = player.roomMaster == 1;
            // Back in a running game with his cards still face down: he turns them.
            m_due = push::byte(reply, 37) == 3 && player.cards.size() == 3 && player.state != 1;
        }
        std::string members;
        reply.getString(79, members);
        m_inChicken = ("," + members + ",").find("," + name() + ",") != std::string::npos;
    }

    void beforeReady() override {
        if (!m_host && m_stake > 0) {
            auto stake = request(48);
            stake->addUInt32(18, m_stake * 2);
            send(*stake);
        }
        if (!m_inChicken) {
            auto chicken = request(516);
            chicken->addUInt8(105, 1);
            send(*chicken);
        }
    }

    void handle(const mp::protocol::MpMessage& message) override {
        switch (message.getType()) {
            case 260:
                m_due = !push::cardsOf(message, 46).empty();
                return;
            case 264:
                if (push::text(message, 4) == name())
                    m_due = false;
                return;
            case 291:
                if (push::text(message, 4) == name())
                    m_inChicken = push::byte(message, 105) == 1;
                return;
            default:
                return;
        }
    }

    bool act() override {
        if (!m_due)
            return false;
        m_due = false;
        send(*request(41));
        return true;
    }

private:
    uint32_t m_stake = 0;
    bool m_host = false;
    bool m_inChicken = false;
    bool m_due = false;
};

}  // namespace

std::unique_ptr<TableSteps> makeBaCaySteps(TableSteps::Seat seat) {
    return std::make_unique<BaCaySteps>(std::move(seat));
}

}  // namespace testing_hall
