// A particle emitter as state: its parameters, its emission over time and its particle count.
// Headless, particles are not moved one by one; each lives its longest life (life plus its
// variance), which is what decides when a one-shot system is over.
//
// A system with a duration stops emitting at that duration; one that removes itself on finish
// leaves its parent once its last particle's life is over.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    enum class EmitterMode { Gravity, Radius };

    static ParticleSystem* createWithTotalParticles(int total);
    // The flower preset: an endless gravity emitter that throws particles out in every direction
    // and lets them fade from a light colour to none. Callers tune it afterwards.
    static ParticleSystem* createFlower();

    // --- Parameters (kept as given) ---
    void setPicture(const std::string& picture) { m_picture = picture; }
    const std::string& getPicture() const { return m_picture; }
    void setTotalParticles(int total) { m_total = total < 0 ? 0 : total; }
    int getTotalParticles() const { return m_total; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getDuration() const { return m_duration; }
    // Particles a second; by default the total over their life.
    void setEmissionRate(float rate) { m_emissionRate = rate; }
    float getEmissionRate() const;
    void setEmitterMode(EmitterMode mode) { m_mode = mode; }
    EmitterMode getEmitterMode() const { return m_mode; }
    void setGravity(const Vec2& g) { m_gravity = g; }
    const Vec2& getGravity() const { return m_gravity; }
    void setSpeed(float v) { m_speed = v; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float v) { m_speedVar = v; }
    float getSpeedVar() const { return m_speedVar; }
    void setAngle(float v) { m_angle = v; }
    float getAngle() const { return m_angle; }
    void setAngleVar(float v) { m_angleVar = v; }
    float getAngleVar() const { return m_angleVar; }
    void setLife(float v) { m_life = v; }
    float getLife() const { return m_life; }
    void setLifeVar(float v) { m_lifeVar = v; }
    float getLifeVar() const { return m_lifeVar; }
    void setStartSize(float v) { m_startSize = v; }
    float getStartSize() const { return m_startSize; }
    void setEndSize(float v) { m_endSize = v; }
    float getEndSize() const { return m_endSize; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    const Color4F& getStartColorVar() const { return m_startColorVar; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }
    const Color4F& getEndColorVar() const { return m_endColorVar; }
    void setPosVar(const Vec2& v) { m_posVar = v; }
    const Vec2& getPosVar() const { return m_posVar; }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    // --- Running ---
    bool isActive() const { return m_active; }
    // Emission stops; living particles live on.
    void stopSystem();
    // Starts over: active, nothing emitted, no time passed.
    void resetSystem();
    int getParticleCount() const { return static_cast<int>(m_lives.size()); }
    // Particles emitted since the start.
    int getEmittedCount() const { return m_emitted; }
    float getElapsed() const { return m_elapsed; }
    bool isFinished() const { return !m_active && m_lives.empty(); }

    void onEnter() override;
    void update(float dt) override;

    ParticleSystem() = default;

protected:
    void draw(DrawList& list, const AffineTransform& world) override;

private:
    std::string m_picture;
    int m_total = 0;
    float m_duration = kDurationInfinity;
    float m_emissionRate = -1;
    EmitterMode m_mode = EmitterMode::Gravity;
    Vec2 m_gravity;
    float m_speed = 0;
    float m_speedVar = 0;
    float m_angle = 90;
    float m_angleVar = 0;
    float m_life = 1;
    float m_lifeVar = 0;
    float m_startSize = 0;
    float m_endSize = 0;
    Color4F m_startColor;
    Color4F m_startColorVar{0, 0, 0, 0};
    Color4F m_endColor;
    Color4F m_endColorVar{0, 0, 0, 0};
    Vec2 m_posVar;
    bool m_autoRemove = false;

    bool m_active = true;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    int m_emitted = 0;
    // The remaining life of each living particle.
    std::vector<float> m_lives;
};

}  // namespace engine
