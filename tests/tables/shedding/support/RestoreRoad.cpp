// The restore road's fixture: each game's table entered from the hall's join reply, and its seats
// read against that reply.
#include "tables/shedding/support/RestoreRoad.h"

#include "engine/Stage.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaScene.h"

namespace table_road {

// Builds the table scene for the game under test, feeds it a join reply in the order a restore
// needs, and compares what the seats show with a list of players. The scene is chosen by game id,
// then readPlayers turns the reply into players and a room state, which are set before the running
// game is restored. Ids 12, 16, 20 and 15 have their own case in both switches and any other id
// takes the eight-card Ta La table, so the two switches must stay in step.
SheddingScene* SheddingRestoreRoad::enter(const testserver::Packet& reply, const std::string& userName,
                                          bool seated) {
    // Set before the scene is made, so that whatever the scene reads of the player state while it
    // is built and restored already names this player.
    UserInfo::getInstance()->setUserName(userName);
    SheddingScene* scene = nullptr;
    switch (GetParam().id) {
        case 12:
            scene = SamScene::scene();
            break;
        case 16:
            scene = TLMNScene::scene();
            break;
        case 20:
            scene = TLMN123Scene::scene();
            break;
        case 15:
            scene = TalaScene::scene();
            break;
        default:
            scene = Tala8CardScene::scene();
            break;
    }
    rig.stage().replaceScene(scene);
    quietFrame();
    // The member owns the converted message, so the reference taken from it stays valid after this
    // call, until the next enter replaces it.
    m_reply = asMessage(reply);
    const SheddingScene::Message& message = *m_reply;
    scene->state().seated = seated;
    // Sam seats five and the other games four; the limit is set before the players are placed
    // against it.
    scene->_setMaxCounter(GetParam().id == 12 ? 5 : 4);
    std::vector<StructTaLaPlayer> players;
    uint8_t roomState = 0;
    readPlayers(message, players, roomState);
    scene->state().roomState = static_cast<RoomState>(roomState);
    scene->_setPlayerInfo(players);
    scene->_restoreRunningGame(message, false);
    return scene;
}
// The reply's layout differs by game, so the id picks the view that parses it. Both results come
// back through the reference parameters.
void SheddingRestoreRoad::readPlayers(const SheddingScene::Message& message,
                                      std::vector<StructTaLaPlayer>& players, uint8_t& roomState) const {
    switch (GetParam().id) {
        case 12:
            read<MpJoinTableSamResponseMessage>(message, players, roomState);
            break;
        case 16:
            read<MpJoinTableTLMNResponseMessage>(message, players, roomState);
            break;
        case 20:
            read<MpJoinTableTLMN1234ResponseMessage>(message, players, roomState);
            break;
        case 15:
            read<MpJoinTableTalaResponseMessage>(message, players, roomState);
            break;
        default:
            read<MpJoinTableTaLa8CardResponseMessage>(message, players, roomState);
            break;
    }
}
// Reads tag 4 of m_lastReply. enter does not fill that member, so a test has to store its reply
// there first.
std::string SheddingRestoreRoad::currentPlayer() const {
    return testing_hall::WirePeer::value(m_lastReply, 4);
}

void SheddingRestoreRoad::expectSeatsAsListed(SheddingScene* scene,
                                              const std::vector<StructTaLaPlayer>& players) {
    const bool taLa = scene->family() == SheddingFamily::TaLa;
    for (const StructTaLaPlayer& player : players) {
        SCOPED_TRACE(player.userName);
        // The seat is looked up by name and not by place in the list. A failed ASSERT leaves the
        // function, so the number indexes the slots only once seatAt has accepted it.
        const int seat = scene->_getPlayer(player.userName);
        ASSERT_NE(scene->seatAt(seat), nullptr);
        const SheddingSeat& slot = scene->seatSlots()[static_cast<size_t>(seat)];
        // Nobody is ready in a running game: readiness is for the wait between games.
        ASSERT_NE(slot.readyMark, nullptr);
        EXPECT_FALSE(slot.readyMark->isVisible());
        // Seat 0 is the own seat only for a seated player; a watcher has somebody else there.
        const bool own = seat == 0 && scene->isSeated();
        // At Ta La seat 0's hand is the own hand row, watched or not.
        const bool ownRow = own || (seat == 0 && taLa);
        const std::vector<CardItem*>& hand = ownRow ? scene->ownHand() : taLa ? slot.hand : slot.cards;
        // At Ta La the flag on each record tells where the card lies: 0 and 1 in the hand, 2 among
        // the discards, 3 and 4 laid down. Records flagged 0, 0, 1, 2, 3, 3, 3 thus mean three
        // cards in hand, one discard and three laid down.
        if (taLa) {
            EXPECT_EQ(hand.size(), withFlags(player, {0, 1}).size());
            EXPECT_EQ(sorted(recordsOf(slot.discards)), sorted(withFlags(player, {2})));
            EXPECT_EQ(sorted(recordsOf(slot.laidDown)), sorted(withFlags(player, {3, 4})));
        } else {
            EXPECT_EQ(hand.size(), player.cards.size());
        }
        // Faces are compared for the own hand alone; for the other hands the count is enough.
        if (own) {
            EXPECT_EQ(sorted(recordsOf(hand)), sorted(withFlags(player, {0, 1})));
        }
    }
}

}  // namespace table_road
