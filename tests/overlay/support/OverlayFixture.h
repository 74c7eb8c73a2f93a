// What the overlay tests share: the rig with the overlay on its scene, a text table in which every
// key reads as its own name (so a test sees which key a text came from), and helpers to read and
// press the message box.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"

namespace overlay_test {

// Loads a text table in which every key of the shipped one reads as its own name, followed by
// " %s" where the shipped text is a format with one text placeholder.
void loadEchoTable(engine::TestRig& rig);
// Makes the key read as an empty text, as if the table lacked it.
void blankKey(engine::TestRig& rig, const std::string& key);

class OverlayFixture : public ::testing::Test {
public:
    void SetUp() override;

    std::string message() const;
    // The labels of the visible buttons, by button number (1 to 3); hidden buttons give "".
    std::vector<std::string> buttons() const;
    // Taps a button of the message box (it must be visible and uncovered).
    void press(int index);
    // A callback that writes its name into the journal.
    std::function<void()> logs(const std::string& name) {
        return [this, name] { journal.push_back(name); };
    }
    bool boxShown() const { return box->isVisible(); }

    // Declared before the rig: callbacks held by the overlay write here until the rig's reset.
    std::vector<std::string> journal;
    engine::TestRig rig;
    TopLayer* top = nullptr;
    BoxDialog* box = nullptr;
};

}  // namespace overlay_test
