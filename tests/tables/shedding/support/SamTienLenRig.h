// What the Sam and Tien len turn and result tests share: a table with named players at their
// seats as the seat layout makes them, the notifies the hall sends, and looks at what the table
// sent, toasted and played.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SheddingTables.h"
#include "engine/Audio.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"

namespace shedding_test {

// The players of the seats, seat 0 the own one.
inline const char* const kSeatNames[] = {"lan_pham", "ann", "bao", "chi", "dung"};

class SamTienLenRig : public SheddingTables {
public:
    // The table laid out for all its seats, `count` players seated on the first ones (the own
    // player on seat 0), in a running game, nothing sent yet.
    SheddingScene* table(Table kind, int count = 4) {
        std::vector<StructTaLaPlayer> players;
        for (int s = 0; s < count; ++s)
            players.push_back(player(kSeatNames[s], static_cast<uint8_t>(s), s == 0));
        SheddingScene* t = open(kind, players);
        t->state().seated = true;
        t->state().roomState = static_cast<RoomState>(RoomState::Running);
        t->_setMaxCounter(t->variant().seats);
        t->_setPlayerInfo(players);
        MpClientManager::getInstance()->disconnect(false);
        rig.audio().clear();
        return t;
    }
    // Face-down cards for a seat's row, as the deal gives them.
    static void seatCards(SheddingScene* t, int seat, size_t count) {
        for (size_t i = 0; i < count; ++i)
            t->_addUserExecute(seat, 0, 0, false);
    }
    static void raise(SheddingScene* t, std::vector<size_t> indexes) {
        for (size_t i : indexes)
            t->ownHand()[i]->setRaised(true);
    }
    // A put notify: who played, who is next, the cards, and optionally the money and message id.
    static std::unique_ptr<MpPutCardNotifyMessage> put(const std::string& who, const std::string& next,
                                                       std::vector<StructCard> cards,
                                                       std::vector<StructPlayerResult> money = {},
                                                       bool withId = true, uint32_t id = 77) {
        auto m = std::make_unique<MpPutCardNotifyMessage>();
        m->setUsername(who);
        m->setNextUser(next);
        m->setLstCard(cards);
        m->setTime(20);
        if (withId)
            m->setMessageId(id);
        if (!money.empty())
            m->setLstPlayerResult(money);
        return m;
    }
    static std::unique_ptr<MpDownCardNotifyMessage> pass(const std::string& next, uint8_t newTurn) {
        auto m = std::make_unique<MpDownCardNotifyMessage>();
        m->setNextUsername(next);
        m->setTime(20);
        m->setIsNewTurn(newTurn);
        return m;
    }
    // The messages queued for the game server, oldest first.
    static std::vector<const mp::protocol::MpMessage*> sent() {
        std::vector<const mp::protocol::MpMessage*> out;
        const auto& all = MpClientManager::getInstance()->getQueuedMessages();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            out.push_back(it->get());
        return out;
    }
    static std::string lastToast() {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
    // The sound effects played since the table was set up, by file name.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const std::string& line : rig.audio().lines()) {
            const size_t at = line.find("snd_");
            if (line.rfind("play", 0) == 0 && at != std::string::npos)
                out.push_back(line.substr(at, line.find(' ', at) - at));
        }
        return out;
    }
    bool played(const std::string& name) const { return playsOf(name) > 0; }
};

}  // namespace shedding_test
