// The pool of floating money labels a table makes once and lends to its seats: every label a
// centred score-font line, hidden until taken, and back in its first look (scale 1, opaque) when
// the table returns them all.
#pragma once

#include "engine/Label.h"
#include "engine/Node.h"
#include "tables/common/NodePool.h"

struct FloatingLabels : NodePool<engine::Label> {
    // `count` labels of `font` made hidden as children of `parent` at depth `z`.
    void fill(engine::Node* parent, int count, int z, const char* font = "font_score_1.fnt") {
        for (int i = 0; i < count; ++i) {
            engine::Label* label = engine::Label::createWithBMFont(font, "");
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setVisible(false);
            parent->addChild(label, z);
            add(label);
        }
    }
    // Every label in use back to the pool, hidden, still, at scale 1 and full opacity.
    void returnAll() {
        giveBackAll([](engine::Label* label) {
            label->setScale(1);
            label->setOpacity(255);
        });
    }
};
