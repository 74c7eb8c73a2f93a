// What the login screen's tests share: the rig with the overlay on its scene, a scripted
// platform that reports a network, and a journal of the calls the screen's callbacks receive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/TestRig.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"

namespace login_test {

class LoginFixture : public ::testing::Test {
public:
    void SetUp() override;

    // The text of the key in the shipped table.
    static std::string text(const std::string& key);
    // The message box's text, empty while it is closed.
    std::string message() const;
    // Taps the message box's button (1 to 3).
    void press(int index);
    // Stores the saved account `slot` as the older versions did (the password as Base64).
    static void saveAccount(int slot, const std::string& name, const std::string& password, int kind);

    // Declared before the rig: callbacks held by singletons write here until the rig's reset.
    std::vector<std::string> journal;
    engine::TestRig rig;
    platform::ScriptedHost* host = nullptr;
    TopLayer* top = nullptr;
};

}  // namespace login_test
