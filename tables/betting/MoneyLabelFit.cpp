// The money label's fit to its room and to the screen.
#include "tables/betting/MoneyLabelFit.h"

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"

namespace money_label {

void fitToScreen(engine::Node& label, float screenWidth) {
    // The content size ignores the scale, so fitting the same text again starts from the same
    // width.
    const float width = label.getContentSize().width;
    if (width <= kMaxWidth)
        return;
    // A width of 300 gives scale 0.5 and a half width of 75. On a screen 1000 wide, a centre at
    // 960 then moves to 945.
    label.setScale(kMaxWidth / width);
    const float half = width * label.getScale() / 2;
    const float right = label.getPositionX() + half;
    if (right > screenWidth)
        label.setPositionX(screenWidth - half + kEdgeOverhang);
    else if (right < 0)
        label.setPositionX(half - kEdgeOverhang);
}

void backWithPlate(engine::Label& label) {
    constexpr int kPlateTag = 1870;
    constexpr float kPadX = 8;
    constexpr float kPadY = 2;
    // The tag finds the plate made by an earlier call, so a label never collects a second one.
    auto* plate = static_cast<engine::LayerColor*>(label.getChildByTag(kPlateTag));
    if (!plate) {
        plate = engine::LayerColor::create(engine::Color4(0, 0, 0, 170));
        plate->setTag(kPlateTag);
        label.addChild(plate, -1);
    }
    const engine::Size size = label.getContentSize();
    plate->setContentSize(engine::Size(size.width + 2 * kPadX, size.height + 2 * kPadY));
    // A text of 100 by 20 gets a plate of 116 by 24, shifted to leave equal margins.
    plate->setPosition(-kPadX, -kPadY);
}

}  // namespace money_label
