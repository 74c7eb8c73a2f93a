// WNodeCutted: the clip item a painter sees, alone, nested in another clip, mirrored, and
// outside its enclosing clip.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/Sprite.h"
#include "kit/WNodeCutted.h"
#include "support/KitFixture.h"

using engine::Rect;
using engine::Vec2;

namespace {
// The clip rectangle in force where each sprite is drawn, as a painter with a stack of scissor
// rectangles would find it; sprites drawn outside any clip are absent.
std::map<const engine::Node*, Rect> clipOfEachSprite(const engine::DrawList& list) {
    std::map<const engine::Node*, Rect> found;
    std::vector<Rect> stack;
    // Takes each clip rectangle as it stands, without intersecting it with the one below. A nested
    // clip therefore passes only if the node itself has already cut its rectangle down to the
    // common part.
    for (const engine::DrawItem& item : list) {
        if (item.kind == "clip") {
            stack.push_back(item.rect);
        } else if (item.kind == "unclip") {
            stack.pop_back();
        } else if (item.kind == "sprite" && !stack.empty()) {
            found[item.node] = stack.back();
        }
    }
    EXPECT_TRUE(stack.empty()) << "every clip is closed";
    return found;
}

class WNodeCuttedTest : public kittest::KitTest {
protected:
    // The returned pointer is the key under which a test looks the picture up in the clip map or
    // the draw list.
    engine::Sprite* addPicture(engine::Node* parent) {
        engine::Sprite* picture = engine::Sprite::create("panel.png");
        parent->addChild(picture);
        return picture;
    }
};
}  // namespace

TEST_F(WNodeCuttedTest, ClipsToItsRectangleOnScreen) {
    WNodeCutted* clip = WNodeCutted::create(Rect(0, 0, 100, 50));
    clip->setPosition(Vec2(200, 100));
    engine::Sprite* picture = addPicture(clip);
    scene()->addChild(clip);
    m_rig.frame();
    EXPECT_EQ(clip->getViewRect(), Rect(200, 100, 100, 50));
    EXPECT_EQ(clipOfEachSprite(m_rig.draws()).at(picture), Rect(200, 100, 100, 50));
    EXPECT_EQ(m_rig.drawnPictures(), std::vector<std::string>{"panel.png"});
    // A hidden clip must leave out its clip item as well, not only its children.
    clip->setVisible(false);
    m_rig.frame();
    EXPECT_EQ(m_rig.draws().count("clip"), 0u);
}

// The outer clip covers 100 to 200 on both axes. The inner one starts at 100 + 50 = 150 and
// reaches 250, so the common part runs from 150 to 200, which is 50 by 50.
TEST_F(WNodeCuttedTest, NestedClipsDrawInTheirCommonPartAndTheOuterOneComesBack) {
    WNodeCutted* outer = WNodeCutted::create(Rect(0, 0, 100, 100));
    outer->setPosition(Vec2(100, 100));
    WNodeCutted* inner = WNodeCutted::create(Rect(0, 0, 100, 100));
    inner->setPosition(Vec2(50, 50));
    outer->addChild(inner);
    engine::Sprite* innerPicture = addPicture(inner);
    engine::Sprite* outerPicture = addPicture(outer);  // drawn after the inner clip closed
    scene()->addChild(outer);
    m_rig.frame();
    const auto clips = clipOfEachSprite(m_rig.draws());
    EXPECT_EQ(clips.at(innerPicture), Rect(150, 150, 50, 50));
    // Holds only if closing the inner clip puts the outer rectangle back in force for what is
    // drawn next.
    EXPECT_EQ(clips.at(outerPicture), Rect(100, 100, 100, 100));
    // The view rectangle is the node's own area on screen: it keeps its full 100 by 100 and is not
    // narrowed by the enclosing clip.
    EXPECT_EQ(inner->getViewRect(), Rect(150, 150, 100, 100));
}

// A negative scale swaps the rectangle's edges, and the result must still have its lower corner as
// origin and a positive size.
TEST_F(WNodeCuttedTest, AMirroredClipKeepsItsScreenRectangle) {
    struct Case {
        const char* name;
        Rect rect;
        float scaleX;
        float scaleY;
        Rect onScreen;
    };
    // With the node at (300, 100), scale -1 maps x 0..100 to 300..200, so the left edge is 200.
    // The offset rectangle maps 10..110 to 290..190, giving 190. In the last case the width is 100
    // * 0.5 = 50, and y 0..50 maps to 100..75, giving origin 75 and height 25.
    const Case kCases[] = {
        {"mirrored", Rect(0, 0, 100, 50), -1, 1, Rect(200, 100, 100, 50)},
        {"mirrored, offset rectangle", Rect(10, 0, 100, 50), -1, 1, Rect(190, 100, 100, 50)},
        {"flipped and halved", Rect(0, 0, 100, 50), 0.5f, -0.5f, Rect(300, 75, 50, 25)},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        WNodeCutted* clip = WNodeCutted::create(c.rect);
        clip->setPosition(Vec2(300, 100));
        clip->setScaleX(c.scaleX);
        clip->setScaleY(c.scaleY);
        engine::Sprite* picture = addPicture(clip);
        scene()->addChild(clip);
        m_rig.frame();
        EXPECT_EQ(clip->getViewRect(), c.onScreen);
        EXPECT_EQ(clipOfEachSprite(m_rig.draws()).at(picture), c.onScreen);
        // Takes this case's clip out of the scene so that the next frame draws only the next case.
        clip->removeFromParent();
    }
}

// The inner clip lies at 400 to 450 and the outer one at 100 to 200, so they share nothing. The
// inner node then emits neither a clip item nor its children, which leaves one clip in the list,
// and the outer picture is still drawn.
TEST_F(WNodeCuttedTest, AClipOutsideItsEnclosingClipDrawsNothing) {
    WNodeCutted* outer = WNodeCutted::create(Rect(0, 0, 100, 100));
    outer->setPosition(Vec2(100, 100));
    WNodeCutted* inner = WNodeCutted::create(Rect(0, 0, 50, 50));
    inner->setPosition(Vec2(300, 300));
    outer->addChild(inner);
    engine::Sprite* hidden = addPicture(inner);
    engine::Sprite* shown = addPicture(outer);
    scene()->addChild(outer);
    m_rig.frame();
    EXPECT_EQ(m_rig.draws().find(hidden), nullptr);
    EXPECT_NE(m_rig.draws().find(shown), nullptr);
    EXPECT_EQ(m_rig.draws().count("clip"), 1u);
    EXPECT_EQ(clipOfEachSprite(m_rig.draws()).at(shown), Rect(100, 100, 100, 100));
}
