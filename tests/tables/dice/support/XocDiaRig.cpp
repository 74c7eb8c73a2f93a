// The Xoc Dia rig: the table entered from a join reply, the hall's pushes, what went out.
#include "tables/dice/support/XocDiaRig.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "state/UserInfo.h"

namespace xocdia_test {

// Drives two Xoc Dia scenes through the same pushes and queue checks: enter makes an XocDiaScene,
// enterDoors an Xocdia2Scene. Both build a typed join reply, apply it, put the scene on the stage
// and step a frame, and both store it in table, which push uses. One of them must therefore run
// before the first push. The builders give each hall message its fields, some leaving a field out
// on purpose to form a variant. What the scene sends stays in a shared queue, where m_forgotten
// parts the old requests from the new.
StructTaLaPlayer player(const std::string& userName, uint8_t seat, bool host, uint32_t balance) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = userName;
    p.position = seat;
    p.roomMaster = host ? 1 : 0;
    p.balance = balance;
    return p;
}

void XocDiaRig::SetUp() {
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    user->setUserName("me");
    user->setTokenId("token-1");
    // The game id is written for each test because enterDoors changes it to 21 in the shared user
    // data. enter does not set it and relies on this 13.
    user->setGameId(13);
    engine::Random::reset();
    // Requests left by earlier tests stay in the shared queue, so the mark is set anew before the
    // test body starts.
    forgetSent();
}

void XocDiaRig::forgetSent() {
    m_forgotten = MpClientManager::getInstance()->getQueuedMessages().size();
}

XocDiaScene* XocDiaRig::enter(const Join& join, int roomLevel) {
    // The level goes into the shared user data ahead of scene(), so it is in place while the table
    // is made and joined.
    UserInfo::getInstance()->setRoomLevel(roomLevel);
    MpJoinTableXocDiaResponseMessage reply;
    reply.setLstPlayer(join.players);
    reply.setStateRoom(join.roomState);
    reply.setBalance(join.stake);
    reply.setOriginBalance(join.stake);
    reply.setTime(join.seconds);
    // An empty list is not written at all, so the scene gets a reply without doors or coins
    // instead of one with empty lists.
    if (!join.doors.empty())
        reply.setListBet(join.doors);
    if (!join.coins.empty())
        reply.setListResult(join.coins);
    table = XocDiaScene::scene();
    table->executeJoinTable(XocDiaScene::JoinReply(reply));
    // The scene is staged only after the join reply has been applied, so its first frame does not
    // run on an empty table.
    rig.stage().replaceScene(table);
    rig.frame();
    return table;
}

Xocdia2Scene* XocDiaRig::enterDoors(const Join& join, int roomLevel) {
    UserInfo::getInstance()->setRoomLevel(roomLevel);
    // The id has to change before the scene is made, since SetUp left the one that goes with
    // enter.
    UserInfo::getInstance()->setGameId(21);
    MpJoinTableXocDia2ResponseMessage reply;
    reply.setLstPlayer(join.players);
    reply.setStateRoom(join.roomState);
    reply.setBalance(join.stake);
    reply.setOriginBalance(join.stake);
    reply.setTime(join.seconds);
    if (!join.doors.empty())
        reply.setListBet(join.doors);
    if (!join.coins.empty())
        reply.setListResult(join.coins);
    // The lists on sale and of buyers exist only in this reply; like doors and coins, they are set
    // only when they hold something.
    if (!join.onSale.empty())
        reply.setListSell(join.onSale);
    if (!join.buyers.empty())
        reply.setListPlayerBuy(join.buyers);
    // A game number of 0 means none: tag 32 is then missing from the reply. Any other number is
    // added as a raw tag, the same one startNumbered uses.
    if (join.gameNumber != 0)
        reply.addUInt32(32, join.gameNumber);
    doors = Xocdia2Scene::scene();
    // table points to the same scene as doors, so push works unchanged; doors keeps the derived
    // type for calls that need it.
    table = doors;
    doors->executeJoinTable(Xocdia2Scene::JoinReply(reply));
    rig.stage().replaceScene(doors);
    rig.frame();
    return doors;
}

void XocDiaRig::push(std::unique_ptr<Message> message) {
    // Ownership passes to the scene. The frame afterwards gives it one step to act on the push
    // before the test looks at it.
    table->executePacket(std::move(message));
    rig.frame();
}

std::unique_ptr<Message> XocDiaRig::start(const std::vector<std::string>& players) {
    auto m = std::make_unique<MpXocDiaStartGameNotifyMessage>();
    std::vector<StructPlayerGaming> list;
    for (const std::string& name : players)
        list.push_back(StructPlayerGaming{name, 0});
    m->setLstPlayer(list);
    return m;
}

std::unique_ptr<Message> XocDiaRig::shaken(uint32_t seconds) {
    auto m = std::make_unique<MpShakeRequestMessage>();
    m->setTime(seconds);
    return m;
}

std::unique_ptr<Message> XocDiaRig::bet(const std::string& who, uint32_t amount, uint8_t door) {
    auto m = std::make_unique<MpBetMoneyNotifyMessage>();
    m->setUserName(who);
    m->setBalance(amount);
    m->setType(door);
    return m;
}

// Sends the coins without a state or a time; stage() builds the same message type with both.
std::unique_ptr<Message> XocDiaRig::coins(std::vector<int> coins) {
    auto m = std::make_unique<MpChangeStateNotifyMessage>();
    m->setListResult(coins);
    return m;
}

std::unique_ptr<Message> XocDiaRig::result(std::vector<StructPlayerResult> results, uint8_t type) {
    auto m = std::make_unique<MpResultGameNotifyMessage>();
    m->setResultType(type);
    m->setLstPlayerResult(results);
    return m;
}

std::unique_ptr<Message> XocDiaRig::ready(const std::string& who) {
    auto m = std::make_unique<MpReadyNotifyMessage>();
    // No name leaves the username out of the message, which is not the same as sending an empty
    // one.
    if (!who.empty())
        m->setUsername(who);
    return m;
}

// Takes a whole player record so that the seat goes along with the name and balance. The host flag
// of the record is not sent.
std::unique_ptr<Message> XocDiaRig::arrival(const StructTaLaPlayer& who) {
    auto m = std::make_unique<MpJoinTableNotifyMessage>();
    m->setUsername(who.userName);
    m->setFullname(who.fullName);
    m->setBalance(who.balance);
    m->setPosition(who.position);
    return m;
}

std::unique_ptr<Message> XocDiaRig::leave(const std::string& who) {
    auto m = std::make_unique<MpLeaveTableNotifyMessage>();
    m->setUsername(who);
    return m;
}

std::unique_ptr<Message> XocDiaRig::newHost(const std::string& who) {
    auto m = std::make_unique<MpNewhostNotifyMessage>();
    m->setUsername(who);
    m->setFullname(who);
    return m;
}

std::unique_ptr<Message> XocDiaRig::stake(uint32_t stake) {
    auto m = std::make_unique<MpChangeTableInfoNotifyMessage>();
    m->setBetsMoney(stake);
    return m;
}

std::unique_ptr<Message> XocDiaRig::startNumbered(const std::vector<std::string>& players, uint32_t number) {
    // Extends the message of start(), so the player list is built in one place and the two starts
    // differ only in tag 32.
    std::unique_ptr<Message> m = start(players);
    m->addUInt32(32, number);
    return m;
}

std::unique_ptr<Message> XocDiaRig::doorBet(const std::string& who, uint32_t amount, uint8_t door,
                                            Xocdia2Scene::BetKind kind) {
    auto m = std::make_unique<MpBetMoneyNotifyMessage>();
    m->setUserName(who);
    // A purchase carries no amount: the amount argument is ignored for that kind and the balance
    // field stays unset. For the other kinds it is written, even when it is 0.
    if (kind != Xocdia2Scene::BetKind::Purchase)
        m->setBalance(amount);
    m->setType(door);
    // The kind travels as a number in the index field, which bet() leaves unset, so the two
    // builders give different messages for the same door.
    m->setIndex(static_cast<uint8_t>(kind));
    return m;
}

std::unique_ptr<Message> XocDiaRig::stage(uint8_t state, uint32_t seconds, std::vector<int> coins) {
    auto m = std::make_unique<MpChangeStateNotifyMessage>();
    m->setState(state);
    // State and time are always written, including a time of 0, while the coins go in only when
    // there are some.
    m->setTime(seconds);
    if (!coins.empty())
        m->setListResult(coins);
    return m;
}

std::vector<unsigned int> XocDiaRig::sentTypes() const {
    std::vector<unsigned int> types;
    const auto& all = MpClientManager::getInstance()->getQueuedMessages();
    // Newest first: the newest ones past those forgotten.
    const size_t fresh = all.size() > m_forgotten ? all.size() - m_forgotten : 0;
    // Index 0 is the newest request, so the loop runs down from the oldest fresh one. With 4
    // queued and 1 forgotten it reads indexes 2, 1 and 0, and the request at index 3 is left out.
    for (size_t i = fresh; i-- > 0;)
        types.push_back(all[i]->getType());
    return types;
}

size_t XocDiaRig::sentOf(unsigned int type) const {
    // Counts over sentTypes(), so forgotten requests are left out here as well.
    const std::vector<unsigned int> types = sentTypes();
    return static_cast<size_t>(std::count(types.begin(), types.end(), type));
}

const Message* XocDiaRig::lastSent(unsigned int type) const {
    const auto& all = MpClientManager::getInstance()->getQueuedMessages();
    // Comparing before subtracting keeps the unsigned result from wrapping if the queue is shorter
    // than the mark; nothing counts as fresh then.
    const size_t fresh = all.size() > m_forgotten ? all.size() - m_forgotten : 0;
    for (size_t i = 0; i < fresh; ++i) {
        if (all[i]->getType() == type)
            return all[i].get();
    }
    return nullptr;
}

size_t XocDiaRig::playsOf(const std::string& file) const {
    size_t count = 0;
    for (const engine::AudioCall& call : rig.audio().calls())
        count += call.what == "play" && call.file == file;
    return count;
}

}  // namespace xocdia_test
