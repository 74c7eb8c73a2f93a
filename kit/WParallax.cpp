// The scrolling background: a row of tiles in node space, wrapped in world space.
#include "kit/WParallax.h"

#include <algorithm>
#include <cmath>

#include "engine/Stage.h"

// Scrolls a row of tiles and puts those that leave the visible area back at the other end. setUp()
// makes the tiles and keeps them in m_row; layOut() places them edge to edge and derives m_tiles,
// the order in which they leave. Each update() moves every tile, then rotates m_tiles for as long
// as wrap() finds that the front one has gone. Tile positions are in node space, while the test
// for having left is made in world space.
WParallax* WParallax::create() {
    return engine::makeNode<WParallax>();
}

WParallax* WParallax::create(engine::Sprite* sprite, bool repeat) {
    return create(std::vector<engine::Sprite*>{sprite}, repeat);
}

WParallax* WParallax::create(const std::vector<engine::Sprite*>& sprites, bool repeat) {
    WParallax* parallax = create();
    return parallax && parallax->setUp(sprites, repeat) ? parallax : nullptr;
}

bool WParallax::setUp(const std::vector<engine::Sprite*>& sprites, bool repeat) {
    m_visibleSize = engine::Stage::instance().getVisibleSize();
    m_repeat = repeat;
    m_multiple = sprites.size() > 1;
    std::vector<engine::SpriteFrame*> frames;
    // Just the frames are taken from the given sprites, which do not become children themselves;
    // null entries and sprites without a frame are skipped.
    for (engine::Sprite* sprite : sprites) {
        if (sprite && sprite->getSpriteFrame())
            frames.push_back(sprite->getSpriteFrame());
    }
    if (frames.empty())
        return true;
    float covered = 0;
    // The width is added after the check, which yields the spare tile. With a visible width of 960
    // and tiles of 400, covered is 0, 400 and 800 for the first three, and the fourth sees 1200
    // and ends the row. The index wraps round the frame list, so a repeated row may stop partway
    // through it.
    for (size_t i = 0;; ++i) {
        engine::Sprite* tile = engine::Sprite::createWithSpriteFrame(frames[i % frames.size()]);
        tile->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(tile);
        m_row.push_back(tile);
        const float width = tile->getContentSize().width;
        m_size.width = std::max(m_size.width, width);
        m_size.height = std::max(m_size.height, tile->getContentSize().height);
        // A tile without width could never cover anything: the row ends with it.
        if (width <= 0)
            break;
        const bool passDone = i + 1 >= frames.size();
        if (!repeat && passDone)
            break;
        // Enough once the tiles cover the visible width and one tile more.
        if (repeat && covered >= m_visibleSize.width)
            break;
        covered += width;
    }
    layOut();
    return true;
}

void WParallax::layOut() {
    // Starting from m_row undoes the rotations of update() and an earlier reversal, so the tiles
    // always line up in creation order.
    m_tiles = m_row;
    float along = 0;
    for (engine::Sprite* tile : m_tiles) {
        const engine::Size& size = tile->getContentSize();
        if (m_horizontal) {
            tile->setPosition(engine::Vec2(along + size.width / 2, size.height / 2));
            along += size.width;
        } else {
            tile->setPosition(engine::Vec2(size.width / 2, along + size.height / 2));
            along += size.height;
        }
    }
    // Moving right or down, the far end of the row leaves first.
    if (m_direction == Right || m_direction == Up)
        std::reverse(m_tiles.begin(), m_tiles.end());
}

void WParallax::setDirection(int direction) {
    // The range check keeps m_direction a valid index for the four-entry arrays in update() and
    // wrap().
    if (direction == m_direction || direction < Up || direction > Right)
        return;
    m_direction = direction;
    m_horizontal = direction == Left || direction == Right;
    m_positionMove = 0;
    layOut();
}

void WParallax::setPosition(const engine::Vec2& position) {
    engine::Node::setPosition(position);
    // Moving the node lays the row out from its start again, so the tiles lose the distance
    // scrolled so far, while m_positionMove keeps its value.
    layOut();
}

void WParallax::setVisible(bool visible) {
    engine::Node::setVisible(visible);
    for (engine::Sprite* tile : m_tiles)
        tile->setVisible(visible);
}

engine::Rect WParallax::worldBox(const engine::Sprite* tile) const {
    // Tiles are anchored at their centre, so half the size leads to the left-bottom corner. Only
    // that corner is converted and the size is used as it is, so the box relies on a node that is
    // neither scaled nor rotated in the world.
    const engine::Size& size = tile->getContentSize();
    const engine::Vec2 corner = convertToWorldSpace(
        engine::Vec2(tile->getPositionX() - size.width / 2, tile->getPositionY() - size.height / 2));
    return engine::Rect(corner, size);
}

void WParallax::update(float) {
    if (!isVisible() || m_tiles.empty())
        return;
    m_positionMove += m_speed;
    // The sign of the speed counts in m_positionMove alone: a speed of -3 still moves the tiles 3
    // points in the set direction.
    const float step = std::fabs(m_speed);
    const engine::Vec2 moves[4] = {{0, step}, {0, -step}, {-step, 0}, {step, 0}};
    // All tiles move before the first one wraps, because wrap() measures from the last tile; a
    // last tile still to be moved would leave the row one step out of line.
    for (engine::Sprite* tile : m_tiles)
        tile->setPosition(tile->getPosition() + moves[m_direction]);
    // The tiles that left go behind the last one, in the order they left (each once a frame).
    for (size_t i = 0; i < m_tiles.size() && wrap(m_tiles.front()); ++i)
        std::rotate(m_tiles.begin(), m_tiles.begin() + 1, m_tiles.end());
}

bool WParallax::wrap(engine::Sprite* tile) {
    const engine::Rect box = worldBox(tile);
    const engine::Size& size = tile->getContentSize();
    // In the order of the Direction values. The comparisons are strict, so a tile that just
    // touches the edge stays: moving left, a right edge at 0 is kept and one at -1 is gone.
    const bool gone[4] = {box.minY() > m_visibleSize.height, box.maxY() < 0, box.maxX() < 0,
                          box.minX() > m_visibleSize.width};
    if (!gone[m_direction])
        return false;
    // The tile at the other end of the row is the last in the order of movement.
    const engine::Sprite* last = m_tiles.back() == tile ? nullptr : m_tiles.back();
    engine::Vec2 position = tile->getPosition();
    // The new centre lies half of each tile beyond the last one's centre, so their edges meet:
    // moving left, a last tile at 250 and widths of 100 give 350. A row of one tile has none to
    // follow and comes back from just outside the opposite visible edge.
    switch (m_direction) {
        case Up:
            position.y = last ? last->getPositionY() - last->getContentSize().height / 2 - size.height / 2
                              : convertToNodeSpace(engine::Vec2(0, 0)).y - size.height / 2;
            break;
        case Down:
            position.y = last ? last->getPositionY() + last->getContentSize().height / 2 + size.height / 2
                              : convertToNodeSpace(engine::Vec2(0, m_visibleSize.height)).y + size.height / 2;
            break;
        case Left:
            position.x = last ? last->getPositionX() + last->getContentSize().width / 2 + size.width / 2
                              : convertToNodeSpace(engine::Vec2(m_visibleSize.width, 0)).x + size.width / 2;
            break;
        default:
            position.x = last ? last->getPositionX() - last->getContentSize().width / 2 - size.width / 2
                              : convertToNodeSpace(engine::Vec2(0, 0)).x - size.width / 2;
            break;
    }
    tile->setPosition(position);
    return true;
}
