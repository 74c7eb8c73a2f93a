// Edit boxes: typed text and the delegate's events, the maximum length, the one focus, taps.
#include <gtest/gtest.h>

#include "engine/EditBox.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"

using namespace engine;

namespace {
// Records the events of edit boxes as lines of text, each led by the box's name, so a test can
// check the order of events across several boxes in one list. The tests put boxes in the rig's
// scene, type or tap through the rig, and compare that list with the box's text and the focus. The
// focus is shared by all boxes, so opening one ends the editing of another.
struct Events : EditBoxDelegate {
    std::vector<std::string> seen;
    void editBoxEditingDidBegin(EditBox* box) override { seen.push_back(box->getName() + " began"); }
    void editBoxEditingDidEnd(EditBox* box) override { seen.push_back(box->getName() + " ended"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        seen.push_back(box->getName() + " changed " + text);
    }
    void editBoxReturn(EditBox* box) override { seen.push_back(box->getName() + " return"); }
};

// The scene holds the new box, and the returned pointer serves for as long as it does. Taps find
// the box by its place, so boxes in one test need positions that do not overlap.
EditBox* makeBox(TestRig& rig, Events& events, const char* name, const Vec2& at) {
    EditBox* box = EditBox::create(Size(100, 40), Scale9Sprite::create());
    box->setName(name);
    box->setDelegate(&events);
    box->setPosition(at);
    rig.scene()->addChild(box);
    return box;
}
}  // namespace

TEST(EditBox, TypedTextFiresBeganChangedReturnAndEnded) {
    TestRig rig;
    Events events;
    EditBox* box = makeBox(rig, events, "a", Vec2(100, 100));
    box->setText("set by code");  // tells the delegate nothing
    box->setText("");
    // Two characters typed in one go give a single change event, "changed hi".
    rig.typeText(box, "hi");
    EXPECT_TRUE(box->isEditing());
    // The newline does not become part of the text; it sends the return event and then ends the
    // editing.
    rig.typeText(box, "!\n");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "hi!");
    EXPECT_EQ(events.seen,
              (std::vector<std::string>{"a began", "a changed hi", "a changed hi!", "a return", "a ended"}));
}

TEST(EditBox, MaximumLengthCutsInCharactersAndModesDoNotFilter) {
    TestRig rig;
    Events events;
    EditBox* box = makeBox(rig, events, "a", Vec2(100, 100));
    box->setMaxLength(4);
    box->setInputMode(EditBox::InputMode::Numeric);
    // The limit of 4 keeps 1, x and the two accented letters, which take 1 + 1 + 2 + 3 = 7 bytes,
    // so a limit in bytes would cut too early. The literal is in two pieces because the digits 99
    // would otherwise be read as part of the escape \x87.
    rig.typeText(box,
                 "1x\xC4\x91\xE1\xBB\x87"
                 "99");  // "1xđệ99": six characters
    EXPECT_EQ(box->getText(), "1x\xC4\x91\xE1\xBB\x87");
    // Takes away the whole last letter, all three of its bytes.
    rig.typeText(box, "\b");
    EXPECT_EQ(box->getText(), "1x\xC4\x91");
    box->setInputFlag(EditBox::InputFlag::Password);
    // One bullet for each of the three characters left, not for each of the four bytes.
    EXPECT_EQ(box->getDisplayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    // The fourth backspace finds the text already empty and does nothing.
    rig.typeText(box, "\b\b\b\b");  // one change only, not one per key
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(box->isShowingPlaceHolder());
    EXPECT_EQ(events.seen.back(), "a changed ");
    EXPECT_EQ(events.seen.size(), 4u);  // began and three changes
}

TEST(EditBox, OneFocusAndTapsOpenEditing) {
    TestRig rig;
    Events events;
    EditBox* a = makeBox(rig, events, "a", Vec2(100, 100));
    EditBox* b = makeBox(rig, events, "b", Vec2(300, 100));
    rig.tap(Vec2(100, 100));
    EXPECT_EQ(EditBox::focused(), a);
    rig.tap(Vec2(310, 110));
    EXPECT_EQ(EditBox::focused(), b);
    EXPECT_FALSE(a->isEditing());
    rig.tap(Vec2(500, 300));  // outside both: nothing changes
    // Disabling the box does not take away the focus it has: its "ended" comes only with
    // closeAllKeyboards. The two taps that follow hit a hidden and a disabled box and add no
    // event.
    b->setEnabled(false);
    a->setVisible(false);
    rig.tap(Vec2(100, 100));
    rig.tap(Vec2(300, 100));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"a began", "a ended", "b began"}));
    EditBox::closeAllKeyboards();
    EXPECT_EQ(EditBox::focused(), nullptr);
    EXPECT_EQ(events.seen.back(), "b ended");

    // A box leaving the scene loses the focus without a word to its delegate.
    a->openKeyboard();
    a->removeFromParent();
    EXPECT_EQ(EditBox::focused(), nullptr);
    EXPECT_EQ(events.seen.back(), "a began");
}
