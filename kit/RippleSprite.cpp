// The ripple picture: grid set-up, ripples from touches and at random, and the per-frame push of
// the texture coordinates.
#include "kit/RippleSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/TextureCache.h"
#include "kit/WTexture2D.h"

namespace {
// The graphics library's values for smooth sampling clamped at the edges.
constexpr unsigned kLinear = 0x2601;
constexpr unsigned kClampToEdge = 0x812F;
}  // namespace

RippleSprite* RippleSprite::create(const std::string& file) {
    engine::Texture* texture = engine::TextureCache::instance().addImage(file);
    if (!texture)
        return nullptr;
    auto* sprite = engine::makeNode<RippleSprite>();
    return sprite->setUp(texture) ? sprite : nullptr;
}

// The node is held weakly and may go away before the sprite, while the snapshot is owned by the
// sprite.
RippleSprite* RippleSprite::create(engine::Node* node) {
    if (!node)
        return nullptr;
    const engine::Size visible = engine::Stage::instance().getVisibleSize();
    engine::RenderTexture* snapshot =
        engine::RenderTexture::create(static_cast<int>(visible.width), static_cast<int>(visible.height));
    snapshot->begin();
    snapshot->capture(node);
    snapshot->end();
    auto* texture = new WTexture2D("ripple snapshot", visible, engine::Texture::Source::File);
    texture->setTexParameters({kLinear, kLinear, kClampToEdge, kClampToEdge});
    texture->autorelease();
    auto* sprite = engine::makeNode<RippleSprite>();
    sprite->m_sceneNode = node;
    sprite->m_snapshot = snapshot;
    return sprite->setUp(texture) ? sprite : nullptr;
}

// Must run before anything else on the sprite: it gives the grid and the ripples their size. An
// empty size is refused because the texture coordinates are divided by it. The first random ripple
// is started last, once the grid exists.
bool RippleSprite::setUp(engine::Texture* texture) {
    setTexture(texture);
    const engine::Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return false;
    setShaderProgram(
        engine::ShaderProgram::create("ShaderPositionTexture_vert", "ShaderPositionTexture_frag"));
    layOutGrid();
    auto* listener = engine::TouchListener::create();
    // A touch that begins outside the picture is not claimed. The move handler has no such test,
    // so a drag begun inside goes on making ripples when it leaves.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
        const engine::Size& bounds = getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > bounds.width || local.y > bounds.height)
            return false;
        touchRipple(touch->getLocation());
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        touchRipple(touch->getLocation());
    };
    engine::Stage::instance().input().addListener(listener, this);
    scheduleUpdate();
    addRandomRipple();
    return true;
}

// Fills parallel arrays that share one index: row * 122 + column * 2, plus 1 for the upper line.
// So row 0, column 1, upper line is vertex 3, and 40 rows make 4880 vertices. Each inner grid line
// is stored twice, as the top of one strip and the bottom of the next; both copies get the same
// push, so the strips stay joined.
void RippleSprite::layOutGrid() {
    const engine::Size& size = getContentSize();
    m_vertices.clear();
    m_texCoordinates.clear();
    m_edgeVertex.clear();
    m_vertices.reserve(kVertexCount);
    for (int row = 0; row < kQuadsY; ++row) {
        for (int column = 0; column <= kQuadsX; ++column) {
            // Each strip goes along its row, one vertex on its lower line and one on its upper.
            for (int line = row; line <= row + 1; ++line) {
                const engine::Vec2 point(size.width * column / kQuadsX, size.height * line / kQuadsY);
                m_vertices.push_back(point);
                m_texCoordinates.push_back(textureCoordinateOf(point));
                m_edgeVertex.push_back(column == 0 || column == kQuadsX || line == 0 || line == kQuadsY);
            }
        }
    }
    m_rippleCoordinates = m_texCoordinates;
}

// Does not clamp, because mirrored ripple centres lie outside the picture: with a width of 300 and
// a texture maximum of 1, x = -30 gives -0.1.
engine::Vec2 RippleSprite::textureCoordinateOf(const engine::Vec2& point) const {
    const engine::Size& size = getContentSize();
    // The texture runs downwards: its t coordinate is flipped against the node's y.
    return engine::Vec2(point.x / size.width * m_textureMax.x, (1 - point.y / size.height) * m_textureMax.y);
}

void RippleSprite::addRipple(const engine::Vec2& point, int type, float strength) {
    Ripple ripple;
    ripple.rippleType = type;
    ripple.center = point;
    ripple.centerCoordinate = textureCoordinateOf(point);
    // Strength sets both the reach and the height of the wave: strength 2 spreads to 200 units by
    // the end of the ripple's life.
    ripple.radius = strength * 100;
    ripple.strength = strength;
    m_ripples.push_front(ripple);
}

// The base class places the anchor point, so the given centre is shifted by the distance from
// centre to anchor. For a width of 200 and an anchor of 0, a centre at x = 100 is stored as 0;
// with an anchor of 0.5 nothing shifts. getPosition undoes exactly this, so the two must change
// together.
void RippleSprite::setPosition(const engine::Vec2& position) {
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    engine::Sprite::setPosition(engine::Vec2(position.x - size.width / 2 + size.width * anchor.x,
                                             position.y - size.height / 2 + size.height * anchor.y));
}

engine::Vec2 RippleSprite::getPosition() const {
    const engine::Size& size = getContentSize();
    const engine::Vec2& anchor = getAnchorPoint();
    const engine::Vec2& placed = engine::Sprite::getPosition();
    return engine::Vec2(placed.x + size.width / 2 - size.width * anchor.x,
                        placed.y + size.height / 2 - size.height * anchor.y);
}

float RippleSprite::wave(const Ripple& ripple, float distance) {
    const double r = ripple.radius;
    const double c = ripple.rippleCycle;
    const double L = ripple.lifespan;
    const double R = ripple.currentRadius;
    switch (ripple.rippleType) {
        case 0:
            return std::sin(static_cast<float>(2 * M_PI * ripple.runtime / c));
        case 1:
            return std::sin(static_cast<float>(2 * M_PI * (R - distance) / r * L / c));
        default: {
            const float gap = ripple.currentRadius - distance;
            // At the front of the ripple the damping is 1.
            const float damping =
                gap > 0 ? std::min(1.0f, ripple.radius * ripple.rippleCycle / ripple.lifespan / gap) : 1.0f;
            return damping * damping * std::sin(static_cast<float>(2 * M_PI * (R - distance) / r * L / c));
        }
    }
}

float RippleSprite::displacement(const Ripple& ripple, float distance) {
    // While the radius is 0 no vertex is reached (and 1 - d / R would not be a number).
    if (ripple.currentRadius <= 0 || distance > ripple.currentRadius)
        return 0;
    // The push fades to nothing towards the front and towards the end of the lifespan. Its limit
    // is 0.1 * strength in texture coordinates, so 0.2 at strength 2.
    return wave(ripple, distance) * (1 - distance / ripple.currentRadius) *
           (1 - ripple.runtime / ripple.lifespan) * 0.1f * ripple.strength;
}

// A negative k, from the trough of a wave, pulls p towards q. The clamp keeps the result within
// the used part of the texture.
engine::Vec2 RippleSprite::pushed(const engine::Vec2& p, const engine::Vec2& q, float k,
                                  const engine::Vec2& max) {
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return p;  // no direction at the centre itself
    return engine::Vec2(std::clamp(p.x + dx / length * k, 0.0f, max.x),
                        std::clamp(p.y + dy / length * k, 0.0f, max.y));
}

void RippleSprite::rippleVertices(const Ripple& ripple) {
    if (ripple.currentRadius <= 0)
        return;
    for (int i = 0; i < kVertexCount; ++i) {
        // Border vertices keep their resting coordinates, so the picture's rim stays still.
        if (m_edgeVertex[i])
            continue;
        const float dx = m_vertices[i].x - ripple.center.x;
        const float dy = m_vertices[i].y - ripple.center.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > ripple.currentRadius)
            continue;
        // Distance is measured in node units but the push is made in texture coordinates. It
        // starts from what earlier ripples left, so overlapping ripples add up.
        m_rippleCoordinates[i] = pushed(m_rippleCoordinates[i], ripple.centerCoordinate,
                                        displacement(ripple, distance), m_textureMax);
    }
}

// Imitates reflection: once a parent passes an edge, a weaker copy starts from its centre mirrored
// in that edge. With a width of 300 and a centre at x = 50, the left child sits at -50 and the
// right one at 550. The copy keeps the runtime and current radius, so it enters the picture as the
// parent's wave reaches the edge. Children make no children, which limits a ripple to one per
// edge.
void RippleSprite::addEdgeChildren(Ripple& ripple, std::vector<Ripple>& children) const {
    if (!ripple.parent)
        return;
    const engine::Size& size = getContentSize();
    // The order must match the Edge enum, which indexes this array.
    const float distances[4] = {ripple.center.x, size.height - ripple.center.y, size.width - ripple.center.x,
                                ripple.center.y};
    for (int edge = Left; edge <= Bottom; ++edge) {
        if (ripple.childCreated[edge] || ripple.currentRadius <= distances[edge])
            continue;
        ripple.childCreated[edge] = true;
        Ripple child = ripple;
        child.parent = false;
        child.strength = ripple.strength / 4;
        switch (edge) {
            case Left:
                child.center.x = -ripple.center.x;
                break;
            case Top:
                child.center.y = 2 * size.height - ripple.center.y;
                break;
            case Right:
                child.center.x = 2 * size.width - ripple.center.x;
                break;
            default:
                child.center.y = -ripple.center.y;
                break;
        }
        child.centerCoordinate = textureCoordinateOf(child.center);
        children.push_back(child);
    }
}

void RippleSprite::update(float dt) {
    if (m_ripples.empty())
        return;
    // Each frame starts from the resting coordinates; without this the pushes of successive frames
    // would pile up.
    m_rippleCoordinates = m_texCoordinates;
    std::vector<Ripple> children;
    for (auto it = m_ripples.begin(); it != m_ripples.end();) {
        rippleVertices(*it);
        // The radius grows evenly with time: a radius of 200 stands at 100 after 0.7 of 1.4
        // seconds. It is taken before the runtime advances and used by the next update, so a new
        // ripple first shows on its third update.
        it->currentRadius = it->runtime * it->radius / it->lifespan;
        it->runtime += dt;
        addEdgeChildren(*it, children);
        if (it->runtime >= it->lifespan) {
            it = m_ripples.erase(it);
        } else {
            ++it;
        }
    }
    // Children join after the loop, so they are first drawn in the next update.
    for (const Ripple& child : children)
        m_ripples.push_front(child);
}

void RippleSprite::touchRipple(const engine::Vec2& world) {
    const double now = engine::Clock::monotonic();
    // A negative time means no touch ripple yet, so the first touch passes at once.
    if (m_lastTouchRipple >= 0 && now - m_lastTouchRipple < kTouchInterval)
        return;
    m_lastTouchRipple = now;
    addRipple(convertToNodeSpace(world), 2, 2);
}

void RippleSprite::addRandomRipple() {
    const engine::Size& size = getContentSize();
    const float x = static_cast<float>(engine::Random::nextInt(0, static_cast<int>(size.width) - 1));
    const float y = engine::Random::nextInt(0, static_cast<int>(size.height * 10)) / 10.0f;
    const float strength = engine::Random::nextInt(11, 20) / 10.0f;
    addRipple(engine::Vec2(x, y), 2, strength);
    const double delay = engine::Random::nextInt(1, 10) / 10.0;
    // Schedules itself anew each time rather than repeating, so every pause is drawn afresh, from
    // 0.1 to 1 second.
    scheduleOnce(
        kAutoRippleKey, [this](float) { addRandomRipple(); }, delay);
}
