// The particle emitter's bookkeeping.
#include "engine/ParticleSystem.h"

#include <algorithm>

#include "engine/Scheduler.h"

namespace engine {

// Keeps a list of remaining lives, one per living particle, and moves it on by time. Entering the
// scene schedules update(), which ages and drops particles, emits new ones while the system is
// active, and takes a finished system off its parent if asked to. draw() adds one item for the
// whole system, and none while no particle lives.
ParticleSystem* ParticleSystem::createWithTotalParticles(int total) {
    ParticleSystem* system = makeNode<ParticleSystem>();
    system->setTotalParticles(total);
    return system;
}

ParticleSystem* ParticleSystem::createFlower() {
    ParticleSystem* system = createWithTotalParticles(250);
    system->setDuration(kDurationInfinity);
    system->setEmitterMode(EmitterMode::Gravity);
    system->setGravity(Vec2(0, 0));
    system->setSpeed(80);
    system->setSpeedVar(10);
    system->setAngle(90);
    system->setAngleVar(360);
    system->setLife(4);
    system->setLifeVar(1);
    system->setStartSize(30);
    system->setEndSize(30);
    system->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    system->setStartColorVar(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
    system->setEndColor(Color4F(0, 0, 0, 1));
    return system;
}

float ParticleSystem::getEmissionRate() const {
    // A negative rate means none was set, so the total is spread over one life: 250 over 4 seconds
    // gives 62.5 a second. The check on the life avoids a division by zero.
    if (m_emissionRate >= 0)
        return m_emissionRate;
    return m_life > 0 ? float(m_total) / m_life : float(m_total);
}

void ParticleSystem::stopSystem() {
    m_active = false;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_emitted = 0;
    m_lives.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    // Ageing comes before emission, so a new particle keeps its full life in its first step and
    // dead ones make room under the total.
    for (float& life : m_lives)
        life -= dt;
    m_lives.erase(std::remove_if(m_lives.begin(), m_lives.end(),
                                 [](float life) { return life <= float(kTimeEpsilon); }),
                  m_lives.end());
    if (m_active) {
        float rate = getEmissionRate();
        m_emitCounter += dt * rate;
        if (m_lives.empty() && m_emitted == 0 && m_total > 0 && m_emitCounter < 1)
            m_emitCounter = 1;  // the first particle leaves at the first step
        while (m_emitCounter >= 1 && int(m_lives.size()) < m_total) {
            m_lives.push_back(m_life + m_lifeVar);
            ++m_emitted;
            m_emitCounter -= 1;
        }
        m_elapsed += dt;
        // A negative duration never ends; zero ends after this one step, which has already
        // emitted.
        if (m_duration >= 0 && m_elapsed + float(kTimeEpsilon) >= m_duration)
            stopSystem();
    }
    if (isFinished() && m_autoRemove) {
        unscheduleUpdate();
        removeFromParent(Cleanup::Yes);  // released at the frame's end, not here
    }
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& world) {
    if (m_lives.empty())
        return;
    DrawItem& item = list.add("particles", *this, world);
    item.setPicture(m_picture);
}

}  // namespace engine
