// The hand seats as the window paints them, both forms side by side: an own Mau Binh seat with
// its fanned hand of 13 and the arranged mark, an empty seat's add-player button, Xi Dzach seats
// with the points board showing "16" and a special hand, the host's icon after its entrance, and
// an empty Xi Dzach seat; then another seat's host entrance halfway.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop/Snapshot.h"
#include "engine/Files.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "tables/betting/MauBinhAvatar.h"

namespace {

StructTaLaPlayer seated(const char* name, uint32_t balance, uint8_t seat, std::vector<StructCard> cards) {
    StructTaLaPlayer p;
    p.fullName = name;
    p.userName = name;
    p.balance = balance;
    p.position = seat;
    p.vipLevel = seat % 3 + 1;
    p.cards = std::move(cards);
    return p;
}

}  // namespace

TEST(HandSeatSnapshot, BothFormsSideBySide) {
    engine::TestRig rig;
    desktop::Snapshot snapshot;
    ASSERT_TRUE(snapshot.isValid());
    engine::Files::instance().addSearchPath(TABLORA_PICTURES_DIR);
    WXmlReader::getInstance()->preload("strings.xml");
    rig.scene()->addChild(engine::LayerColor::create(engine::Color4(18, 70, 48, 255)));

    const std::vector<StructCard> hand = {{1, 4}, {13, 4}, {12, 1}, {11, 2}, {10, 3}, {9, 1}, {9, 2},
                                          {7, 3}, {6, 4},  {5, 1},  {4, 2},  {3, 3},  {2, 4}};
    std::vector<std::unique_ptr<StructTaLaPlayer>> records;
    records.push_back(std::make_unique<StructTaLaPlayer>(seated("Lan Pham", 1234567, 0, hand)));
    records.push_back(std::make_unique<StructTaLaPlayer>(seated("Binh Le", 98500, 1, {{10, 1}, {6, 3}})));
    records.push_back(std::make_unique<StructTaLaPlayer>(seated("Chi Nguyen", 2500000, 2, {{1, 2}, {1, 4}})));
    records[2]->roomMaster = 1;

    auto seatAt = [&rig](float x, float y, bool xidzach) {
        MauBinhAvatar* seat = MauBinhAvatar::create();
        if (xidzach)
            seat->initXidzachAvatar();
        seat->setPosition(engine::Vec2(x, y));
        rig.scene()->addChild(seat, 10);
        return seat;
    };
    auto dealTo = [&rig](MauBinhAvatar* seat, size_t count, const engine::Vec2& from, float step, float turn,
                         float scale) {
        for (size_t i = 0; i < count; ++i) {
            MauBinhCard* card = MauBinhCard::createCard();
            const float offset = static_cast<float>(i) - static_cast<float>(count - 1) / 2;
            card->setScale(scale);
            card->setRotation(offset * turn);
            card->setPosition(from + engine::Vec2(offset * step, -offset * offset * turn * 0.15f));
            card->setIndex(static_cast<int>(i) + 1);
            rig.scene()->addChild(card, 20 + static_cast<int>(i));
            seat->pushCard(card);
        }
    };

    // Mau Binh: the own seat with its fanned hand, arranged; then an empty seat.
    MauBinhAvatar* own = seatAt(90, 320, false);
    own->setMain(true);
    dealTo(own, 13, engine::Vec2(205, 125), 22, 4, 0.3f);
    own->setStructTaLaPlayer(records[0].get());
    own->sortComplete(true);
    own->reSortCard();
    MauBinhAvatar* empty = seatAt(270, 320, false);
    empty->setStructTaLaPlayer(nullptr);

    // Xi Dzach: a standing hand of 16, a special hand at the host's seat, an empty seat.
    MauBinhAvatar* standing = seatAt(440, 320, true);
    dealTo(standing, 2, engine::Vec2(440, 130), 30, 8, 0.3f);
    standing->setStructTaLaPlayer(records[1].get());
    standing->showMark(16);
    MauBinhAvatar* host = seatAt(590, 320, true);
    dealTo(host, 2, engine::Vec2(590, 130), 30, 8, 0.3f);
    host->setStructTaLaPlayer(records[2].get());
    host->showMark(101);
    MauBinhAvatar* emptyXidzach = seatAt(730, 320, true);
    emptyXidzach->setStructTaLaPlayer(nullptr);
    // The entrance (25 frames), the icon's growth (1 s) and the special mark's growth (1 s).
    rig.advance(2.2);

    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/hand-seats.png");

    const std::vector<std::string> texts = rig.drawnTexts();
    for (const char* text :
         {"Lan Pham", "1.234.567", "Binh Le", "98.500", "Chi Nguyen", "2.500.000", "16 points", "Two aces"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    const std::vector<std::string> pictures = rig.drawnPictures();
    for (const char* picture :
         {"img_game_avatarmain_bg.png", "img_sort_complete.png", "background_threetreeavatar.png",
          "img_game_avatar_master.png", "btn_game_adduser.png", "ico_vip1.png"})
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), picture), pictures.end()) << picture;
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "btn_game_adduser.png"), 2);
    EXPECT_EQ(std::count(pictures.begin(), pictures.end(), "img_card_bg.png"), 17);
    EXPECT_TRUE(host->getRoomMaster());
    EXPECT_FLOAT_EQ(host->getHostMark()->getScale(), 1);
    // Every seat and card stands on the screen.
    for (engine::Node* node : rig.scene()->getChildren()) {
        const engine::Rect box = node->getBoundingBox();
        if (!dynamic_cast<MauBinhAvatar*>(node))
            continue;
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), 800);
    }

    // Another seat's player becomes host: halfway through its entrance the two light streaks run
    // along the frame, one up the right edge and over the top, the other along the bottom and up.
    standing->setRoomMaster(true);
    rig.frames(18);
    snapshot.paint(rig.draws());
    snapshot.writePng(TABLORA_SNAPSHOT_DIR "/hand-seats-entrance.png");
    const std::vector<std::string> lights = rig.drawnPictures();
    EXPECT_NE(std::find(lights.begin(), lights.end(), "img_light.png"), lights.end());
    EXPECT_FALSE(standing->getRoomMaster());
}
