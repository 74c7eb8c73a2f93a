// The table's thrown items: the layer's wiring, the throw sent to the hall and the throws the
// hall passes on to everyone at the table.
#include "engine/Log.h"
#include "mplib/MpViews.h"
#include "state/UserInfo.h"
#include "tables/common/BaseGameScene.h"
#include "tables/common/LayerThrowItem.h"

// Wires the throw layer to the table: a tapped item goes through throwItem to the server, and the
// throw comes back to executeThrowItem, which animates it on the same layer. Both callbacks read
// rememberedName when tapped, so processLoadPlayerInfo has to have set it first.
void BaseGameScene::createLayerThrowItem() {
    layerThrowItem = LayerThrowItem::createLayer();
    addChild(layerThrowItem, kThrowLayerZ);
    layerThrowItem->setOnTouchButtonInfo([this] { processLoadPlayerInfo(1, rememberedName, false); });
    layerThrowItem->setOnTouchThrowItem([this](int item) { throwItem(item); });
    layerThrowItem->setVisible(false);
    layerThrowItem->close();
}

void BaseGameScene::closeLayerThrowItem() {
    if (layerThrowItem)
        layerThrowItem->close();
}

void BaseGameScene::throwItem(int item) {
    processThrowItem(item, rememberedName);
}

// The username field carries the thrower and the extra tag the target; executeThrowItem reads the
// same two back. Nothing is animated here.
void BaseGameScene::processThrowItem(int item, std::string target) {
    sendRequest<MpThrowItemRequestMessage>([&](auto& request) {
        request.setItemID(static_cast<uint8_t>(item));
        request.setUsername(UserInfo::getInstance()->getUserName());
        request.addString(kThrowTargetTag, target);
    });
}

void BaseGameScene::executeThrowItem(const Message& message) {
    // The push has the request's layout, so the request's view reads it.
    const auto push = mp::views::readAs<MpThrowItemRequestMessage>(message);
    std::string target;
    message.getString(kThrowTargetTag, target);
    std::string thrower;
    push.getUsername(thrower);
    uint8_t item = 0;
    push.getItemID(item);
    if (!layerThrowItem)
        return;
    // An unknown item is only logged; the effect still starts.
    if (item >= ThrowItemAnimTable::kItems)
        engine::Log::print("BaseGameScene: thrown item %u is not one of the %d, shown plain\n",
                           static_cast<unsigned>(item), ThrowItemAnimTable::kItems);
    // A name that getPositionByUserName does not know yields whatever point the table returns for
    // it, (0, 0) in the base class.
    layerThrowItem->effectStart(item, getPositionByUserName(thrower), getPositionByUserName(target));
}
