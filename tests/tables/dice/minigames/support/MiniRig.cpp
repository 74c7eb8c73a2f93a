// The mini games' test rig: the overlay, the windows' joins, the queued requests, the answers.
#include "tables/dice/minigames/support/MiniRig.h"

#include <algorithm>

#include "engine/Scene.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

namespace mini_rig {

// Builds the hall's answers by hand, drives the mini game windows with them and reads back what
// the windows queued. SetUp loads the texts and puts the overlay on the scene, so it has to run
// before a window is opened; gtest calls it ahead of the test body. An opener hands a join answer
// to the overlay and lets time run, and the test then looks at the outgoing queue. That queue
// belongs to a singleton and is not emptied here, so the readers leave out its m_seen oldest
// requests.
std::unique_ptr<mp::protocol::MpMessage> spinResult(unsigned int type, uint8_t level, uint8_t flag,
                                                    uint32_t win, uint32_t balance,
                                                    const std::string& cards) {
    auto message = std::make_unique<mp::protocol::MpMessage>(type);
    message->addUInt32(1, 0);
    message->addUInt8(117, level);
    message->addUInt8(54, flag);
    message->addUInt32(97, win);
    message->addUInt32(18, balance);
    message->addString(46, cards);
    return message;
}

std::unique_ptr<mp::protocol::MpMessage> refusal(unsigned int type, uint32_t status,
                                                 const std::string& text) {
    auto message = std::make_unique<mp::protocol::MpMessage>(type);
    message->addUInt32(1, status);
    // An empty text leaves tag 2 out altogether, so the answer has no text component rather than
    // an empty one.
    if (!text.empty())
        message->addString(2, text);
    return message;
}

std::unique_ptr<mp::protocol::MpMessage> fund(unsigned int type, uint32_t amount) {
    auto message = std::make_unique<mp::protocol::MpMessage>(type);
    message->addUInt32(1, 0);
    message->addUInt32(18, amount);
    return message;
}

void MiniRig::SetUp() {
    WXmlReader::getInstance()->preload("strings.xml");
    top = TopLayer::getInstance();
    rig.scene()->addChild(top);
    UserInfo::getInstance()->setTokenId("token-mini");
}

MiniGameSpinWindow* MiniRig::open(unsigned char id) {
    // Any id but MINI_POKER joins with type 205 and returns the Ba Cay window. The overlay gets a
    // bare pointer, so join keeps the message alive until the method returns.
    const std::unique_ptr<mp::protocol::MpMessage> join = fund(id == MINI_POKER ? 199 : 205, 150000);
    top->executePacket(join.get());
    rig.advance(0.9);
    // The casts give both branches one pointer type, which the conditional operator needs.
    return id == MINI_POKER ? static_cast<MiniGameSpinWindow*>(miniGamePoker)
                            : static_cast<MiniGameSpinWindow*>(miniGameBaCay);
}

TaiXiuMini* MiniRig::openTaiXiu(const mp::protocol::MpMessage& join) {
    top->executePacket(&join);
    rig.advance(0.9);
    return miniGameTaiXiu;
}

const mp::protocol::MpMessage* MiniRig::lastSent(unsigned int type) const {
    const auto& queued = MpClientManager::getInstance()->getQueuedMessages();
    // The min keeps the unsigned subtraction from wrapping when the queue is shorter than m_seen.
    // With 5 queued and 3 seen, fresh is 2 and the loop looks at indexes 0 and 1.
    const size_t fresh = queued.size() - std::min(queued.size(), m_seen);
    // The queue holds the newest first.
    for (size_t i = 0; i < fresh; ++i) {
        if (queued[i]->getType() == type)
            return queued[i].get();
    }
    return nullptr;
}

std::vector<Sent> MiniRig::sent() const {
    std::vector<Sent> all;
    const auto& queued = MpClientManager::getInstance()->getQueuedMessages();
    size_t skip = m_seen;
    // Walking from the back gives oldest first, so the requests to skip are the first ones met.
    for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
        if (skip > 0) {
            --skip;
            continue;
        }
        Sent one;
        one.type = (*it)->getType();
        (*it)->getString(0, one.token);
        uint8_t value = 0;
        // The getter's result decides, so a request without the tag keeps -1 and does not take
        // over a value left from an earlier read.
        if ((*it)->getUInt8(54, value))
            one.currency = value;
        if ((*it)->getUInt8(18, value))
            one.level = value;
        all.push_back(one);
    }
    return all;
}

size_t MiniRig::sentOf(unsigned int type) const {
    size_t count = 0;
    for (const Sent& one : sent())
        count += one.type == type ? 1 : 0;
    return count;
}

void MiniRig::clearSent() {
    // Nothing leaves the queue without a connection: the requests so far are skipped from now on.
    m_seen = MpClientManager::getInstance()->getQueuedMessages().size();
}

std::string MiniRig::text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

}  // namespace mini_rig
