// The fixture of the kit's widget tests: a rig whose search path starts with a folder of small
// pictures (a manifest of the names below) and then the shipped resources (fonts, strings).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "engine/support/Pictures.h"
#include "engine/support/TempFolder.h"

namespace kittest {

// Buttons of 100 x 60, a slider of 200 x 20 with a 20 x 20 thumb, three animation frames.
constexpr const char* kManifest =
    "btn.png 100 60\nbtn_pressed.png 100 60\npanel.png 30 30\ntrack.png 200 20\nfill.png 200 20\n"
    "thumb.png 20 20\nflat_track.png 0 20\nframe_1.png 10 10\nframe_2.png 10 10\nframe_3.png 10 10\n"
    "digits.png 120 20\nrow.png 200 40\n";

class KitTest : public ::testing::Test {
protected:
    KitTest() {
        testsupport::writeText(m_folder.path() + "pictures.manifest", kManifest);
        engine::Files::instance().setSearchPaths({m_folder.path(), engine::TestRig::defaultResources()});
    }

    const std::string& folder() const { return m_folder.path(); }
    engine::Scene* scene() { return m_rig.scene(); }

    // Declared before the rig, so it outlives the rig's teardown.
    testsupport::TempFolder m_folder;
    engine::TestRig m_rig;
};

}  // namespace kittest
