// The Ba Cay mini game's look, level pictures, points and card turning.
#include "tables/dice/minigames/BaCayMini.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "tables/common/CardItem.h"

// Turns the shared card spin window into the Ba Cay one through a settings table and two
// overrides. create makes the node first and then calls initSpin, which lays the window out from
// kLook. When a result arrives, the base window asks levelPicture for a picture name and then
// calls revealCard for each card, just after starting that card's cover on its fall.
const MiniGameSpinWindow::SpinLook BaCayMini::kLook = {
    MINI_BA_CAY,
    200,
    201,
    202,
    203,
    "background_mini_bacay1.png",
    "img_minibgcard.png",
    -1,
    1.0f,
    engine::Rect(0, 0, 267, 101),
    engine::Vec2(145, 87),
    3,
    0.27f,
    200,
    136,
    0.2f,
    9,
    1.8f,
    218,
    55,
    159,
    110,
    0.22f,
    true,
    7,
    "txt_minigame_cantplay_bacay",
};

BaCayMini* BaCayMini::create() {
    BaCayMini* window = engine::makeNode<BaCayMini>();
    window->initSpin();
    return window;
}

int BaCayMini::points(const std::vector<int>& numbers) {
    int sum = 0;
    for (int n : numbers)
        sum += n;
    // 4 + 7 + 9 is 20 and gives 10, while 5 + 8 + 4 is 17 and gives 7. An empty list sums to 0 and
    // so gives 10 as well.
    return sum % 10 == 0 ? 10 : sum % 10;
}

std::string BaCayMini::levelPicture(uint8_t level, const std::vector<int>& numbers) const {
    // Levels 1 and 3 name their picture by the points. A level outside 1 to 7 gives an empty name,
    // on which the caller keeps the frame it has.
    switch (level) {
        case 1:
        case 3:
            return TextFormat::fill("img_%ddiem.png", points(numbers));
        case 2:
            return "txt_bacaymini_dongchat.png";
        case 4:
            return "txt_bacaymini_lientiepdongchat.png";
        case 5:
            return "img_10atcu.png";
        case 6:
            return "img_sap.png";
        case 7:
            return "img_minigame_nohu.png";
    }
    return "";
}

// The cover goes away 2.0 s after its fall; the card, face down under it from 2.0 s, turns over
// at 3.0 s and shows its face at 3.15 s.
void BaCayMini::revealCard(size_t i) {
    WSprite* cover = getCovers()[i];
    const engine::Vec2 rest(cover->getPositionX(), kLook.coverY);
    // 0.07 * i + 0.3 is the moment runCover's fall ends, so the third cover hides at 2.44 s. It
    // goes back to its rest place only once hidden.
    cover->runAction(
        engine::Sequence::create({engine::DelayTime::create(0.07 * static_cast<double>(i) + 0.3 + 2.0),
                                  engine::Hide::create(), engine::Place::create(rest)}));
    CardItem* card = getCards()[i];
    card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(2.0), engine::CallFunc::create([card] {
             card->downCard();
             // Starting half a turn round lets the later half turn end at 360 degrees, with the
             // card upright.
             card->setRotation3D(engine::Vec3(0, 180, 0));
         }),
         engine::DelayTime::create(1.0), engine::RotateBy::create(0.3, engine::Vec3(0, 180, 0))}));
    // The turn lasts from 3.0 to 3.3 s, so at 3.15 s the card stands edge on and the change of
    // face is not seen.
    card->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.15), engine::CallFunc::create([card] { card->upCard(); })}));
}
