// The player-info box, recording what it is told.
#include "overlay/BoxPlayerInfo.h"

#include "engine/Stage.h"

BoxPlayerInfo* BoxPlayerInfo::create() {
    return engine::makeNode<BoxPlayerInfo>();
}

bool BoxPlayerInfo::init() {
    setColor4(engine::Color4(0, 0, 0, 150));
    setContentSize(engine::Stage::instance().getVisibleSize());
    return true;
}

void BoxPlayerInfo::showPlayerInfo(StructPlayerInfo player, bool inLobby, int hostState) {
    note("showPlayerInfo(" + player.userName + "," + (inLobby ? "1" : "0") + "," + std::to_string(hostState) +
         ")");
    m_player = std::move(player);
}

void BoxPlayerInfo::setVisible(bool visible) {
    engine::LayerColor::setVisible(visible);
    setPosition(visible ? engine::Vec2() : engine::Vec2(engine::Stage::instance().getVisibleSize().width, 0));
}

void BoxPlayerInfo::hideElements(bool visible) {
    note(std::string("hideElements(") + (visible ? "true" : "false") + ")");
}

void BoxPlayerInfo::closeBox() {
    setPosition(engine::Vec2(engine::Stage::instance().getVisibleSize().width, 0));
    engine::LayerColor::setVisible(false);
}
