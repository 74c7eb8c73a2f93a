// The sign-in tests' fixtures: the hub on its login screen towards the scripted loopback server
// or towards the game hall program, with the login screen's steps on either road.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "shell/BaseScene.h"
#include "shell/LoginScene.h"
#include "shell/support/HubRoad.h"

namespace sign_in_steps {

constexpr const char* kKey = "sign-in-road-key";

// The tags of the parameters a hall log line lists, in order: every " <digits>=" in the line.
std::vector<int> loggedTags(const std::string& line);

// The login screen's steps, on either road.
template <class Road>
class LoginSteps : public Road {
public:
    using Road::Road;

    LoginScene* login() const { return dynamic_cast<LoginScene*>(this->hub->getCurrentScene()); }
    void signInByHand(const std::string& user, const std::string& password) {
        this->rig.typeText(login()->getUserNameField(), user);
        this->rig.typeText(login()->getPasswordField(), password);
        engine::EditBox::closeAllKeyboards();
        ASSERT_TRUE(this->rig.tap(this->rig.findByTextKey("txt_login_login")));
    }
    // How many log lines read exactly `line` (the hub's stand-in handlers write their names).
    int count(const std::string& line) const {
        const std::vector<std::string> lines = this->rig.logLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// The rig, the hub on the login screen, and the connection towards the scripted server.
class SignInRoad : public LoginSteps<hub_road::HubRoad> {
public:
    SignInRoad() : LoginSteps(kKey) {}
};

// The same road against the game hall program.
class SignInHall : public LoginSteps<hub_road::HallRoad> {
public:
    SignInHall() : LoginSteps(kKey, {"--hotline", "1900 5678"}) {}
};

}  // namespace sign_in_steps
