// Ta La as the window paints it: a table of four in play, with discard piles and laid-down melds
// at every seat, and the same table at its result with the signs and money labels.
#include <gtest/gtest.h>

#include <type_traits>

#include "desktop/Snapshot.h"
#include "desktop/support/SnapshotTable.h"
#include "desktop/support/WorldBox.h"
#include "engine/TestRig.h"
#include "mplib/MpViews.h"
#include "tables/common/CardItem.h"
#include "tables/shedding/TaLaPlay.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaScene.h"

namespace {

void discard(SheddingScene* table, const std::string& user, const std::string& next, StructCard card) {
    MpPutCardNotifyMessage m;
    m.setUsername(user);
    m.setCardFormat(card.suit);
    m.setCardNumber(card.number);
    m.setNextUser(next);
    m.setTime(20);
    table->excutePutCardNotify(m);
}

void layDown(SheddingScene* table, const std::string& user,
             const std::vector<std::vector<StructCard>>& melds) {
    MpDownCardNotifyMessage m;
    m.setUsername(user);
    m.setLstDownCard(melds);
    m.setNextUsername(user);
    m.setTime(20);
    table->excuteDownCardNotify(m);
}

}  // namespace

// A table of four in play at Ta La or eight-card Ta La (snapshots "<name>-play" and
// "<name>-result"), with the checks each picture must pass.
template <class Scene>
void playToTheResult(const std::string& name, const std::vector<StructCard>& ownCards) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = snapshot_table::openTable<Scene>(rig, 4, snapshot_table::fourPlayers());
    MpTaLaStartGameNotifyMessage start;
    start.setLstCard(ownCards);
    start.setLstPlayer({{"demo_player", 1}, {"ann", 0}, {"binh", 0}, {"chi", 0}});
    table->excuteStartNotify(start);
    rig.advance(4);
    const char* names[] = {"demo_player", "ann", "binh", "chi"};
    discard(table, "demo_player", "demo_player", {0, 0});
    discard(table, "demo_player", "ann", {12, 2});
    discard(table, "ann", "binh", {13, 4});
    discard(table, "binh", "chi", {11, 3});
    discard(table, "chi", "demo_player", {2, 1});
    const StructCard own[] = {{1, 3}, {10, 1}};
    for (int round = 0; round < 2; ++round) {
        for (int s = 0; s < 4; ++s) {
            const StructCard card =
                s == 0 ? own[round]
                       : StructCard(static_cast<uint8_t>(5 + s), static_cast<uint8_t>(round + 1));
            discard(table, names[s], names[(s + 1) % 4], card);
        }
    }
    layDown(table, "ann", {{{8, 1}, {8, 2}, {8, 3}}, {{1, 4}, {2, 4}, {3, 4}}});
    layDown(table, "binh", {{{10, 2}, {10, 3}, {10, 4}}});
    layDown(table, "chi", {{{11, 1}, {12, 1}, {13, 1}}});
    layDown(table, "demo_player", {{{3, 1}, {4, 1}, {5, 1}}, {{9, 2}, {9, 3}, {9, 4}}});
    rig.advance(1);
    const size_t laidInPlay = table->seatAt(1)->laidDown.size();
    // The side seats' columns grow long with the cards the others send onto them.
    for (int s : {1, 3}) {
        for (int k = 0; k < 4; ++k)
            table->_addUserDownCard(s, static_cast<uint8_t>(4 + k), 3, 0);
        table->_sortDownOtherUser(s, false);
    }
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/" + name + "-play.png");
    EXPECT_EQ(table->seatAt(0)->laidDown.size(), 6u);
    // At eight cards the seat holds five cards by then (eight dealt, three played): five are laid.
    EXPECT_EQ(laidInPlay, (std::is_same<Scene, TalaScene>::value ? 6u : 5u));
    // The side seats' laid melds lie over none of the discards beside them, the own melds over no
    // card of the own hand or discards, the own melds and discards over no card of another seat,
    // and no card over the draw pile or its count (the top seat's discards stand over the lower
    // part of its melds).
    auto box = [](CardItem* card) {
        const engine::Vec2 p = card->getPositionPrivate();
        const engine::Size s = card->getContentSize() * card->getScale();
        // A pixel in from each edge: cards that only touch lie apart.
        return engine::Rect(p.x - s.width / 2 + 1, p.y - s.height / 2 + 1, s.width - 2, s.height - 2);
    };
    auto apart = [&](const std::vector<CardItem*>& a, const std::vector<CardItem*>& b) {
        for (CardItem* x : a)
            for (CardItem* y : b)
                if (box(x).intersects(box(y)))
                    return false;
        return true;
    };
    for (int s : {1, 3}) {
        EXPECT_TRUE(apart(table->seatAt(s)->laidDown, table->seatAt(s)->discards)) << s;
    }
    EXPECT_TRUE(apart(table->seatAt(0)->laidDown, table->ownHand())) << "own hand";
    EXPECT_TRUE(apart(table->seatAt(0)->laidDown, table->seatAt(0)->discards)) << "own discards";
    for (int s : {1, 2, 3}) {
        for (const std::vector<CardItem*>* own : {&table->seatAt(0)->laidDown, &table->seatAt(0)->discards}) {
            EXPECT_TRUE(apart(*own, table->seatAt(s)->laidDown)) << s;
            EXPECT_TRUE(apart(*own, table->seatAt(s)->discards)) << s;
            EXPECT_TRUE(apart(*own, table->seatAt(s)->hand)) << s;
        }
    }
    const SheddingScreen& screen = table->screen();
    ASSERT_TRUE(screen.drawPile->isVisible());
    ASSERT_TRUE(screen.deckCount->isVisible());
    for (const engine::Node* pileOrCount : {static_cast<const engine::Node*>(screen.drawPile),
                                            static_cast<const engine::Node*>(screen.deckCount)}) {
        const engine::Rect covered = pileOrCount->getBoundingBox();
        for (int s = 0; s < 4; ++s) {
            for (const std::vector<CardItem*>* list :
                 {&table->seatAt(s)->laidDown, &table->seatAt(s)->discards, &table->seatAt(s)->hand}) {
                for (CardItem* card : *list)
                    EXPECT_FALSE(box(card).intersects(covered)) << "the draw pile or its count, seat " << s;
            }
        }
    }
    // No seat's cards cover a balance: the top seat's face-down row stands below its money.
    const auto moneyClear = [&](const char* when) {
        for (int owner = 1; owner < 4; ++owner) {
            const engine::Rect money =
                snapshot_geometry::worldBox(table->seatAt(owner)->avatar->getMoneyLabel());
            for (int s = 0; s < 4; ++s) {
                for (const std::vector<CardItem*>* list :
                     {&table->seatAt(s)->laidDown, &table->seatAt(s)->discards, &table->seatAt(s)->hand}) {
                    for (CardItem* card : *list)
                        EXPECT_FALSE(box(card).intersects(money))
                            << when << ": seat " << s << " over the money of " << owner;
                }
            }
        }
    };
    moneyClear("in play");
    // No money label, an eat's or a result's, lies on any seat's card.
    const auto labelsClear = [&](const std::string& when) {
        for (engine::Label* label : table->screen().labels.used) {
            if (!label->isVisible() || label->getOpacity() == 0)
                continue;
            const engine::Rect at = snapshot_geometry::worldBox(label);
            for (int s = 0; s < 4; ++s) {
                for (const std::vector<CardItem*>* list :
                     {&table->seatAt(s)->laidDown, &table->seatAt(s)->discards, &table->seatAt(s)->hand}) {
                    for (CardItem* card : *list)
                        EXPECT_FALSE(box(card).intersects(at))
                            << when << ": \"" << label->getString() << "\" on a card of seat " << s;
                }
            }
        }
    };
    // An eat's label rises from its seat and stays inside the frame the whole way, the top
    // seat's too, crossing no seat's name or balance (snapshots "<name>-eat<seat>" near its end).
    for (int seat = 0; seat < 4; ++seat) {
        table->taLaPlay()._taLaShowMoneyAdd(seat, -400, 49600, true);
        engine::Label* label = table->screen().labels.used.back();
        for (int step = 0; step < 30; ++step) {
            rig.advance(0.1);
            labelsClear("eating at " + std::to_string(seat));
            const engine::Rect box = label->getBoundingBox();
            EXPECT_LE(box.origin.y + box.size.height, table->getVisibleSize().height) << seat << " " << step;
            EXPECT_GE(box.origin.y, 0) << seat << " " << step;
            // Nor does it cross any seat's name or balance.
            for (int s = 0; s < 4; ++s) {
                const SheddingAvatar* avatar = table->seatAt(s)->avatar;
                for (const engine::Node* part : {static_cast<const engine::Node*>(avatar->getNameLabel()),
                                                 static_cast<const engine::Node*>(avatar->getMoneyLabel())})
                    EXPECT_FALSE(
                        snapshot_geometry::worldBox(label).intersects(snapshot_geometry::worldBox(part)))
                        << "eating at " << seat << ", on seat " << s << " at " << step;
            }
            if (step == 28) {
                snapshot.paint(rig.draws());
                snapshot.writePng(TABLORA_SNAPSHOT_DIR "/" + name + "-eat" + std::to_string(seat) + ".png");
            }
        }
    }
    rig.advance(5);

    MpResultGameNotifyMessage result;
    result.setResultType(0);
    result.setLstPlayerResult(
        {{"demo_player", 51500, 1500}, {"ann", 49500, -500}, {"binh", 49500, -500}, {"chi", 49500, -500}});
    table->excuteResultNotify(result);
    rig.advance(2.6);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/" + name + "-result.png");
    EXPECT_TRUE(table->seatAt(0)->rankSign->isVisible());
    moneyClear("at the result");
    labelsClear("at the result");
    // The ready countdown stands over the cards left at the centre.
    const engine::Node* clock = table->screen().readyClock;
    ASSERT_TRUE(clock->isVisible());
    for (int s = 0; s < 4; ++s) {
        for (const std::vector<CardItem*>* list :
             {&table->seatAt(s)->laidDown, &table->seatAt(s)->discards, &table->seatAt(s)->hand}) {
            for (CardItem* card : *list) {
                if (box(card).intersects(clock->getBoundingBox())) {
                    EXPECT_GT(clock->getZOrder(), card->getZOrder()) << "seat " << s;
                }
            }
        }
    }
}

TEST(TaLaSnapshot, ATableInPlayAndItsResult) {
    playToTheResult<TalaScene>(
        "tala", {{7, 3}, {3, 1}, {4, 1}, {5, 1}, {9, 2}, {9, 3}, {9, 4}, {12, 2}, {1, 3}, {10, 1}});
}

TEST(TaLaSnapshot, AnEightCardTableInPlayAndItsResult) {
    playToTheResult<Tala8CardScene>(
        "tala8", {{7, 3}, {3, 1}, {4, 1}, {5, 1}, {9, 2}, {9, 3}, {9, 4}, {12, 2}, {1, 3}});
}

// At the result the others show what they still hold: a seat that never laid down turns up a
// whole hand, and at the side seats that hand is a long column down toward the own seat. No
// result label lies on one of its cards, nor any card on a balance or the table number.
template <class Scene>
void revealWholeHands(const std::string& name, const std::vector<StructCard>& ownCards) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table = snapshot_table::openTable<Scene>(rig, 4, snapshot_table::fourPlayers());
    MpTaLaStartGameNotifyMessage start;
    start.setLstCard(ownCards);
    start.setLstPlayer({{"demo_player", 1}, {"ann", 0}, {"binh", 0}, {"chi", 0}});
    table->excuteStartNotify(start);
    rig.advance(4);
    table->screen().tableNumber->setString("#22301001");
    std::vector<StructTaLaPlayer> shown;
    for (const char* user : {"ann", "binh", "chi"}) {
        StructTaLaPlayer player;
        player.userName = user;
        for (int k = 0; k < 9; ++k)
            player.cards.emplace_back(static_cast<uint8_t>(2 + k), static_cast<uint8_t>(1 + k % 4));
        shown.push_back(player);
    }
    MpResultGameNotifyMessage result;
    result.setResultType(0);
    result.setLstPlayerResult(
        {{"demo_player", 48500, -1500}, {"ann", 51500, 1500}, {"binh", 49500, -500}, {"chi", 49500, -500}});
    std::vector<StructTaLaPlayer*> pointers;
    for (StructTaLaPlayer& player : shown)
        pointers.push_back(&player);
    result.setLstPlayer(pointers);
    table->excuteResultNotify(result);
    rig.advance(2.6);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/" + name + "-revealed.png");
    auto box = [](CardItem* card) {
        const engine::Vec2 p = card->getPositionPrivate();
        const engine::Size s = card->getContentSize() * card->getScale();
        return engine::Rect(p.x - s.width / 2 + 1, p.y - s.height / 2 + 1, s.width - 2, s.height - 2);
    };
    for (int s : {1, 3})
        ASSERT_GE(table->seatAt(s)->hand.size(), 8u) << s;
    int labels = 0;
    for (engine::Label* label : table->screen().labels.used) {
        if (!label->isVisible() || label->getOpacity() == 0)
            continue;
        ++labels;
        const engine::Rect at = snapshot_geometry::worldBox(label);
        for (int s = 1; s < 4; ++s) {
            for (CardItem* card : table->seatAt(s)->hand)
                EXPECT_FALSE(box(card).intersects(at))
                    << "\"" << label->getString() << "\" on a card of seat " << s;
        }
    }
    EXPECT_EQ(labels, 4);
    const engine::Rect number = snapshot_geometry::worldBox(table->screen().tableNumber);
    for (int s = 1; s < 4; ++s) {
        for (CardItem* card : table->seatAt(s)->hand)
            EXPECT_FALSE(box(card).intersects(number)) << "seat " << s << " over the table number";
    }
    for (int owner = 0; owner < 4; ++owner) {
        const engine::Rect money = snapshot_geometry::worldBox(table->seatAt(owner)->avatar->getMoneyLabel());
        for (int s = 1; s < 4; ++s) {
            for (CardItem* card : table->seatAt(s)->hand)
                EXPECT_FALSE(box(card).intersects(money)) << "seat " << s << " over the money of " << owner;
        }
    }
}

TEST(TaLaSnapshot, WholeHandsTurnedUpAtTheResultCoverNoLabel) {
    revealWholeHands<TalaScene>(
        "tala", {{7, 3}, {3, 1}, {4, 1}, {5, 1}, {9, 2}, {9, 3}, {9, 4}, {12, 2}, {1, 3}, {10, 1}});
    revealWholeHands<Tala8CardScene>(
        "tala8", {{7, 3}, {3, 1}, {4, 1}, {5, 1}, {9, 2}, {9, 3}, {9, 4}, {12, 2}, {1, 3}});
}

// Two at the table: the top seat's laid melds and its discards stand clear of the draw pile and
// its count, and of the top seat's balance.
TEST(TaLaSnapshot, ATwoSeatTableWithTheTopSeatLaidDown) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    SheddingScene* table =
        snapshot_table::openTable<TalaScene>(rig, 2,
                                             {snapshot_table::seated("demo_player", "Demo Player", 0),
                                              snapshot_table::seated("ann", "Ann Tran", 1)});
    MpTaLaStartGameNotifyMessage start;
    start.setLstCard({{7, 3}, {3, 1}, {4, 1}, {5, 1}, {9, 2}, {9, 3}, {9, 4}, {12, 2}, {1, 3}, {10, 1}});
    start.setLstPlayer({{"demo_player", 1}, {"ann", 0}});
    table->excuteStartNotify(start);
    rig.advance(4);
    discard(table, "demo_player", "ann", {12, 2});
    for (int round = 0; round < 3; ++round) {
        discard(table, "ann", "demo_player", StructCard(static_cast<uint8_t>(5 + round), 2));
        discard(table, "demo_player", "ann",
                round == 0 ? StructCard(1, 3) : StructCard(static_cast<uint8_t>(9 + round), 4));
    }
    layDown(table, "ann", {{{8, 1}, {8, 2}, {8, 3}}, {{1, 4}, {2, 4}, {3, 4}}});
    rig.advance(1);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/tala-two-laid.png");
    ASSERT_EQ(table->seatAt(1)->laidDown.size(), 6u);
    ASSERT_FALSE(table->seatAt(1)->discards.empty());
    auto box = [](CardItem* card) {
        const engine::Vec2 p = card->getPositionPrivate();
        const engine::Size s = card->getContentSize() * card->getScale();
        return engine::Rect(p.x - s.width / 2 + 1, p.y - s.height / 2 + 1, s.width - 2, s.height - 2);
    };
    const SheddingScreen& screen = table->screen();
    ASSERT_TRUE(screen.drawPile->isVisible());
    const engine::Rect money = snapshot_geometry::worldBox(table->seatAt(1)->avatar->getMoneyLabel());
    for (const engine::Rect& covered :
         {screen.drawPile->getBoundingBox(), screen.deckCount->getBoundingBox(), money}) {
        for (const std::vector<CardItem*>* list :
             {&table->seatAt(1)->laidDown, &table->seatAt(1)->discards, &table->seatAt(1)->hand}) {
            for (CardItem* card : *list)
                EXPECT_FALSE(box(card).intersects(covered))
                    << "card at " << box(card).origin.y << " over " << covered.origin.y << ".."
                    << covered.origin.y + covered.size.height;
        }
    }
}
