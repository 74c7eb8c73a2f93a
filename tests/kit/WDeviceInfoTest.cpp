// The device getters and the security string: its order follows the parity of the seed's
// leading number, and it is always 32 lower-case hexadecimal digits.
#include <gtest/gtest.h>

#include <map>

#include "engine/TestRig.h"
#include "kit/WDeviceInfo.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "platform/ScriptedHost.h"
#include "state/Config.h"

namespace {
// Set by the tests themselves, so the expected digests can be computed here from the same key.
const char kKey[] = "0123456789abcdef0123456789abcdef";

// Upper-case digits fail as well: "AB..." is valid hexadecimal but not the form the security
// string promises.
bool isDigest(const std::string& text) {
    if (text.size() != 32)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}
}  // namespace

TEST(WDeviceInfo, GettersReadTheBridgeByIndex) {
    engine::TestRig rig;
    platform::ScriptedHost::install();
    // Index 4 is the telco. The scripted host gives no answer of its own, so the getter falls back
    // to this stored value; the other getters show their built-in defaults.
    WHelper::getInstance()->saveDeviceData(4, "telco");
    EXPECT_EQ(WDeviceInfo::getDeviceID(), "TEST_DEVICE_ID");
    EXPECT_EQ(WDeviceInfo::getCPID(), "1");
    EXPECT_EQ(WDeviceInfo::getCountryCode(), "vn");
    EXPECT_EQ(WDeviceInfo::getPackageName(), "");
    EXPECT_EQ(WDeviceInfo::getTelco(), "telco");
    EXPECT_EQ(WDeviceInfo::getChargeID(), "1");
}

TEST(WDeviceInfo, SecurityStringOrderFollowsTheParityOfTheSeedsNumber) {
    engine::TestRig rig;
    platform::ScriptedHost::install();
    configuration::Config::setDeploymentValue("signing_key", kKey);
    WHelper* helper = WHelper::getInstance();
    const std::string key = kKey;
    struct Case {
        const char* seed;
        bool odd;
    };
    // The number is read as far as it goes, after blanks and a sign: "123456789x" counts as
    // 123456789 and is odd, " -3" is odd. With no leading number, as in "x7" or "", it counts as 0
    // and takes the even order.
    const Case cases[] = {{"7", true}, {"8", false},  {"123456789x", true}, {"x7", false},
                          {"", false}, {" -3", true}, {"-4", false},        {"+11", true}};
    const struct {
        const char* name;
        const char *hk, *hm, *hc, *pk;
    } platforms[] = {{"all four values", "HK", "HM", "HC", "PK"}, {"no values", "", "", "", ""}};
    for (const auto& p : platforms) {
        helper->setHK(p.hk);
        helper->setHM(p.hm);
        helper->setHC(p.hc);
        helper->setPK(p.pk);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", seed \"" + c.seed + "\"");
            const std::string seed = c.seed;
            // For seed "7" the hashed text is "7HM", the key, then "HC"; for "8" it is the key,
            // then "PKHK8". Each order uses two of the four platform values, which is why all four
            // differ in the first platform row.
            const std::string text = c.odd ? seed + p.hm + key + p.hc : key + p.pk + p.hk + seed;
            const std::string digest = WDeviceInfo::getSecurityString(seed);
            EXPECT_EQ(digest, WEncrypt::Md5::md5(text));
            EXPECT_TRUE(isDigest(digest)) << digest;
        }
    }
    // One digest written out: seed "8", no platform values: MD5 of the key then the seed.
    EXPECT_EQ(WDeviceInfo::getSecurityString("8"), WEncrypt::Md5::md5(key + "8"));
    EXPECT_EQ(WEncrypt::Md5::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The key never appears in the log.
    EXPECT_EQ(rig.logText().find(kKey), std::string::npos);
}

TEST(WDeviceInfo, SecurityStringAsksThePlatformFirst) {
    engine::TestRig rig;
    platform::ScriptedHost& host = platform::ScriptedHost::install();
    configuration::Config::setDeploymentValue("signing_key", kKey);
    host.answer("getDeviceInfo", "P");
    // Every value answers "P": the even order is key + P + P + seed.
    EXPECT_EQ(WDeviceInfo::getSecurityString("2"), WEncrypt::Md5::md5(std::string(kKey) + "PP2"));
    std::map<std::string, int> asked;
    for (const auto& call : host.callsOf("getDeviceInfo"))
        ++asked[engine::platformText(call.args, 0)];
    // Indexes 7 to 10 are HK, HM, HC and PK. All four are asked for once, although the even order
    // puts only PK and HK into the text.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"7", 1}, {"8", 1}, {"9", 1}, {"10", 1}}));
}
