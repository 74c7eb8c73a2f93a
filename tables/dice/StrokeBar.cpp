// The stroke light: its streaks made at the corners, their steps along the edges, the levels.
#include "tables/dice/StrokeBar.h"

#include "engine/Log.h"

namespace {

// Runs streaks of light around a rectangle by stepping one head per streak each frame. The init
// call makes a streak and a head for each corner at the same index and schedules update, which
// calls moveEffect. There _turn picks a direction at a corner, _advance takes the step, and the
// streak is placed on the new head. The sparks are made in the first frame, so showLevel also
// keeps its choice in m_sparksShown for them.
const engine::Color3 kGreen(0, 255, 0);
const engine::Color3 kYellow(255, 255, 0);

}  // namespace

StrokeBar* StrokeBar::createTuGiacStrokeWithFileName(const std::string& picture, int corners,
                                                     const engine::Size& size, float step) {
    // A failed bar is released here; autorelease is reached only after both init calls succeed.
    auto* bar = new StrokeBar();
    if (!bar->init() || !bar->initTuGiacStrokeWithFileName(picture, corners, size, step)) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

StrokeBar::~StrokeBar() {
    for (engine::MotionStreak* streak : m_streaks)
        streak->release();
}

bool StrokeBar::initTuGiacStrokeWithFileName(const std::string& picture, int corners,
                                             const engine::Size& size, float step) {
    if (corners != kCorners) {
        engine::Log::print("StrokeBar: a light of %d corners refused (only %d have places)\n", corners,
                           kCorners);
        return false;
    }
    m_size = size;
    m_step = step;
    // Counting down puts corner 3 at index 0 and corner 0 at index 3, so streak 0 starts top left.
    for (int i = corners - 1; i >= 0; --i) {
        engine::MotionStreak* streak = engine::MotionStreak::create(
            kStreakFade, kStreakSegment, kStreakStroke, engine::Color3(255, 255, 255), picture);
        addChild(streak);
        streak->setPosition(corner(i));
        // This second reference keeps the pointer in m_streaks valid even if the child is removed;
        // the destructor gives it back.
        streak->retain();
        m_streaks.push_back(streak);
        m_heads.push_back(Head{engine::Vec2(0, 0), corner(i)});
    }
    scheduleUpdate();
    return true;
}

engine::Vec2 StrokeBar::corner(int i) const {
    const float x = m_size.width / 2;
    const float y = m_size.height / 2;
    switch (i) {
        case 0:
            return engine::Vec2(x, y);
        case 1:
            return engine::Vec2(x, -y);
        case 2:
            return engine::Vec2(-x, -y);
        default:
            return engine::Vec2(-x, y);
    }
}

engine::Vec2 StrokeBar::_turn(const engine::Vec2& at) const {
    // Comparing for equality works because _advance sets a head that reaches a corner to the same
    // half sizes that corner() returns.
    if (at == corner(0))
        return engine::Vec2(0, -m_step);
    if (at == corner(1))
        return engine::Vec2(-m_step, 0);
    if (at == corner(2))
        return engine::Vec2(0, m_step);
    if (at == corner(3))
        return engine::Vec2(m_step, 0);
    return engine::Vec2(0, 0);
}

engine::Vec2 StrokeBar::_advance(const Head& head) const {
    // With a height of 60 and a step of 7, a head going down from y 30 is at -26 after eight
    // steps; the ninth would give -33 and is set to -30.
    engine::Vec2 next(head.head.x + head.movement.x, head.head.y + head.movement.y);
    const float x = m_size.width / 2;
    const float y = m_size.height / 2;
    // A side that is no whole number of steps: the head stops on the corner it reaches or
    // passes and turns there at the next frame, so it never leaves the edges.
    if (head.movement.y < 0 && next.y <= -y)
        next = engine::Vec2(x, -y);
    else if (head.movement.x < 0 && next.x <= -x)
        next = engine::Vec2(-x, -y);
    else if (head.movement.y > 0 && next.y >= y)
        next = engine::Vec2(-x, y);
    else if (head.movement.x > 0 && next.x >= x)
        next = engine::Vec2(x, y);
    return next;
}

void StrokeBar::moveEffect() {
    for (size_t i = m_streaks.size(); i-- > 0;) {
        Head& head = m_heads[i];
        // A zero turn means the head is between corners and keeps its movement; the first frame
        // finds a turn, since each head starts on a corner.
        const engine::Vec2 turn = _turn(head.head);
        if (turn.x != 0 || turn.y != 0)
            head.movement = turn;
        head.head = _advance(head);
        m_streaks[i]->setPosition(head.head);
    }
    for (size_t j = 0; j < m_sparks.size(); ++j) {
        if (!m_sparks[j]) {
            engine::ParticleSystem* spark = engine::ParticleSystem::createFlower();
            spark->setTotalParticles(kSparkParticles);
            spark->setPicture(kSparkPicture);
            spark->setLife(0.75f);
            spark->setLifeVar(0.2f);
            // The preset fades its particles to black, which reads as a light only when drawn
            // added to what lies below; ours draws them over it, so they fade out instead.
            spark->setEndColor(engine::Color4F(1, 1, 1, 0));
            // showLevel may have run before this spark existed, so the kept choice is applied
            // here.
            spark->setVisible(m_sparksShown);
            addChild(spark);
            m_sparks[j] = spark;
        }
        if (m_sparks[j]->isVisible() && j < m_heads.size())
            m_sparks[j]->setPosition(m_heads[j].head);
    }
}

void StrokeBar::update(float) {
    moveEffect();
}

void StrokeBar::showLevel(int level) {
    if (level == 1) {
        for (engine::MotionStreak* streak : m_streaks)
            streak->setColor(kGreen);
    } else if (level >= 2) {
        for (engine::MotionStreak* streak : m_streaks) {
            streak->setVisible(true);
            streak->setColor(kYellow);
        }
    }
    m_sparksShown = level == 3;
    for (engine::ParticleSystem* spark : m_sparks) {
        if (spark)
            spark->setVisible(m_sparksShown);
    }
}
