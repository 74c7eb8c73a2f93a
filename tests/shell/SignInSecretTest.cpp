// What the hub keeps of the sign-in password for the older top-up screen's PIN rule: the digest
// a password sign-in sends, never the password; nothing after a log-out or for a social sign-in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/WEncrypt.h"
#include "shell/BaseScene.h"
#include "shell/SignInSecret.h"
#include "shell/support/HubFixture.h"
#include "state/Config.h"

using hub_test::HubFixture;

namespace {

class SignInSecretTest : public HubFixture {
public:
    void SetUp() override {
        HubFixture::SetUp();
        configuration::Config::setDeploymentValue("signing_key", "secret-key");
        sign_in_secret::forget();
    }
};

}  // namespace

TEST_F(SignInSecretTest, APasswordSignInKeepsItsDigestUntilTheNextSignInOrALogOut) {
    const std::string digest = WEncrypt::Md5::md5("pass_1234");
    const struct {
        const char* what;
        std::function<void(BaseScene*)> then;
        std::string kept;
    } kCases[] = {
        {"nothing more", [](BaseScene*) {}, digest},
        {"a log-out", [](BaseScene* hub) { hub->progressLogout(); }, ""},
        {"a social sign-in", [](BaseScene* hub) { hub->progressWithFacebook(); }, ""},
        {"a sign-in refused before it is sent",
         [](BaseScene* hub) { hub->progressLogin("short", "pass_5678"); }, ""},
        {"another password sign-in", [](BaseScene* hub) { hub->progressLogin("demo_player", "pass_5678"); },
         WEncrypt::Md5::md5("pass_5678")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        hub->progressLogin("demo_player", "pass_1234");
        EXPECT_EQ(sign_in_secret::digest(), digest);
        c.then(hub);
        EXPECT_EQ(sign_in_secret::digest(), c.kept);
    }
    EXPECT_EQ(rig.logText().find("pass_1234"), std::string::npos);
}
