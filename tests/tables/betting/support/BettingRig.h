// The betting tables on the rig: a table of a game entered from a join reply the test builds
// (players with seats, host and ready flags, balances), notifies made by the test, and what the
// table queued for the server and toasted.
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
#include "tables/betting/LiengScene.h"
#include "tables/betting/PokerScene.h"
#include "tables/betting/XiToScene.h"
#include "tools/testserver/HallCatalogue.h"

namespace betting_rig {

using Message = mp::protocol::MpMessage;

// The player name SetUp puts into UserInfo. A test seats its own player by giving one Seated
// record this same name, and any other name is another player.
constexpr const char* kOwn = "lan_pham";

inline std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The newest waiting text is at the back of the queue. With nothing waiting, the label's text is
// returned, which may be an older toast, so a test that expects no toast should compare with the
// value from before.
inline std::string lastToast() {
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? ToastLayer::getInstance()->getLabel()->getString() : queue.back();
}

// Counts without taking anything out, so repeated calls agree. The count covers everything queued
// since the last disconnect(false).
inline size_t queuedOfType(unsigned type) {
    size_t n = 0;
    for (const auto& message : MpClientManager::getInstance()->getQueuedMessages())
        n += message->getType() == type;
    return n;
}

// An aggregate that tests fill by position, such as {"ann", 1, true} for a host on seat 1.
// Reordering the fields would silently change what those lists mean.
struct Seated {
    std::string name;
    uint8_t seat;
    bool host = false;
    bool ready = false;
    uint32_t balance = 1000;
    // A running game: the last action (4 none), the bet in the pot, the cards (three bytes each).
    uint8_t action = 4;
    uint32_t bet = 0;
    std::string cards{};
};

class BettingRig : public ::testing::Test {
public:
    // UserInfo and the client manager are singletons outside the rig, so each test sets them
    // again. The disconnect comes last and leaves the queue without requests from earlier work.
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName(kOwn);
        user->setTokenId("token-1");
        user->setRoomLevel(3);
        MpClientManager::getInstance()->disconnect(false);
    }

    // The game id is stored before the scene is built, so construction already sees it. 9 gives
    // Lieng, 11 Poker and every other id Xi To. The frame lets the new scene start before the
    // caller uses it.
    BettingScene* open(int game) {
        UserInfo::getInstance()->setGameId(game);
        BettingScene* scene = nullptr;
        if (game == 9)
            scene = LiengScene::scene();
        else if (game == 11)
            scene = PokerScene::scene();
        else
            scene = XiToScene::scene();
        rig.stage().replaceScene(scene);
        rig.frame();
        return scene;
    }

    // The game must be in the catalogue, whose entry gives both the reply's type and the form of
    // the player records. Records are joined in list order with nothing between them; the seat
    // comes from each record, not from its place in the list.
    static std::unique_ptr<Message> reply(int game, const std::vector<Seated>& players,
                                          uint8_t roomState = 1) {
        const testserver::GameInfo* info = testserver::HallCatalogue::game(game);
        std::string packed;
        for (const Seated& p : players) {
            testserver::SeatedPlayer seated;
            seated.userName = p.name;
            seated.fullName = p.name;
            seated.seat = p.seat;
            seated.host = p.host;
            seated.ready = p.ready;
            seated.balance = p.balance;
            seated.playState = p.action;
            seated.bet = p.bet;
            seated.cards = p.cards;
            packed += testserver::HallCatalogue::packPlayer(seated, info->form);
        }
        auto message = std::make_unique<Message>(info->joinReply);
        // Tag 1 at 0 means no refusal. Only the type, the room state and the players vary between
        // calls.
        message->addUInt32(1, 0);
        message->addUInt8(37, roomState);
        message->addUInt32(18, 500);
        message->addUInt32(55, 100);
        message->addString(39, packed);
        message->addUInt32(32, 17);
        return message;
    }

    BettingScene* join(int game, const std::vector<Seated>& players, uint8_t roomState = 1) {
        BettingScene* scene = open(game);
        const auto message = reply(game, players, roomState);
        enter(scene, *message);
        return scene;
    }

    // Hands the reply straight to the table, past the message queue. The last branch casts without
    // a check, so a scene that is neither Lieng nor Poker must be Xi To, as open() guarantees.
    void enter(BettingScene* scene, const Message& message) {
        if (auto* lieng = dynamic_cast<LiengScene*>(scene))
            lieng->executeJoinTable(LiengScene::JoinReply(message));
        else if (auto* poker = dynamic_cast<PokerScene*>(scene))
            poker->executeJoinTable(PokerScene::JoinReply(message));
        else
            static_cast<XiToScene*>(scene)->executeJoinTable(XiToScene::JoinReply(message));
        rig.frame();
    }

    // An empty user leaves tag 4 out altogether instead of sending it empty.
    static std::unique_ptr<Message> notify(unsigned type, const std::string& user = "") {
        auto message = std::make_unique<Message>(type);
        if (!user.empty())
            message->addString(4, user);
        return message;
    }

    // The name goes in twice, in tag 4 through notify() and again in tag 15.
    static std::unique_ptr<Message> arrival(const std::string& name, uint8_t seat) {
        auto message = notify(256, name);
        message->addString(15, name);
        message->addUInt32(18, 800);
        message->addUInt8(44, seat);
        return message;
    }

    engine::TestRig rig;
};

}  // namespace betting_rig
