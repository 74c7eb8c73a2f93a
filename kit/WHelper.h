// The bridge to the platform application: every call the program makes into it (social sign-in,
// friends and invitations, picture downloads, web pages, the dialler, vibration, the keyboard,
// the network state, device data, in-app purchases) and the native callbacks it answers with.
//
// Calls are made on the main thread. The native callbacks arrive on a platform thread: each
// copies its texts and posts its work to the main thread, where it runs at the next frame in
// order of arrival; only saveDeviceData stores at once, under the device lock that the device
// getters also take (never while the platform is called). Addresses and numbers that the server
// or the settings hand over are checked here before they reach the platform.
#pragma once

#include <array>
#include <functional>
#include <mutex>
#include <string>

class WHelper {
public:
    // A social sign-in answer: four texts, in the order the receiver documents.
    using SocialHandler = std::function<void(std::string, std::string, std::string, std::string)>;
    // The picture managers' reports: ok, and two texts (an id or key, a file path).
    using DownloadReport = std::function<void(bool, std::string, std::string)>;
    using FriendReport = std::function<void(bool, std::string, std::string, std::string)>;
    using InvitedReport = std::function<void(bool, std::string, bool)>;

    // The class of the platform application that holds the static methods.
    static constexpr const char* kClassPath = "org/tablora/client/PlatformCallback";
    // Device-data indexes: 0 device id .. 12 inviter.
    static constexpr int kDeviceDataCount = 13;

    // Made once, in a thread-safe way (the platform may ask first from its own thread); it
    // installs the native callback handlers. Kept to the end of the process (the test rig
    // resets it).
    static WHelper* getInstance();
    virtual ~WHelper() = default;

    // The last social sign-in answer.
    virtual const std::string& getUserId();
    virtual const std::string& getUserToken();
    virtual const std::string& getFullname();
    virtual const std::string& getEmail();

    // The Facebook handler receives (token, user id, full name, e-mail), the Google handler
    // (user id, token, full name, e-mail). Each stays set for later answers.
    void setFuncFacebook(SocialHandler handler) { m_funcFacebook = std::move(handler); }
    const SocialHandler& getFuncFacebook() const { return m_funcFacebook; }
    void setFuncGoogle(SocialHandler handler) { m_funcGoogle = std::move(handler); }
    const SocialHandler& getFuncGoogle() const { return m_funcGoogle; }
    // Run on the main thread after either network's answer, with (token, user id, full name,
    // e-mail) as received (empty texts when the sign-in failed).
    SocialHandler funcLoginSocial;
    // Where the platform's download and invitation reports go on the main thread: the avatar
    // and picture download managers and the social invitation manager set them. A report that
    // finds its receiver unset is dropped.
    DownloadReport funcAvatarComplete;
    DownloadReport funcImageUrlDownload;
    FriendReport funcInviteFacebook;
    InvitedReport funcInvited;

    // --- Calls into the platform ---
    void loginFacebook();
    void loginGoogle();
    void inviteFriend();
    void open3G();
    void closeKeyboard();
    // Empty the stored user id and token first.
    void clearFacebook();
    void clearGoogle();
    // Only plain http or https addresses (no blanks or control characters) are passed on.
    void openFanpage(const std::string& url);
    void openFanpageForApp(const std::string& url);
    // The share, the SMS top-up page and the purchase answer whether the platform took the call
    // (the desktop has none of them).
    bool shareFacebook(const std::string& link);
    // An empty address stands for the notice page of the deployment settings.
    void showWebviewNotification(std::string url);
    // Only digits, "+", blanks and "-" (with at least one digit) are dialled. True when the
    // platform, unable to call (the desktop), put the number on the clipboard instead.
    bool callToHotline(const std::string& number);
    void preloadAvatarFacebook(std::string socialId, std::string extra);
    void preloadImageUrl(std::string key, std::string second);
    bool showTopUp(std::string first, std::string second);
    void addListFriend(bool send, std::string id);
    // Reaches the platform's purchase as (second, first, "").
    bool showInapp(std::string first, std::string second);
    void openRule(int gameId);
    // Only while the stored setting "KEY_VIBRATE" is on (default on); the text is not used.
    void vibrator(std::string unused, int milliseconds);
    bool isNetwork();
    // Do nothing.
    void openUrl(const std::string& url);
    void openPopup(std::string url);

    // --- Device data: the platform's answer when it gives one, else the stored value ---
    std::string getDeviceID();
    std::string getCPID();
    std::string getCountry();
    std::string getPackage();
    std::string getTelco();
    std::string getChargeID();
    std::string getPhoneNumber();
    std::string getHK();
    std::string getHM();
    std::string getHC();
    std::string getPK();
    std::string getTP();
    std::string getInviter();
    void setDeviceID(const std::string& value);
    void setCPID(const std::string& value);
    void setCountry(const std::string& value);
    void setPackage(const std::string& value);
    void setTelco(const std::string& value);
    void setChargeID(const std::string& value);
    void setPhoneNumber(const std::string& value);
    void setHK(const std::string& value);
    void setHM(const std::string& value);
    void setHC(const std::string& value);
    void setPK(const std::string& value);
    void setTP(const std::string& value);
    void setInviter(const std::string& value);
    // What the native callback does, at once: indexes 0 to 11 are stored, any other is ignored.
    void saveDeviceData(int index, const std::string& value);

    // --- Main-thread work of the native callbacks ---
    // The store's receipt (type 144) on a one-shot connection of its own, no reply awaited.
    void sendRequestInappForAndroid(std::string productCode, std::string transactionId, std::string userName);
    void sendRequestInappForIOS(std::string transactionId, std::string receipt, std::string userName,
                                std::string productCode);
    void responeDataToLoginFacebook(std::string userId, std::string token, std::string fullName,
                                    std::string email);
    void responeDataToLoginGoogle(std::string userId, std::string token, std::string fullName,
                                  std::string email);

    // The checks made before a page, a share or a number reaches the platform.
    static bool isWebAddress(const std::string& url);
    static bool isPhoneNumber(const std::string& number);

private:
    WHelper();
    static void registerNativeCallbacks();
    void callVoid(const char* method);
    bool callText(const char* method, std::string text);
    bool callTexts(const char* method, std::string first, std::string second, std::string third);
    // Passes a page or share address on, or logs that it was refused.
    bool callWithAddress(const char* method, const std::string& url);
    std::string deviceValue(int index);
    void storeDeviceValue(int index, const std::string& value);
    void storeSocialAnswer(std::string userId, std::string token, std::string fullName, std::string email);

    SocialHandler m_funcFacebook;
    SocialHandler m_funcGoogle;
    std::string m_userId;
    std::string m_userToken;
    std::string m_fullName;
    std::string m_email;
    std::array<std::string, kDeviceDataCount> m_device;
    std::mutex m_deviceLock;
};
