// The shedding tables' rig: each table made as the hub makes it, seats as its layout makes them.
#include "tables/shedding/support/SheddingTables.h"

#include <utility>

#include "state/UserInfo.h"
#include "tables/shedding/SamAvatar.h"
#include "tables/shedding/SamScene.h"
#include "tables/shedding/TLMN123Scene.h"
#include "tables/shedding/TLMNAvatar.h"
#include "tables/shedding/TLMNScene.h"
#include "tables/shedding/Tala8CardScene.h"
#include "tables/shedding/TalaAvatar.h"
#include "tables/shedding/TalaScene.h"

namespace shedding_test {

// Opens any of the five shedding tables on the test rig and fills it by hand, without a hall.
// SetUp prepares the strings and the player state that the scenes read, open puts a table on the
// stage, and seat and deal then add widgets and cards to it. Seats and hand are written straight
// into the scene's own containers, so a test controls exactly what is there.
StructTaLaPlayer player(const std::string& userName, uint8_t position, bool host) {
    StructTaLaPlayer p;
    p.userName = userName;
    p.fullName = userName;
    p.position = position;
    p.roomMaster = host ? 1 : 0;
    return p;
}

void SheddingTables::SetUp() {
    // The strings are loaded before a test can open a table, so its labels find their texts.
    WXmlReader::getInstance()->preload("strings.xml");
    UserInfo* user = UserInfo::getInstance();
    // The same name as the first of kSeatNames, which makes seat 0 the own player in the tests
    // that use that list.
    user->setUserName("lan_pham");
    user->setTokenId("token-1");
    user->setRoomLevel(2);
    user->setGameId(22);
}

SheddingScene* SheddingTables::open(Table table, std::vector<StructTaLaPlayer> players) {
    SheddingScene* scene = nullptr;
    switch (table) {
        case kSam:
            scene = SamScene::scene();
            break;
        case kTlmn:
            scene = TLMNScene::scene();
            break;
        case kTlmn123:
            scene = TLMN123Scene::scene();
            break;
        case kTala:
            scene = TalaScene::scene();
            break;
        case kTala8:
            scene = Tala8CardScene::scene();
            break;
    }
    // The players are handed over before the scene goes on the stage, and one frame is run
    // afterwards, so the caller gets a table that has already been through a frame.
    scene->enterTable(std::move(players), 0);
    rig.stage().replaceScene(scene);
    rig.frame();
    return scene;
}

// Fills the slots from 0 up, so count must not exceed the slots the scene has. With ownHost it
// must be at least 1, because seat 0's widget is then used.
void SheddingTables::seat(SheddingScene* table, int count, bool ownHost) {
    table->state().seatCount = count;
    for (int s = 0; s < count; ++s) {
        SheddingSeat& slot = table->seatSlots()[static_cast<size_t>(s)];
        slot.invite = WButtonSprite::create("btn_game_adduser.png", "");
        table->addChild(slot.invite);
        SheddingAvatar* avatar = nullptr;
        // Sam is told by its variant bit and Ta La by its family; what remains is Tien len.
        if (table->variant().bit == kBitSam)
            avatar = SamAvatar::create();
        else if (table->family() == SheddingFamily::TaLa)
            avatar = TalaAvatar::create();
        else
            avatar = TLMNAvatar::create();
        // The widget starts hidden; showing it is left to the table or the test.
        avatar->setVisible(false);
        table->addChild(avatar, 10);
        slot.avatar = avatar;
        slot.readyMark = WSprite::create("img_ready_status.png");
        table->addChild(slot.readyMark, 10);
    }
    if (ownHost)
        table->seatSlots()[0].avatar->setRoomMaster(true);
}

// Takes sprites from the back of the pool, which must not run out, and appends them in the given
// order, so index 0 of the hand is the first card passed.
void SheddingTables::deal(SheddingScene* table, const std::vector<StructCard>& cards) {
    for (const StructCard& card : cards) {
        CardItem* item = table->cardPool().back();
        table->cardPool().pop_back();
        item->setCardNumber(card.number);
        item->setCardType(card.suit);
        table->ownHand().push_back(item);
    }
}

size_t SheddingTables::playsOf(const std::string& file) const {
    size_t n = 0;
    // Each comparison adds 0 or 1. The file name has to match in full, and calls other than a play
    // are not counted.
    for (const engine::AudioCall& call : rig.audio().calls())
        n += call.what == "play" && call.file == file;
    return n;
}

}  // namespace shedding_test
