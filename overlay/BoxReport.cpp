// The report box, recording what it is told.
#include "overlay/BoxReport.h"

#include "engine/Stage.h"

BoxReport* BoxReport::create() {
    return engine::makeNode<BoxReport>();
}

bool BoxReport::init() {
    setColor4(engine::Color4(0, 0, 0, 200));
    setContentSize(engine::Stage::instance().getVisibleSize());
    return true;
}

void BoxReport::showBox(std::vector<StructTaLaPlayer> players) {
    std::string names;
    for (const StructTaLaPlayer& player : players)
        names += player.userName + ";";
    note("showBox(" + names + ")");
}
