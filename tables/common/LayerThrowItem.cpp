// Throwing items at a seat: the fan of item buttons, the lock after a throw, the flight and the hit.
#include "tables/common/LayerThrowItem.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/TouchBinding.h"
#include "kit/WSupport.h"

namespace {

// Every item's own action runs under this tag, so a new glide replaces the old one.
constexpr int kGlideTag = 1;

}  // namespace

LayerThrowItem* LayerThrowItem::createLayer() {
    return engine::makeNode<LayerThrowItem>();
}

bool LayerThrowItem::init() {
    setContentSize(engine::Stage::instance().getVisibleSize());
    // Fully transparent, since the layer is there to catch touches around the fan and not to be
    // seen.
    setColor4(engine::Color4(0, 0, 0, 0));
    initLayerThrowItem();
    return true;
}

// Builds each widget once; opening and closing later only move, show and hide them. Each countdown
// is a child of its item, so it glides and hides with it.
void LayerThrowItem::initLayerThrowItem() {
    // The layer's own listener sits behind its children, so an item takes its touch first.
    m_listener = touchbinding::oneByOne(this, true);
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        WButtonSprite* item = WButtonSprite::create(ThrowItemAnimTable::picture(i), "");
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setTag(kItemTag + i);
        item->setOnTouchFunc([this, i] { chooseItem(i); });
        addChild(item);
        engine::ProgressTimer* countdown =
            engine::ProgressTimer::create(engine::Sprite::create(kCountdownPicture));
        countdown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        countdown->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        countdown->setOpacity(kCountdownOpacity);
        // At 0 percent the countdown covers nothing, so an item looks free until the first throw
        // sets it to 100.
        countdown->setPercentage(0);
        item->addChild(countdown);
        m_items[i] = item;
        m_countdowns[i] = countdown;
    }
    m_info = WButtonSprite::create(kInfoPicture, "");
    m_info->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_info);
}

// Call it after init(), which creates the info button; before that m_info is null.
void LayerThrowItem::setOnTouchButtonInfo(std::function<void()> callback) {
    m_info->setOnTouchFunc(std::move(callback));
}

// Can be called while a fan is open or still closing: each item restarts from the new seat. The
// lock is left alone, so a fan reopened within the 5 seconds still shows its countdowns running.
void LayerThrowItem::showAtPosition(engine::Vec2 seat) {
    const engine::Size& size = engine::Stage::instance().getVisibleSize();
    const float towardsCentre =
        WSupport::getDirectionByRotate(seat, engine::Vec2(size.width / 2, size.height / 2));
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        WButtonSprite* item = m_items[i];
        item->setVisible(true);
        // A close still running on the item ends in Hide, which would make the item vanish from
        // the newly opened fan.
        item->stopActionByTag(kGlideTag);
        item->setPosition(seat);
        // The angles run from 90 degrees on one side of the centre direction to 90 on the other:
        // item 0 at -90, item 2 at -18, item 5 at -90 + 5 * 36 = +90.
        const engine::Vec2 spot = WSupport::getPointInCircle(
            seat, kFanRadius, towardsCentre - 90 + kItemStep * static_cast<float>(i));
        engine::Action* glide = engine::MoveTo::create(kOpenSeconds, spot);
        glide->setTag(kGlideTag);
        item->runAction(glide);
    }
    // close() sends the items back to this point, so it must hold the seat the fan was opened for.
    m_seat = seat;
    // A close still gliding must not hide the layer now.
    stopActionByTag(kGlideTag);
    m_info->setPosition(seat.x, seat.y - 15);
    m_info->setVisible(true);
    setVisible(true);
}

void LayerThrowItem::chooseItem(int item) {
    if (m_locked)
        return;
    // The callback runs before the lock is set. Without a callback the choice still locks the
    // items and closes the fan.
    if (m_onThrow)
        m_onThrow(item);
    m_locked = true;
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        m_items[i]->enableTouch(false);
        engine::ProgressTimer* countdown = m_countdowns[i];
        countdown->stopAllActions();
        countdown->setOpacity(kCountdownOpacity);
        countdown->setPercentage(100);
        // The first countdown also ends the lock for every item.
        if (i == 0) {
            // unlock() is called only from the end of this sequence, so stopping the first
            // countdown's actions elsewhere would leave every item locked.
            countdown->runAction(
                engine::Sequence::create({engine::ProgressFromTo::create(kLockSeconds, 100, 0),
                                          engine::CallFunc::create([this] { unlock(); })}));
        } else {
            countdown->runAction(engine::ProgressFromTo::create(kLockSeconds, 100, 0));
        }
    }
    close();
}

void LayerThrowItem::unlock() {
    m_locked = false;
    for (WButtonSprite* item : m_items)
        item->enableTouch(true);
}

// Serves both a choice and a touch beside the items. It leaves the lock and the countdowns as they
// are.
void LayerThrowItem::close() {
    for (int i = 0; i < ThrowItemAnimTable::kItems; ++i) {
        WButtonSprite* item = m_items[i];
        item->stopActionByTag(kGlideTag);
        engine::Action* back =
            engine::Sequence::create({engine::MoveTo::create(kCloseSeconds, m_seat), engine::Hide::create()});
        back->setTag(kGlideTag);
        item->runAction(back);
    }
    m_info->setVisible(false);
    // The layer hides once the glide is over; a new opening in the meantime keeps it shown.
    stopActionByTag(kGlideTag);
    // The delay equals the items' glide time; a shorter one would hide the layer, and the items
    // with it, before they reach the seat.
    engine::Action* hide =
        engine::Sequence::create({engine::DelayTime::create(kCloseSeconds), engine::Hide::create()});
    hide->setTag(kGlideTag);
    runAction(hide);
}

// Uses neither the fan nor the lock, so several throws can be in flight at once. Both points are
// in the parent's coordinates.
void LayerThrowItem::effectStart(int item, engine::Vec2 from, engine::Vec2 to) {
    engine::Node* table = getParent();
    if (!table)
        return;
    engine::Sprite* flying = engine::Sprite::create(ThrowItemAnimTable::picture(item));
    flying->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    flying->setPosition(from);
    // Added to the parent because this layer hides 0.1 seconds after a close, which would hide its
    // children in mid-flight.
    table->addChild(flying, getZOrder());
    const ThrowItemAnimTable anim = ThrowItemAnimTable::of(item);
    // Constant speed, so the time grows with the distance: 400 points take 400 / 800 = 0.5
    // seconds.
    const float flight = WSupport::countDistance(from, to) / kFlightSpeed;
    engine::Animate* hit = WSupport::createAnimateFrom(ThrowItemAnimTable::framePattern(item).c_str(), 1,
                                                       anim.frames, ThrowItemAnimTable::kFrameSeconds, true);
    // The hit starts only on arrival, and the sprite removes itself after the last repeat, so
    // nothing here keeps a pointer to it.
    flying->runAction(engine::Sequence::create(
        {engine::MoveTo::create(flight, to), engine::Repeat::create(hit, static_cast<unsigned>(anim.repeats)),
         engine::RemoveSelf::create()}));
}

bool LayerThrowItem::onTouchBegan(engine::Touch*, engine::Event*) {
    // A hidden layer declines the touch, so that the table beneath it can be used while no fan is
    // open.
    if (!isVisible())
        return false;
    close();
    return true;
}

// Nothing is left to do on a move or an end: the fan already began to close when the touch began.
void LayerThrowItem::onTouchMoved(engine::Touch*, engine::Event*) {}

void LayerThrowItem::onTouchEnded(engine::Touch*, engine::Event*) {}

// Null for an index outside the fan.
WButtonSprite* LayerThrowItem::getItem(int item) const {
    return item >= 0 && item < ThrowItemAnimTable::kItems ? m_items[item] : nullptr;
}

engine::ProgressTimer* LayerThrowItem::getCountdown(int item) const {
    return item >= 0 && item < ThrowItemAnimTable::kItems ? m_countdowns[item] : nullptr;
}
