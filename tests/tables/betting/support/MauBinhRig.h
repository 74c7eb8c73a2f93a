// The Mau Binh table on the rig: the own player's records, the requests the table queued, the last
// toast, and a fixture that enters the table from a join reply built by the test, hands it
// messages and deals and opens the arranging. Header only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/betting/support/MauBinhMessages.h"

namespace maubinh_rig {

using namespace maubinh_messages;

constexpr const char* kOwn = "lan_pham";

inline std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

inline std::string lastToast() {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? ToastLayer::getInstance()->getLabel()->getString() : queue.back();
}

// The queued requests of the type, oldest first (the queue keeps the newest at its front).
inline std::vector<const Message*> queued(unsigned type) {
    std::vector<const Message*> found;
    const auto& messages = MpClientManager::getInstance()->getQueuedMessages();
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if ((*it)->getType() == type)
            found.push_back(it->get());
    }
    return found;
}

inline uint8_t u8(const Message& message, unsigned tag) {
    uint8_t value = 0xEE;
    message.getUInt8(tag, value);
    return value;
}

inline Player own(uint8_t state = 0, std::vector<StructCard> cards = {}) {
    Player p{kOwn, "Lan Pham"};
    p.state = state;
    p.cards = std::move(cards);
    return p;
}

inline Player other(const char* user, uint8_t state = 0) {
    Player p{user, user};
    p.state = state;
    return p;
}

class MauBinhRig : public ::testing::Test {
public:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName(kOwn);
        user->setTokenId("token-1");
        user->setRoomLevel(3);
        user->setGameId(10);
        MpClientManager::getInstance()->disconnect(false);
    }

    MauBinhScene* enter(const std::vector<Player>& players, uint8_t serverState = 0, uint32_t seconds = 0) {
        MauBinhScene* scene = MauBinhScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        const auto reply = join(players, serverState, seconds);
        scene->executeJoinTable(MauBinhScene::JoinReply(*reply));
        rig.frame();
        MpClientManager::getInstance()->disconnect(false);
        return scene;
    }

    void push(MauBinhScene* scene, std::unique_ptr<Message> message) {
        scene->executePacket(std::move(message));
        rig.frame();
    }

    // Seated with the others at a waiting table, then dealt `hand` and opened for arranging.
    MauBinhScene* arranging(const std::vector<StructCard>& hand,
                            std::vector<std::string> others = {"guest_one"}) {
        std::vector<Player> players = {own()};
        std::vector<std::string> users = {kOwn};
        for (const std::string& name : others) {
            players.push_back(other(name.c_str()));
            users.push_back(name);
        }
        MauBinhScene* scene = enter(players);
        push(scene, start(users, hand, 0));
        rig.advance(3.0);
        push(scene, start(users, {}, 1, 60));
        MpClientManager::getInstance()->disconnect(false);
        return scene;
    }

    void tap(MauBinhScene* scene, int position) {
        MauBinhCard* card = scene->avatarAt(0)->getCardatPositon(position);
        ASSERT_NE(card, nullptr);
        scene->chooseCardSwap(card);
    }

    engine::TestRig rig;
};

}  // namespace maubinh_rig
