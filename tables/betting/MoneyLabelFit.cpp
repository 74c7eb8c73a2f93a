// The money label's fit to its room and to the screen.
#include "tables/betting/MoneyLabelFit.h"

#include "engine/Node.h"

namespace money_label {

void fitToScreen(engine::Node& label, float screenWidth) {
    const float width = label.getContentSize().width;
    if (width <= kMaxWidth)
        return;
    label.setScale(kMaxWidth / width);
    const float half = width * label.getScale() / 2;
    const float right = label.getPositionX() + half;
    if (right > screenWidth)
        label.setPositionX(screenWidth - half + kEdgeOverhang);
    else if (right < 0)
        label.setPositionX(half - kEdgeOverhang);
}

}  // namespace money_label
