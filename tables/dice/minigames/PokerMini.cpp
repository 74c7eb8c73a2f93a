// The Poker mini game's look, level pictures and covers.
#include "tables/dice/minigames/PokerMini.h"

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"

// Gives the spin window what is particular to this game: the look passed to the base constructor,
// the picture for a result level and the movement of a cover. The values are matched to the fields
// of SpinLook by position alone, so their order must follow that struct.
const MiniGameSpinWindow::SpinLook PokerMini::kLook = {
    MINI_POKER,
    192,
    193,
    194,
    195,
    "background_mini_poker1.png",
    "img_pokermini_cardbg.png",
    135,
    1.2f,
    engine::Rect(0, 0, 392.4f, 101),
    engine::Vec2(119, 87),
    5,
    0.21f,
    163,
    135,
    0.19f,
    12,
    1.5f,
    157,
    43,
    146,
    100,
    0.21f,
    false,
    9,
    "txt_minigame_cantplay_poker",
};

PokerMini* PokerMini::create() {
    PokerMini* window = engine::makeNode<PokerMini>();
    window->initSpin();
    return window;
}

std::string PokerMini::levelPicture(uint8_t level, const std::vector<int>&) const {
    if (level == 1)
        return "img_pokermini_doij.png";
    // File numbers run one ahead of the level: level 2 takes picture 3 and level 8 takes picture
    // 9.
    if (level >= 2 && level <= 8)
        return TextFormat::fill("img_level_group_maubinh%d.png", level + 1);
    if (level == kLook.jackpotLevel)
        return "img_minigame_nohu.png";
    return "";
}

// The new cards show when the covers lift at 3.0 s.
void PokerMini::revealCard(size_t i) {
    // The move is relative, so the cover must be down by coverDrop at that moment to end in its
    // raised place.
    getCovers()[i]->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0),
         engine::Ease::create(engine::MoveBy::create(0.3, engine::Vec2(0, kLook.coverDrop)),
                              engine::Easing::Out, 2)}));
}
