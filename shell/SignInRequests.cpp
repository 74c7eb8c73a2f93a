// The sign-in road's requests.
#include "shell/SignInRequests.h"

#include "engine/Log.h"
#include "kit/WClock.h"
#include "kit/WDeviceInfo.h"
#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WXmlReader.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"

namespace {

// Builds the messages that sign a player in or register an account, as numbered text fields on a
// plain message. The sign-in and the social sign-ins share both helpers below, while the
// registration writes most of its device fields itself and shares only the marks. Nothing is sent
// here: the finished message passes to the caller, who owns it. Callers must get true from
// checkSigningKey first, because signature would hash the bare account name without complaint.
constexpr const char* kPlatformCode = "a";

// HM, HK, HC, PK and TP in tags 122 to 126, then the security string made from TP.
void addDeviceMarks(mp::protocol::MpMessage& message) {
    WHelper* helper = WHelper::getInstance();
    // Read once, so that tag 126 and the security string in tag 121 come from the same value.
    const std::string tp = helper->getTP();
    message.addString(122, helper->getHM());
    message.addString(123, helper->getHK());
    message.addString(124, helper->getHC());
    message.addString(125, helper->getPK());
    message.addString(126, tp);
    message.addString(121, WDeviceInfo::getSecurityString(tp));
}

// Device id, group, version, platform, the signature over the account name, CPID, country and
// package: the run that the sign-in and the social sign-ins share.
void addDeviceAndVersion(mp::protocol::MpMessage& message, const std::string& accountName) {
    message.addString(6, WDeviceInfo::getDeviceID());
    message.addString(7, configuration::Config::getGroupId());
    message.addString(8, configuration::Config::getGameVersion());
    message.addString(9, kPlatformCode);
    message.addString(10, SignInRequests::signature(accountName));
    message.addString(11, WDeviceInfo::getCPID());
    message.addString(75, WDeviceInfo::getCountryCode());
    message.addString(106, WDeviceInfo::getPackageName());
}

std::string timeZone() {
    return std::to_string(WClock::getTimeZone());
}

}  // namespace

std::string SignInRequests::signature(const std::string& accountName) {
    std::string text = accountName + configuration::Config::getKeyMD5();
    for (char& c : text) {
        // A plain range test keeps the result independent of the locale. The loop covers the key
        // as well as the name, so Anna7 and anna7 sign alike, and the bytes of a non-ASCII UTF-8
        // letter fall outside the range.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return WEncrypt::Md5::md5(text);
}

bool SignInRequests::checkSigningKey() {
    // The key is looked up afresh on each call, so one configured while the program runs counts at
    // the next try.
    if (!configuration::Config::getKeyMD5().empty())
        return true;
    engine::Log::print(
        "[login] no signing key is configured (setting signing_key_file or TABLORA_SIGNING_KEY_FILE); "
        "nothing is sent\n");
    TopLayer::getInstance()->notificationInClient(
        kOwnTextCode, WXmlReader::getInstance()->getNodeTextByTagName(kNoSigningKeyKey), nullptr, nullptr);
    return false;
}

std::unique_ptr<SignInRequests::Message> SignInRequests::login(const std::string& userName,
                                                               const std::string& password) {
    auto message = std::make_unique<Message>(kLogin);
    message->addString(4, userName);
    message->addString(5, WEncrypt::Md5::md5(password));
    addDeviceAndVersion(*message, userName);
    addDeviceMarks(*message);
    message->addString(107, timeZone());
    // addDeviceMarks has already written a tag 121 with the security string; only their order
    // tells the two apart, so this one must stay behind it.
    message->addString(121, kPartner);
    return message;
}

// Tags 8, 75 and 106 are absent here, which is why addDeviceAndVersion is not used. Tag 15 carries
// the inviter, where the social sign-ins put the full name. rePassword is neither compared nor
// sent, so a mismatch has to be caught before this call.
std::unique_ptr<SignInRequests::Message> SignInRequests::registration(const StructRegisterInfo& info) {
    auto message = std::make_unique<Message>(kRegister);
    message->addString(4, info.userName);
    message->addString(17, info.email);
    message->addString(5, WEncrypt::Md5::md5(info.password));
    message->addString(6, WDeviceInfo::getDeviceID());
    message->addString(7, configuration::Config::getGroupId());
    message->addString(11, WDeviceInfo::getCPID());
    message->addString(9, kPlatformCode);
    message->addString(10, signature(info.userName));
    message->addString(15, WHelper::getInstance()->getInviter());
    addDeviceMarks(*message);
    return message;
}

// The type goes into the message unchecked. There is no password field, and the account id takes
// the user name's place both in tag 4 and under the signature.
std::unique_ptr<SignInRequests::Message> SignInRequests::social(unsigned int type, const std::string& token,
                                                                const std::string& accountId,
                                                                const std::string& fullName,
                                                                const std::string& email) {
    auto message = std::make_unique<Message>(type);
    message->addString(24, token);
    message->addString(4, accountId);
    message->addString(15, fullName);
    message->addString(17, email);
    addDeviceAndVersion(*message, accountId);
    message->addString(107, timeZone());
    addDeviceMarks(*message);
    return message;
}
