// The shared chat list: its clipped view and the newest-at-the-bottom layout of its lines.
#include "lobby/ChatLineStack.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "engine/ScrollView.h"
#include "kit/WNodeCutted.h"
#include "lobby/ItemChatBox.h"

// Builds the clipped list and works out where its lines stand; stackChatLines moves only the
// earlier lines and returns the height, while adding the new line and setting the content size is
// left to the caller.
engine::ScrollView* addClippedChatList(engine::Node* parent, const engine::Vec2& position,
                                       const engine::Size& size) {
    WNodeCutted* clip = WNodeCutted::create(engine::Rect(0, 0, size.width, size.height));
    clip->setPosition(position);
    parent->addChild(clip);
    engine::ScrollView* list = engine::ScrollView::create(size);
    list->setDirection(engine::ScrollView::Direction::Vertical);
    list->setBounceable(false);
    list->setClippingToBounds(false);
    list->setContentSize(size);
    clip->addChild(list);
    return list;
}

float stackChatLines(const std::vector<ItemChatBox*>& lines, float newHeight, float gap, float minHeight,
                     float currentHeight, bool mayMove, double seconds) {
    float total = newHeight + gap;
    for (ItemChatBox* line : lines)
        total += line->getContentSize().height;
    total = std::max(total, minHeight);
    const bool slide = mayMove && total == currentHeight;
    float y = newHeight + gap;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        ItemChatBox* line = *it;
        y += line->getContentSize().height;
        // A slide still running from the last message would carry the line on to an outdated
        // place.
        line->stopAllActions();
        if (slide)
            line->runAction(engine::MoveTo::create(seconds, engine::Vec2(0, y)));
        else
            line->setPosition(0, y);
    }
    return total;
}
