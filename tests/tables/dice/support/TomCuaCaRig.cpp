// The Tom Cua Ca rig: the table entered from a join reply, the hall's pushes, what went out.
#include "tables/dice/support/TomCuaCaRig.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"

namespace tomcuaca_test {

// Puts a Tom Cua Ca table on the stage from a made-up join reply, feeds it pushes and reports what
// it queued, played and toasted. A test calls enter first, because push works on the table that
// enter stores. The static builders fill typed messages, which push hands over before stepping one
// frame. The user data and the outgoing queue are singletons that outlive a test, so SetUp writes
// its own user values and marks the queued requests as forgotten. The readers of the queue count
// only what came after that mark.
StructTaLaPlayer player(const std::string& userName, bool host, uint32_t balance, uint8_t playing) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = userName + " Full";
    p.roomMaster = host ? 1 : 0;
    p.balance = balance;
    p.state = playing;
    return p;
}

void TomCuaCaRig::SetUp() {
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    user->setUserName("me");
    user->setTokenId("token-1");
    user->setBalanceFree(100000);
    user->setBalanceGold(70000);
    // Random is reset for each test, so a test does not depend on the draws made before it.
    engine::Random::reset();
    // A new fixture starts with m_forgotten at 0 while the queue may still hold requests of
    // earlier tests; this moves the mark past them.
    forgetSent();
}

void TomCuaCaRig::forgetSent() {
    // The mark is a count of the oldest requests, not a position from the front, because new ones
    // are put in at the front and shift the indexes.
    m_forgotten = MpClientManager::getInstance()->getQueuedMessages().size();
}

TomCuaCaScene* TomCuaCaRig::enter(const Join& join, int roomLevel) {
    // The room level is set before the scene is made, so the table finds it from its creation on.
    UserInfo::getInstance()->setRoomLevel(roomLevel);
    MpJoinTableBauCuaResponseMessage reply;
    reply.setLstPlayer(join.players);
    reply.setStateRoom(join.roomState);
    reply.setBalance(join.stake);
    // The one stake fills both the current and the original balance of the reply, and factor goes
    // in as the maximum balance.
    reply.setOriginBalance(join.stake);
    reply.setMaxBalance(join.factor);
    reply.setMatchNumber(join.match);
    reply.setTime(10);
    // Doors and dice are set only when the test gives some; otherwise the reply goes without those
    // lists.
    if (!join.doors.empty())
        reply.setListBet(join.doors);
    if (!join.dice.empty())
        reply.setResultInt(join.dice);
    table = TomCuaCaScene::scene();
    // The reply is applied before the scene goes on the stage, so the first frame already runs on
    // a joined table.
    table->executeJoinTable(TomCuaCaScene::JoinReply(reply));
    rig.stage().replaceScene(table);
    rig.frame();
    return table;
}

void TomCuaCaRig::push(std::unique_ptr<Message> message) {
    // The message is moved into the table, so the test has to take whatever it needs from it
    // beforehand.
    table->executePacket(std::move(message));
    rig.frame();
}

// The default match of 8 follows the 7 that Join starts with, so a plain enter and start give
// consecutive matches.
std::unique_ptr<Message> TomCuaCaRig::start(uint32_t match) {
    auto m = std::make_unique<MpBauCuaStartNotifyMessage>();
    m->setMatchNumber(match);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::shaken(uint32_t seconds) {
    auto m = std::make_unique<MpShakeRequestMessage>();
    m->setTime(seconds);
    return m;
}

// The amount travels in the balance field and the door in the type field.
std::unique_ptr<Message> TomCuaCaRig::bet(const std::string& who, uint32_t amount, uint8_t door) {
    auto m = std::make_unique<MpBetMoneyNotifyMessage>();
    m->setUserName(who);
    m->setBalance(amount);
    m->setType(door);
    return m;
}

// Only the list of faces is set; state and time are left unset.
std::unique_ptr<Message> TomCuaCaRig::dice(std::vector<int> faces) {
    auto m = std::make_unique<MpChangeStateNotifyMessage>();
    m->setListResult(faces);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::result(std::vector<StructPlayerResult> results) {
    auto m = std::make_unique<MpResultGameNotifyMessage>();
    m->setResultType(0);
    m->setLstPlayerResult(results);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::ready(const std::string& who) {
    auto m = std::make_unique<MpReadyNotifyMessage>();
    // With an empty name the username is left unset, which lets a test push a ready notify that
    // names nobody.
    if (!who.empty())
        m->setUsername(who);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::arrival(const std::string& who, uint32_t balance) {
    auto m = std::make_unique<MpJoinTableNotifyMessage>();
    m->setUsername(who);
    // The full name is made the same way as in player(), so a late arrival matches those seated by
    // the join reply.
    m->setFullname(who + " Full");
    m->setBalance(balance);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::leave(const std::string& who) {
    auto m = std::make_unique<MpLeaveTableNotifyMessage>();
    m->setUsername(who);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::newHost(const std::string& who) {
    auto m = std::make_unique<MpNewhostNotifyMessage>();
    m->setUsername(who);
    return m;
}

std::unique_ptr<Message> TomCuaCaRig::stake(uint32_t stake) {
    auto m = std::make_unique<MpChangeTableInfoNotifyMessage>();
    m->setBetsMoney(stake);
    return m;
}

std::vector<unsigned int> TomCuaCaRig::sentTypes() const {
    std::vector<unsigned int> types;
    const auto& all = MpClientManager::getInstance()->getQueuedMessages();
    // The queue holds the newest first.
    const size_t fresh = all.size() > m_forgotten ? all.size() - m_forgotten : 0;
    // The decrement inside the condition lets an unsigned index run down to 0 and stop. With 5
    // queued and 2 forgotten, fresh is 3 and indexes 2, 1, 0 are read, oldest first; with fresh at
    // 0 the body does not run.
    for (size_t i = fresh; i-- > 0;)
        types.push_back(all[i]->getType());
    return types;
}

size_t TomCuaCaRig::sentOf(unsigned int type) const {
    const std::vector<unsigned int> types = sentTypes();
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

const Message* TomCuaCaRig::lastSent(unsigned int type) const {
    const auto& all = MpClientManager::getInstance()->getQueuedMessages();
    const size_t fresh = all.size() > m_forgotten ? all.size() - m_forgotten : 0;
    // Counting up from the front meets the newest first, so the first match is the latest. The
    // pointer belongs to the queue and lasts only as long as the message stays there.
    for (size_t i = 0; i < fresh; ++i) {
        if (all[i]->getType() == type)
            return all[i].get();
    }
    return nullptr;
}

size_t TomCuaCaRig::playsOf(const std::string& file) const {
    size_t count = 0;
    // The comparison adds 1 or 0. Calls other than "play" do not count, even when they name the
    // same file.
    for (const engine::AudioCall& call : rig.audio().calls())
        count += call.what == "play" && call.file == file;
    return count;
}

std::vector<std::string> TomCuaCaRig::toasts() const {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    // The result is a copy, so it keeps its content when the queue changes later.
    return std::vector<std::string>(queue.begin(), queue.end());
}

}  // namespace tomcuaca_test
