// An endlessly scrolling background of tiles: the tiles move by the speed each frame in one of
// four directions, and a tile that has left the visible area is put back just beyond the tile at
// the other end of the row, so the row never ends. The owner schedules its per-frame update.
#pragma once

#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

class WParallax : public engine::Node {
public:
    enum Direction { Up = 0, Down = 1, Left = 2, Right = 3 };

    // Without tiles.
    static WParallax* create();
    // Tiles of the sprite's picture: with repeat, side by side until they cover the visible width
    // and one tile more; without, one.
    static WParallax* create(engine::Sprite* sprite, bool repeat);
    // Tiles of the sprites' pictures in order, the list repeated the same way.
    static WParallax* create(const std::vector<engine::Sprite*>& sprites, bool repeat = true);

    virtual float getSpeed() { return m_speed; }
    // Points per frame.
    virtual void setSpeed(float speed) { m_speed = speed; }
    virtual float getPositionMove() { return m_positionMove; }
    // A new direction resets the amount moved and lays the tiles out again; others are ignored.
    void setDirection(int direction);
    int getDirection() const { return m_direction; }
    bool isHorizontal() const { return m_horizontal; }

    void setPosition(const engine::Vec2& position) override;
    void setVisible(bool visible) override;
    void update(float dt) override;
    // The widest tile's width and the tallest tile's height.
    const engine::Size& getContentSize() const override { return m_size; }

    // In the order of movement: the first leaves first.
    const std::vector<engine::Sprite*>& getTiles() const { return m_tiles; }

    WParallax() = default;

private:
    bool setUp(const std::vector<engine::Sprite*>& sprites, bool repeat);
    void layOut();
    // The tile's edges in world space: left, bottom, right, top.
    engine::Rect worldBox(const engine::Sprite* tile) const;
    // Puts a tile that has left the visible area back at the other end of the row.
    bool wrap(engine::Sprite* tile);

    float m_positionMove = 0;
    engine::Size m_visibleSize;
    // The tiles in the order they were made, which every lay-out starts from.
    std::vector<engine::Sprite*> m_row;
    std::vector<engine::Sprite*> m_tiles;
    bool m_horizontal = true;
    int m_direction = Left;
    bool m_repeat = false;
    bool m_multiple = false;
    float m_speed = 0;
    engine::Size m_size;
};
