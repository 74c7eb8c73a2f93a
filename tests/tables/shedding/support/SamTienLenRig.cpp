// The Sam and Tien len rig: a running table with named players, the hall's notifies built as it sends them.
#include "tables/shedding/support/SamTienLenRig.h"

#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"

namespace shedding_test {

// Sets up a running Sam or Tien len table with named players, builds the put and pass notifies a
// test hands to it, and reads back what the table sent, toasted and played. Call table first: it
// seats the players and then clears the traces of its own setup, so later looks at the queue and
// the sounds concern the test's steps.
SheddingScene* SamTienLenRig::table(Table kind, int count) {
    std::vector<StructTaLaPlayer> players;
    for (int s = 0; s < count; ++s)
        players.push_back(player(kSeatNames[s], static_cast<uint8_t>(s), s == 0));
    SheddingScene* t = open(kind, players);
    t->state().seated = true;
    t->state().roomState = static_cast<RoomState>(RoomState::Running);
    t->_setMaxCounter(t->variant().seats);
    t->_setPlayerInfo(players);
    // Comes after the seating, as does clearing the audio record, so that nothing from the setup
    // is taken for the table's answer to a notify.
    MpClientManager::getInstance()->disconnect(false);
    rig.audio().clear();
    return t;
}

// Goes through the table's own step for adding a card, once per card, with number and suit 0
// because the face is not known.
void SamTienLenRig::seatCards(SheddingScene* t, int seat, size_t count) {
    for (size_t i = 0; i < count; ++i)
        t->_addUserExecute(seat, 0, 0, false);
}

// The indexes count from the start of the own hand and must lie inside it. The flag is set
// directly, without a tap.
void SamTienLenRig::raise(SheddingScene* t, std::vector<size_t> indexes) {
    for (size_t i : indexes)
        t->ownHand()[i]->setRaised(true);
}

std::unique_ptr<MpPutCardNotifyMessage> SamTienLenRig::put(const std::string& who, const std::string& next,
                                                           std::vector<StructCard> cards,
                                                           std::vector<StructPlayerResult> money, bool withId,
                                                           uint32_t id) {
    auto m = std::make_unique<MpPutCardNotifyMessage>();
    m->setUsername(who);
    m->setNextUser(next);
    m->setLstCard(cards);
    m->setTime(20);
    // Without withId the field is left out altogether, which differs from sending an id of 0. An
    // empty money list is left out in the same way.
    if (withId)
        m->setMessageId(id);
    if (!money.empty())
        m->setLstPlayerResult(money);
    return m;
}

std::unique_ptr<MpDownCardNotifyMessage> SamTienLenRig::pass(const std::string& next, uint8_t newTurn) {
    auto m = std::make_unique<MpDownCardNotifyMessage>();
    m->setNextUsername(next);
    m->setTime(20);
    m->setIsNewTurn(newTurn);
    return m;
}

// The queue holds the newest message first, so it is walked from the back. The pointers are
// borrowed and last only as long as the queue keeps the messages.
std::vector<const mp::protocol::MpMessage*> SamTienLenRig::sent() {
    std::vector<const mp::protocol::MpMessage*> out;
    const auto& all = MpClientManager::getInstance()->getQueuedMessages();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        out.push_back(it->get());
    return out;
}

std::string SamTienLenRig::lastToast() {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? "" : queue.back();
}

std::string SamTienLenRig::text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

std::vector<std::string> SamTienLenRig::sounds() const {
    std::vector<std::string> out;
    for (const std::string& line : rig.audio().lines()) {
        // The name runs from "snd_" to the next space: "play snd_x.mp3 1" gives "snd_x.mp3". With
        // no space after it, the name runs to the end of the line.
        const size_t at = line.find("snd_");
        if (line.rfind("play", 0) == 0 && at != std::string::npos)
            out.push_back(line.substr(at, line.find(' ', at) - at));
    }
    return out;
}

}  // namespace shedding_test
