// A picture (or a snapshot of a scene) drawn as a grid whose texture coordinates are pushed
// around by expanding water ripples, started by touches and at random. The grid, its edge
// flags and the rippled coordinates are kept as state for the painting back end; the ripple's
// arithmetic is in static functions so that it can be checked at chosen points.
#pragma once

#include <array>
#include <list>
#include <string>
#include <vector>

#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

class RippleSprite : public engine::Sprite {
public:
    static constexpr int kQuadsX = 60;
    static constexpr int kQuadsY = 40;
    static constexpr int kVerticesPerRow = 2 * (kQuadsX + 1);
    static constexpr int kVertexCount = kVerticesPerRow * kQuadsY;
    static constexpr float kCycle = 0.15f;
    static constexpr float kLifeSpan = 1.4f;
    // Touch ripples start at most this often, in seconds.
    static constexpr double kTouchInterval = 0.1;
    // The timer key of the automatic ripples.
    static constexpr const char* kAutoRippleKey = "autoRipple";

    enum Edge { Left, Top, Right, Bottom };

    struct Ripple {
        bool parent = true;
        std::array<bool, 4> childCreated{};  // by Edge
        int rippleType = 2;
        engine::Vec2 center;
        engine::Vec2 centerCoordinate;
        float radius = 0;
        float strength = 0;
        float runtime = 0;
        float currentRadius = 0;
        float rippleCycle = kCycle;
        float lifespan = kLifeSpan;
    };

    // From a picture file (through the texture cache); null when it is missing.
    static RippleSprite* create(const std::string& file);
    // From a snapshot of the node and its children, of the visible size, sampled smoothly.
    static RippleSprite* create(engine::Node* node);

    void addRipple(const engine::Vec2& point, int type, float strength);

    // Given and read as the picture's centre.
    void setPosition(const engine::Vec2& position) override;
    engine::Vec2 getPosition() const;

    void update(float dt) override;

    const std::vector<engine::Vec2>& getVertices() const { return m_vertices; }
    const std::vector<engine::Vec2>& getTexCoordinates() const { return m_texCoordinates; }
    const std::vector<engine::Vec2>& getRippleCoordinates() const { return m_rippleCoordinates; }
    bool isEdgeVertex(int index) const { return m_edgeVertex[index]; }
    // Newest first.
    const std::list<Ripple>& getRipples() const { return m_ripples; }
    // The snapshot a scene ripple was made from (null for a picture).
    engine::RenderTexture* getSnapshot() const { return m_snapshot.get(); }

    // The wave of a ripple's type at distance d from its centre.
    static float wave(const Ripple& ripple, float distance);
    // How far a vertex at distance d moves (0 outside the current radius, and while it is 0).
    static float displacement(const Ripple& ripple, float distance);
    // The point p moved by k along the direction from q to p, clamped into [0, max].
    static engine::Vec2 pushed(const engine::Vec2& p, const engine::Vec2& q, float k,
                               const engine::Vec2& max);

    RippleSprite() = default;

private:
    bool setUp(engine::Texture* texture);
    void layOutGrid();
    engine::Vec2 textureCoordinateOf(const engine::Vec2& point) const;
    void rippleVertices(const Ripple& ripple);
    // The children a parent ripple makes once its radius passes an edge.
    void addEdgeChildren(Ripple& ripple, std::vector<Ripple>& children) const;
    void addRandomRipple();
    void touchRipple(const engine::Vec2& world);

    engine::Weak<engine::Node> m_sceneNode;
    engine::RefPtr<engine::RenderTexture> m_snapshot;
    std::vector<engine::Vec2> m_vertices;
    std::vector<engine::Vec2> m_texCoordinates;
    std::vector<engine::Vec2> m_rippleCoordinates;
    std::vector<bool> m_edgeVertex;
    std::list<Ripple> m_ripples;
    engine::Vec2 m_textureMax{1, 1};
    double m_lastTouchRipple = -1;
};
