// The platform bridge: calls through WHelperAndroid, native callbacks through the engine's host.
#include "kit/WHelper.h"

#include <cctype>
#include <utility>

#include "engine/Log.h"
#include "engine/PlatformHost.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WHelperAndroid.h"
#include "kit/WSupport.h"
#include "mplib/connection/MpRequest.h"
#include "mplib/views/EconomyRequests.h"
#include "state/Config.h"
#include "state/UserInfo.h"

using engine::PlatformArgs;
using engine::platformBool;
using engine::platformInt;
using engine::platformText;

namespace {
// The stored fallbacks of the device data, by index.
const char* const kDeviceDefaults[WHelper::kDeviceDataCount] = {
    "TEST_DEVICE_ID", "1", "vn", "", "", "1", "", "", "", "", "", "", ""};
// saveDeviceData stores indexes below this one: the inviter (12) is only read from the platform.
constexpr int kSavedDeviceData = 12;

// Guards the pointer below, not the object's fields. It is needed because getInstance is called
// both on the main thread and, by the saveDeviceData callback, on the platform's thread.
std::mutex g_instanceMutex;
WHelper* g_instance = nullptr;

// Runs work on the main thread at the next frame.
void toMainThread(std::function<void()> work) {
    // The work runs after the caller has returned, so its captures must own what they use. That is
    // why the callbacks below capture copies of the texts and not the args reference.
    engine::Stage::instance().post(std::move(work));
}
}  // namespace

// Creates the bridge on first use and again on the first call after a reset. The reset hook
// deletes the object, so fetch the pointer anew instead of keeping it across a reset.
WHelper* WHelper::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        // The result is dropped: the call is made so that the lower bridge is there before this
        // one is built and its callbacks are registered.
        WHelperAndroid::getInstance();
        g_instance = new WHelper();
        // Runs with the instance lock held, and std::mutex is not recursive, so registering must
        // not call getInstance directly. The handlers call it only when they are run later.
        registerNativeCallbacks();
        // The hook takes the same lock, so it must never be run from inside getInstance. Clearing
        // the pointer after the delete is what lets the next call build a new object.
        engine::ResetRegistry::add("WHelper", [] {
            std::lock_guard<std::mutex> guard(g_instanceMutex);
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return g_instance;
}

// Fills every slot, so deviceValue has something to fall back on before the platform has saved
// anything: the country slot 2, for instance, starts as "vn".
WHelper::WHelper() {
    for (int i = 0; i < kDeviceDataCount; ++i)
        m_device[i] = kDeviceDefaults[i];
}

void WHelper::registerNativeCallbacks() {
    using engine::PlatformHost;
    // Each handler copies its texts on the platform thread; the work itself runs on the main
    // thread, where it finds the bridge (and its receivers) as they are then.
    PlatformHost::setNativeCallback("callbackAvatar", [](const PlatformArgs& args) {
        toMainThread([ok = platformBool(args, 0), id = platformText(args, 1), path = platformText(args, 2)] {
            // The receiver is copied before the call, so it may replace or clear
            // funcAvatarComplete while it runs. With no receiver set the report is dropped, not
            // kept for later. The image, invite and invited callbacks work the same way.
            if (DownloadReport report = getInstance()->funcAvatarComplete)
                report(ok, id, path);
        });
    });
    PlatformHost::setNativeCallback("callbackImageUrlDownload", [](const PlatformArgs& args) {
        toMainThread([ok = platformBool(args, 0), key = platformText(args, 1), path = platformText(args, 2)] {
            if (DownloadReport report = getInstance()->funcImageUrlDownload)
                report(ok, key, path);
        });
    });
    PlatformHost::setNativeCallback("callbackInviteFacebook", [](const PlatformArgs& args) {
        toMainThread([ok = platformBool(args, 0), a = platformText(args, 1), b = platformText(args, 2),
                      c = platformText(args, 3)] {
            if (FriendReport report = getInstance()->funcInviteFacebook)
                report(ok, a, b, c);
        });
    });
    PlatformHost::setNativeCallback("callbackInvited", [](const PlatformArgs& args) {
        toMainThread(
            [ok = platformBool(args, 0), id = platformText(args, 1), invited = platformBool(args, 2)] {
                if (InvitedReport report = getInstance()->funcInvited)
                    report(ok, id, invited);
            });
    });
    // The platform sends id, token, name, mail in this order for both sign-ins. All four are
    // texts, so a swapped index would compile and go unnoticed.
    PlatformHost::setNativeCallback("callbackFacebook", [](const PlatformArgs& args) {
        toMainThread([id = platformText(args, 0), token = platformText(args, 1), name = platformText(args, 2),
                      mail = platformText(args, 3)] {
            getInstance()->responeDataToLoginFacebook(id, token, name, mail);
        });
    });
    PlatformHost::setNativeCallback("callbackGoogle", [](const PlatformArgs& args) {
        toMainThread([id = platformText(args, 0), token = platformText(args, 1), name = platformText(args, 2),
                      mail = platformText(args, 3)] {
            getInstance()->responeDataToLoginGoogle(id, token, name, mail);
        });
    });
    // A finished purchase goes straight from here to the receipt request, with no receiver in
    // between. The user text may be empty; the request then uses the current user's name.
    PlatformHost::setNativeCallback("onPurchaseComplete", [](const PlatformArgs& args) {
        toMainThread([product = platformText(args, 0), transaction = platformText(args, 1),
                      user = platformText(args, 2)] {
            getInstance()->sendRequestInappForAndroid(product, transaction, user);
        });
    });
    PlatformHost::setNativeCallback("saveDeviceData", [](const PlatformArgs& args) {
        // Unlike the other callbacks this one stores at once on the calling thread, so the value
        // is readable without waiting for a frame. m_deviceLock makes that possible. An index of
        // -1 falls outside the accepted range and is ignored.
        getInstance()->saveDeviceData(platformInt(args, 0, -1), platformText(args, 1));
    });
}

// --- Sign-in answer ---

const std::string& WHelper::getUserId() {
    return m_userId;
}
const std::string& WHelper::getUserToken() {
    return m_userToken;
}
const std::string& WHelper::getFullname() {
    return m_fullName;
}
const std::string& WHelper::getEmail() {
    return m_email;
}

// Both sign-ins share these four fields, so the latest answer replaces the earlier one whichever
// service it came from.
void WHelper::storeSocialAnswer(std::string userId, std::string token, std::string fullName,
                                std::string email) {
    m_userId = std::move(userId);
    m_userToken = std::move(token);
    m_fullName = std::move(fullName);
    m_email = std::move(email);
}

// Stores the answer before calling anyone, so a handler may already use getUserId and the other
// getters. Handlers here receive the token first and the user id second.
void WHelper::responeDataToLoginFacebook(std::string userId, std::string token, std::string fullName,
                                         std::string email) {
    storeSocialAnswer(userId, token, fullName, email);
    // Copies: a handler may replace itself (the screen switcher does) while it runs.
    if (SocialHandler handler = m_funcFacebook)
        handler(token, userId, fullName, email);
    // Read only after the first handler has returned, so a funcLoginSocial set or cleared by that
    // handler already counts for this answer.
    if (SocialHandler social = funcLoginSocial)
        social(token, userId, fullName, email);
}

// The Google handler receives the user id first and the token second, the reverse of the Facebook
// one, while funcLoginSocial gets the token first from both. Both are strings, so the compiler
// will not catch a mix-up.
void WHelper::responeDataToLoginGoogle(std::string userId, std::string token, std::string fullName,
                                       std::string email) {
    storeSocialAnswer(userId, token, fullName, email);
    if (SocialHandler handler = m_funcGoogle)
        handler(userId, token, fullName, email);
    if (SocialHandler social = funcLoginSocial)
        social(token, userId, fullName, email);
}

// --- Calls into the platform ---

void WHelper::callVoid(const char* method) {
    WHelperAndroid::getInstance()->callFunctionToJava(kClassPath, method);
}

bool WHelper::callText(const char* method, std::string text) {
    return WHelperAndroid::getInstance()->callFunctionToJava(kClassPath, method, std::move(text));
}

// Always passes three texts; callers with only two give an empty third one so that the same
// platform signature fits.
bool WHelper::callTexts(const char* method, std::string first, std::string second, std::string third) {
    return WHelperAndroid::getInstance()->callFunctionToJava(kClassPath, method, std::move(first),
                                                             std::move(second), std::move(third));
}

// The gate for every method here that hands an address to the platform; a new one should go
// through it too. False means either that the address was refused or that the call itself reported
// false.
bool WHelper::callWithAddress(const char* method, const std::string& url) {
    if (!isWebAddress(url)) {
        // The address itself is not logged: it came from outside and may hold anything.
        engine::Log::print("WHelper::%s: refused an address that is not a plain http or https address\n",
                           method);
        return false;
    }
    return callText(method, url);
}

void WHelper::loginFacebook() {
    callVoid("loginFacebook");
}
void WHelper::loginGoogle() {
    callVoid("loginGoogle");
}
void WHelper::inviteFriend() {
    callVoid("inviteFriend");
}
void WHelper::open3G() {
    callVoid("open3G");
}
void WHelper::closeKeyboard() {
    callVoid("closeKeyboard");
}

// The id and token are shared by both sign-ins, so this also forgets those of a Google user. The
// full name and email stay until the next answer arrives.
void WHelper::clearFacebook() {
    m_userId.clear();
    m_userToken.clear();
    callVoid("clearFacebook");
}

void WHelper::clearGoogle() {
    m_userId.clear();
    m_userToken.clear();
    callVoid("clearGoogle");
}

void WHelper::openFanpage(const std::string& url) {
    callWithAddress("openFanpage", url);
}
void WHelper::openFanpageForApp(const std::string& url) {
    callWithAddress("openFanpageForApp", url);
}
bool WHelper::shareFacebook(const std::string& link) {
    return callWithAddress("shareFacebook", link);
}

void WHelper::showWebviewNotification(std::string url) {
    // An empty argument means the configured notice page. A page from the configuration still
    // passes the address check below, like one given by the caller.
    if (url.empty())
        url = configuration::Config::getNoticePage();
    // Tested apart from the address check so that the log tells a missing setting from a refused
    // address.
    if (url.empty()) {
        engine::Log::print("WHelper::showWebviewNotification: no notice page is configured\n");
        return;
    }
    callWithAddress("showWebviewNotification", url);
}

bool WHelper::callToHotline(const std::string& number) {
    if (!isPhoneNumber(number)) {
        engine::Log::print("WHelper::callToHotline: refused a text that is not a phone number\n");
        return false;
    }
    // True only when the platform answers exactly "copied"; any other answer, an empty one
    // included, gives false.
    return WHelperAndroid::getInstance()->callFunctionToJavaAnswered(kClassPath, "callToHotline", number) ==
           "copied";
}

void WHelper::preloadAvatarFacebook(std::string socialId, std::string extra) {
    callTexts("preloadAvatarFacebook", std::move(socialId), std::move(extra), "");
}
void WHelper::preloadImageUrl(std::string key, std::string second) {
    callTexts("preloadImageUrl", std::move(key), std::move(second), "");
}
bool WHelper::showTopUp(std::string first, std::string second) {
    return callTexts("showTopUp", std::move(first), std::move(second), "");
}
// The platform method takes texts only, so the flag travels as "1" or "0".
void WHelper::addListFriend(bool send, std::string id) {
    callTexts("addListFriend", send ? "1" : "0", std::move(id), "");
}

bool WHelper::showInapp(std::string first, std::string second) {
    engine::Log::print("%s\n", second.c_str());
    // The platform's purchase takes the two texts the other way round.
    return callTexts("purchaseItem", std::move(second), std::move(first), "");
}

void WHelper::openRule(int gameId) {
    WHelperAndroid::getInstance()->callFunctionToJava(kClassPath, "openRule", gameId, 0);
}

// The text argument is ignored. The setting is read on each call with true as its default, so
// vibration works until the user turns it off and a change takes effect at once.
void WHelper::vibrator(std::string, int milliseconds) {
    if (!engine::Settings::instance().getBool("KEY_VIBRATE", true))
        return;
    WHelperAndroid::getInstance()->callFunctionToJava(kClassPath, "vibrator", milliseconds, 0);
}

// The platform answers with a number as text: "1" gives true and "0" gives false.
bool WHelper::isNetwork() {
    return WSupport::convertStringToInt(
               WHelperAndroid::getInstance()->getStringToJava(kClassPath, "isNetwork")) != 0;
}

void WHelper::openUrl(const std::string&) {}
void WHelper::openPopup(std::string) {}

bool WHelper::isWebAddress(const std::string& url) {
    return engine::isPlainWebAddress(url);
}

// Accepts digits, "+", spaces and "-" in any order, with at least one digit: "+12 34-56" passes,
// while "+-", "*100#" and an empty text do not.
bool WHelper::isPhoneNumber(const std::string& number) {
    bool digit = false;
    // The unsigned type matters: std::isdigit is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    for (unsigned char c : number) {
        if (std::isdigit(c)) {
            digit = true;
        } else if (c != '+' && c != ' ' && c != '-') {
            return false;
        }
    }
    return digit;
}

// --- Device data ---

std::string WHelper::deviceValue(int index) {
    std::string answer =
        WHelperAndroid::getInstance()->getStringToJava(kClassPath, "getDeviceInfo", std::to_string(index));
    if (!answer.empty())
        return answer;
    // Locked only after the platform has answered, so a saveDeviceData callback arriving during
    // that call is not blocked. The value is returned as a copy because another thread may change
    // the slot once the lock is released.
    std::lock_guard<std::mutex> lock(m_deviceLock);
    return m_device[index];
}

// The single place where slots are written after construction. The index is not checked here: the
// setters pass constants and saveDeviceData tests its own.
void WHelper::storeDeviceValue(int index, const std::string& value) {
    std::lock_guard<std::mutex> lock(m_deviceLock);
    m_device[index] = value;
}

std::string WHelper::getDeviceID() {
    return deviceValue(0);
}
std::string WHelper::getCPID() {
    std::string value = deviceValue(1);
    engine::Log::print("getCPID: %s\n", value.c_str());
    return value;
}
std::string WHelper::getCountry() {
    return deviceValue(2);
}
std::string WHelper::getPackage() {
    std::string value = deviceValue(3);
    engine::Log::print("value: %s\n", value.c_str());
    return value;
}
std::string WHelper::getTelco() {
    return deviceValue(4);
}
std::string WHelper::getChargeID() {
    return deviceValue(5);
}
std::string WHelper::getPhoneNumber() {
    return deviceValue(6);
}
std::string WHelper::getHK() {
    return deviceValue(7);
}
std::string WHelper::getHM() {
    return deviceValue(8);
}
std::string WHelper::getHC() {
    return deviceValue(9);
}
std::string WHelper::getPK() {
    return deviceValue(10);
}
std::string WHelper::getTP() {
    return deviceValue(11);
}
std::string WHelper::getInviter() {
    return deviceValue(12);
}

// Like the setters below, this changes only the stored fallback: the getter returns it just while
// the platform's own answer is empty.
void WHelper::setDeviceID(const std::string& value) {
    storeDeviceValue(0, value);
}
void WHelper::setCPID(const std::string& value) {
    storeDeviceValue(1, value);
}
void WHelper::setCountry(const std::string& value) {
    storeDeviceValue(2, value);
}
void WHelper::setPackage(const std::string& value) {
    storeDeviceValue(3, value);
}
void WHelper::setTelco(const std::string& value) {
    storeDeviceValue(4, value);
}
void WHelper::setChargeID(const std::string& value) {
    storeDeviceValue(5, value);
}
void WHelper::setPhoneNumber(const std::string& value) {
    storeDeviceValue(6, value);
}
void WHelper::setHK(const std::string& value) {
    storeDeviceValue(7, value);
}
void WHelper::setHM(const std::string& value) {
    storeDeviceValue(8, value);
}
void WHelper::setHC(const std::string& value) {
    storeDeviceValue(9, value);
}
void WHelper::setPK(const std::string& value) {
    storeDeviceValue(10, value);
}
void WHelper::setTP(const std::string& value) {
    storeDeviceValue(11, value);
}
// Writes slot 12 directly, the one slot that saveDeviceData does not accept.
void WHelper::setInviter(const std::string& value) {
    storeDeviceValue(12, value);
}

// Takes 0 to 11 and silently drops anything else, since the index comes from the platform and
// would otherwise write outside the array.
void WHelper::saveDeviceData(int index, const std::string& value) {
    if (index < 0 || index >= kSavedDeviceData)
        return;
    storeDeviceValue(index, value);
}

// --- Purchase receipt ---

namespace {
// Lets a receipt without a user name be sent under the name UserInfo holds at that moment.
std::string userNameOr(std::string userName) {
    return userName.empty() ? UserInfo::getInstance()->getUserName() : userName;
}
}  // namespace

void WHelper::sendRequestInappForAndroid(std::string productCode, std::string transactionId,
                                         std::string userName) {
    // The lambda refers to this method's own parameters and moves the user name out, so it must
    // run once and before the method returns.
    mp::sendOneShot<MpSendNotifyPurchaseRequestMessage>([&](auto& m) {
        m.setTransID(transactionId);
        m.setUsername(userNameOr(std::move(userName)));
        m.setIAPCode(productCode);
        // These two getters call the platform while the message is being filled, and use the
        // stored values if it gives no answer.
        m.setPackage(getPackage());
        m.setDeviceID(getDeviceID());
    });
}

// The transaction id comes first and the product code last, unlike the Android method; all are
// strings, so check the order at the call. This message carries the receipt and sets no package or
// device id.
void WHelper::sendRequestInappForIOS(std::string transactionId, std::string receipt, std::string userName,
                                     std::string productCode) {
    mp::sendOneShot<MpSendNotifyPurchaseRequestMessage>([&](auto& m) {
        m.setTransID(transactionId);
        m.setTransReceipt(receipt);
        m.setUsername(userNameOr(std::move(userName)));
        m.setIAPCode(productCode);
    });
}
