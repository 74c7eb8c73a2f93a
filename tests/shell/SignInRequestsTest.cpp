// The sign-in road's requests: their parameters in the order the server reads them, the
// signature over the account name, and the refusal without a signing key.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/SignInRequests.h"
#include "state/Config.h"
#include "tools/testserver/BerReader.h"

namespace {

using Tags = std::vector<int64_t>;

// The parameters as they travel, decoded by the test hall's own reader.
testserver::Packet travelled(const mp::protocol::MpMessage& message) {
    // The length goes in as the room in the buffer and afterwards serves as the size of the
    // encoded bytes, so the decoder below never sees the unused rest of the 4096.
    char buffer[4096];
    int length = sizeof(buffer);
    EXPECT_TRUE(message.getRawData(buffer, length));
    testserver::Packet packet(-1);
    // The checks here are EXPECT and not ASSERT because a fatal check can stand only in a function
    // that returns void, and this one returns the packet.
    size_t used = 0;
    EXPECT_EQ(testserver::readBer(std::string_view(buffer, static_cast<size_t>(length)), packet, used),
              testserver::ReadStatus::Complete);
    return packet;
}
// Keeps order and repeats, so a tag sent twice, as 121 is in the sign-in, shows up twice at its
// own places.
Tags tagsOf(const testserver::Packet& packet) {
    Tags tags;
    for (const auto& param : packet.params())
        tags.push_back(param.tag);
    return tags;
}
// Gives back all values under the tag; comparing the result with a list of one therefore also
// proves that the tag was sent exactly once.
std::vector<std::string> valuesOf(const testserver::Packet& packet, int64_t tag) {
    std::vector<std::string> values;
    for (const auto& param : packet.params()) {
        if (param.tag == tag)
            values.push_back(param.value);
    }
    return values;
}

struct SignInRequestsTest : ::testing::Test {
    void SetUp() override {
        // The capitals matter: the signature test expects the key in small letters, which a key
        // already in small letters could not show.
        configuration::Config::setDeploymentValue("signing_key", "Test-Key");
        platform::ScriptedHost::install().answer("getTP", "7");
    }
    engine::TestRig rig;
};

TEST_F(SignInRequestsTest, EachRequestCarriesItsParametersInOrder) {
    struct Case {
        const char* what;
        std::unique_ptr<mp::protocol::MpMessage> message;
        unsigned int type;
        Tags tags;
        std::string account;
    };
    // A plain array, because the messages are held by unique_ptr and could not be copied out of a
    // vector's initializer list.
    Case cases[] = {
        {"sign-in",
         SignInRequests::login("lan_pham", "pass_word1"),
         0,
         {4, 5, 6, 7, 8, 9, 10, 11, 75, 106, 122, 123, 124, 125, 126, 121, 107, 121},
         "lan_pham"},
        {"registration",
         SignInRequests::registration({"new_player", "pass_1", "pass_1", ""}),
         4,
         {4, 17, 5, 6, 7, 11, 9, 10, 15, 122, 123, 124, 125, 126, 121},
         "new_player"},
        {"Facebook",
         SignInRequests::social(2, "token", "100200", "Lan", "lan@mail.vn"),
         2,
         {24, 4, 15, 17, 6, 7, 8, 9, 10, 11, 75, 106, 107, 122, 123, 124, 125, 126, 121},
         "100200"},
        {"Google",
         SignInRequests::social(537, "token", "g-7", "Lan", "lan@mail.vn"),
         537,
         {24, 4, 15, 17, 6, 7, 8, 9, 10, 11, 75, 106, 107, 122, 123, 124, 125, 126, 121},
         "g-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testserver::Packet packet = travelled(*c.message);
        EXPECT_EQ(packet.type(), c.type);
        EXPECT_EQ(tagsOf(packet), c.tags);
        // The signed account is the name typed for a sign-in or registration but the platform's
        // own id for a social one: "100200" or "g-7", not the display name "Lan".
        EXPECT_EQ(valuesOf(packet, 10), std::vector<std::string>{SignInRequests::signature(c.account)});
        EXPECT_EQ(valuesOf(packet, 9), std::vector<std::string>{"a"});
    }
    const testserver::Packet login = travelled(*cases[0].message);
    // The digest, never the password; the security string first and the partner last under 121.
    EXPECT_EQ(valuesOf(login, 5), std::vector<std::string>{WEncrypt::Md5::md5("pass_word1")});
    // The sign-in carries tag 121 twice, before 107 and again at the very end, so the two are told
    // apart by their position alone.
    const auto marks = valuesOf(login, 121);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1], "quillmar");
    EXPECT_EQ(marks[0].size(), 32u);
    EXPECT_EQ(valuesOf(login, 7), std::vector<std::string>{"tablora"});
    EXPECT_EQ(valuesOf(login, 8), std::vector<std::string>{"6.1"});
    // Searches inside the values of all parameters, so the plain password would be found even as
    // part of a longer string.
    for (const auto& param : login.params())
        EXPECT_EQ(param.value.find("pass_word1"), std::string::npos) << param.tag;
}

TEST_F(SignInRequestsTest, TheSignatureIgnoresTheCaseOfAsciiLettersOnly) {
    // The digest is taken over name and key joined without a separator, both in small letters:
    // "Lan_Pham" and "Test-Key" become "lan_phamtest-key".
    EXPECT_EQ(SignInRequests::signature("Lan_Pham"), WEncrypt::Md5::md5("lan_phamtest-key"));
    EXPECT_EQ(SignInRequests::signature("LAN_PHAM"), SignInRequests::signature("lan_pham"));
    // C3 80 and C3 A0 are the UTF-8 bytes of the capital and small a with grave accent. They pass
    // through unchanged, so the two names sign differently. The escape ends at the n, which is no
    // hex digit.
    EXPECT_EQ(SignInRequests::signature("\xC3\x80nh"), WEncrypt::Md5::md5("\xC3\x80nhtest-key"));
    EXPECT_NE(SignInRequests::signature("\xC3\x80nh"), SignInRequests::signature("\xC3\xA0nh"));
}

TEST_F(SignInRequestsTest, WithoutASigningKeyNothingIsSignedAndThePlayerLearnsWhichSettingToGive) {
    EXPECT_TRUE(SignInRequests::checkSigningKey());
    configuration::Config::resetDeployment();
    // The texts are loaded and the overlay is put into the scene before the check runs, since the
    // refusal is read from its dialog box.
    WXmlReader::getInstance()->preload("strings.xml");
    TopLayer* top = TopLayer::getInstance();
    rig.scene()->addChild(top);
    EXPECT_FALSE(SignInRequests::checkSigningKey());
    const std::string shown = top->getBoxDialog()->getMessageLabel()->getString();
    EXPECT_NE(shown.find("signing_key_file"), std::string::npos);
    EXPECT_NE(shown.find("TABLORA_SIGNING_KEY_FILE"), std::string::npos);
    EXPECT_NE(rig.logText().find("no signing key"), std::string::npos);
}

}  // namespace
