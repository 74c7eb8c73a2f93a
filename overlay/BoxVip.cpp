// The VIP box, recording what it is told.
#include "overlay/BoxVip.h"

#include <string>

#include "engine/Stage.h"

BoxVip* BoxVip::createBoxVip() {
    return engine::makeNode<BoxVip>();
}

void BoxVip::initBoxNotice() {
    note("initBoxNotice");
}

void BoxVip::showBoxVip(int mode, int level) {
    note("showBoxVip(" + std::to_string(mode) + "," + std::to_string(level) + ")");
    setVisible(true);
    setPosition(engine::Vec2());
}

void BoxVip::showBoxNoticeVip(int level) {
    note("showBoxNoticeVip(" + std::to_string(level) + ")");
}

void BoxVip::hide() {
    if (engine::Node* detail = getChildByTag(kDetailTag)) {
        removeChild(detail);
        return;
    }
    note("hide");
    setVisible(false);
    const engine::Size& size = engine::Stage::instance().getVisibleSize();
    setPosition(engine::Vec2(-size.width, -size.height));
}
