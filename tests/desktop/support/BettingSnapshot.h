// What the betting tables' snapshot tests share: six players seated at the table through the
// hall's join reply, the table on the stage with the window's pictures and texts, painting, and
// the check that no card, chip or money label lies over a seat's name or money.
// Header only: the Lieng, Poker and Xi To snapshot tests include it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "mplib/MpMessage.h"
#include "mplib/StructCard.h"
#include "state/UserInfo.h"
#include "tables/betting/BettingScene.h"
#include "tables/common/CardItem.h"
#include "tools/testserver/HallCatalogue.h"

namespace betting_snapshot {

struct Seated {
    const char* user;
    const char* name;
    uint8_t seat;
};

// The own player first (and host), then five others with a long name among them.
inline const Seated kSix[] = {
    {"demo_player", "Demo Player", 0}, {"ann", "Ann Tran", 1},   {"binh", "Binh Le", 2},
    {"chi", "Nguyen Thi Minh Chi", 3}, {"dung", "Dung Pham", 4}, {"em", "Em Vo", 5},
};

// Cards as the wire holds them, none of them shown.
inline std::string cardBytes(std::initializer_list<StructCard> cards) {
    std::string out;
    for (const StructCard& c : cards)
        out += std::string{static_cast<char>(c.number), static_cast<char>(c.suit), 0};
    return out;
}

inline std::string be32(uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

// A node's box on screen from its place, anchor and scale.
inline engine::Rect boxOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize() * node->getScale();
    const engine::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
    return engine::Rect(at.x - size.width * node->getAnchorPoint().x,
                        at.y - size.height * node->getAnchorPoint().y, size.width, size.height);
}

template <class Scene>
class TableSnapshot : public ::testing::Test {
protected:
    using Message = mp::protocol::MpMessage;

    // The own player hosts a table of game `gameId` at bet 10,000 with the six players seated,
    // the balances falling by 100,000 a seat from 1,250,000.
    void open(int gameId) {
        engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
        WXmlReader::getInstance()->preload("strings.xml");
        UserInfo* user = UserInfo::getInstance();
        user->setUserName("demo_player");
        user->setRoomLevel(3);
        user->setGameId(gameId);
        user->setBalanceGold(1250000);
        ASSERT_TRUE(snapshot.isValid());
        table = Scene::scene();
        rig.stage().replaceScene(table);
        rig.frame();
        const testserver::GameInfo* info = testserver::HallCatalogue::game(gameId);
        std::string packed;
        for (const Seated& p : kSix) {
            testserver::SeatedPlayer seated;
            seated.userName = p.user;
            seated.fullName = p.name;
            seated.seat = p.seat;
            seated.host = p.seat == 0;
            seated.balance = 1250000 - p.seat * 100000;
            packed += testserver::HallCatalogue::packPlayer(seated, info->form);
        }
        Message reply(info->joinReply);
        reply.addUInt32(1, 0);
        reply.addUInt8(37, 1);
        reply.addUInt32(18, 10000);
        reply.addUInt32(55, 1000);
        reply.addString(39, packed);
        reply.addUInt32(32, 42);
        table->executeJoinTable(typename Scene::JoinReply(reply));
        rig.frame();
    }

    void push(std::unique_ptr<Message> message) {
        table->executePacket(std::move(message));
        rig.frame();
    }

    void paint(const char* file) {
        snapshot.paint(rig.draws());
        snapshot.writePng(std::string(TABLORA_SNAPSHOT_DIR "/") + file);
    }

    // No card of `cards`, chip or money label lies over a seat's name or money.
    template <class Cards>
    void expectNamesClearOf(const Cards& cards) {
        std::vector<const engine::Node*> covers;
        for (const CardItem* card : cards) {
            if (card->isVisible())
                covers.push_back(card);
        }
        for (const MoneyFlight& chip : table->pools().tableChips) {
            if (chip.node->isVisible())
                covers.push_back(chip.node);
        }
        for (const MoneyFlight& label : table->pools().flyingLabels)
            covers.push_back(label.node);
        for (const BettingSeat& seat : table->seatSlots()) {
            if (!seat.avatar || !seat.avatar->isVisible())
                continue;
            for (const engine::Node* text :
                 {static_cast<const engine::Node*>(seat.avatar->getNameLabel()),
                  static_cast<const engine::Node*>(seat.avatar->getMoneyLabel())}) {
                const engine::Rect shown = boxOf(text);
                for (const engine::Node* cover : covers)
                    EXPECT_FALSE(shown.intersects(boxOf(cover)))
                        << seat.userName << " " << cover->getPositionX();
            }
        }
    }

    engine::TestRig rig;
    desktop::Snapshot snapshot;
    Scene* table = nullptr;
};

}  // namespace betting_snapshot
