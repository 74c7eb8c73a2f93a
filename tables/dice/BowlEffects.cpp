// The bowl's jiggle, the host's hints and the shake hint's trail.
#include "tables/dice/BowlEffects.h"

#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "kit/WSupport.h"

namespace bowl_effects {

// The loop has no counter or flag: each step ends in a callback that calls this function again, so
// it lives only as long as the tagged action on the bowl. An empty `sound` is allowed and skipped.
void jiggle(engine::Node* bowl, const engine::Vec2& centre, int tag, std::function<void()> sound) {
    if (sound)
        sound();
    const int radius = engine::Random::nextInt(kJiggleNearest, kJiggleFarthest);
    const int direction = engine::Random::nextInt(0, 359);
    const engine::Vec2 target =
        WSupport::getPointInCircle(centre, static_cast<float>(radius), static_cast<float>(direction));
    // Dividing the distance by the speed keeps the pace even however far the target lies: from the
    // centre to a point 12 units away takes 12 / 800 = 0.015 s.
    const float distance = WSupport::countDistance(bowl->getPosition(), target);
    // A second call replaces a jiggle already running under this tag, so two chains never pull the
    // bowl at once.
    bowl->stopActionByTag(tag);
    engine::Action* step =
        engine::Sequence::create({engine::MoveTo::create(distance / kJiggleSpeed, target),
                                  engine::CallFunc::create([bowl, centre, tag, sound = std::move(sound)] {
                                      jiggle(bowl, centre, tag, sound);
                                  })});
    step->setTag(tag);
    bowl->runAction(step);
}

}  // namespace bowl_effects

void BowlHints::showShake(bool shown, const engine::Vec2& at) {
    if (!m_shake) {
        m_shake = WSprite::create(kShakePicture);
        m_shake->setScale(0.8f);
        m_table->addChild(m_shake, kZ);
    }
    // Showing the hint again would otherwise stack a second rocking action on the first.
    m_shake->stopAllActions();
    m_shake->setVisible(shown);
    if (!shown)
        return;
    m_shake->setPosition(at);
    m_shake->setRotation(0);
    m_shake->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(0.4, 20), engine::RotateTo::create(0.4, -40)})));
}

void BowlHints::showOpen(bool shown, const engine::Vec2& centre) {
    if (!m_open) {
        m_open = WSprite::create(kOpenPicture);
        m_open->setAnchorPoint(engine::Vec2(0.09f, 0.9f));
        m_open->setScale(0.8f);
        m_table->addChild(m_open, kZ);
    }
    m_open->stopAllActions();
    m_open->setVisible(shown);
    if (!shown)
        return;
    m_open->setPosition(centre);
    // MoveBy is relative, so without the jump back to `centre` each round would start 150 further
    // right.
    m_open->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveBy::create(1.5, engine::Vec2(150, 0)), engine::Place::create(centre)})));
}

void BowlHints::trail() {
    if (!m_shake || !m_shake->isVisible())
        return;
    WSprite* copy = nullptr;
    // A hidden copy counts as free. With a step every 0.1 s and a fade of 0.25 s, about three
    // copies are enough.
    for (WSprite* spare : m_copies) {
        if (!spare->isVisible()) {
            copy = spare;
            break;
        }
    }
    if (!copy) {
        copy = WSprite::create();
        m_table->addChild(copy, kZ - 1);
        m_copies.push_back(copy);
    }
    copy->stopAllActions();
    copy->setFrame(kShakePicture);
    copy->setAnchorPoint(m_shake->getAnchorPoint());
    copy->setPosition(m_shake->getPosition());
    copy->setScale(m_shake->getScale());
    copy->setRotation(m_shake->getRotation());
    // A reused copy ended its last fade at opacity 0 and hidden, so both must be restored.
    copy->setOpacity(255);
    copy->setVisible(true);
    // The final Hide is what returns the copy to the pool; fading alone would leave it marked as
    // in use.
    copy->runAction(engine::Sequence::create({engine::FadeOut::create(0.25), engine::Hide::create()}));
}
