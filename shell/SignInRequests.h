// The requests of the sign-in road, built on plain messages in the order the server reads them:
// the sign-in (type 0), the registration (4) and the social sign-ins (2 and 537), each signed with
// the configured signing key. The password itself never leaves the device: only its MD5 does.
#pragma once

#include <memory>
#include <string>

#include "mplib/MpMessage.h"
#include "shell/LobbyForms.h"

class SignInRequests {
public:
    using Message = mp::protocol::MpMessage;

    static constexpr unsigned int kLogin = 0;
    static constexpr unsigned int kLoginWithFacebook = 2;
    static constexpr unsigned int kRegister = 4;
    static constexpr unsigned int kLoginWithGoogle = 537;
    // The partner identifier that closes every sign-in request (a second tag 121).
    static constexpr const char* kPartner = "quillmar";
    // The client message that shows a text of our own.
    static constexpr int kOwnTextCode = 72;
    static constexpr const char* kNoSigningKeyKey = "txt_login_no_signing_key";

    // MD5 of the account name and the signing key with the ASCII capitals made small; every
    // other byte is hashed as it is.
    static std::string signature(const std::string& accountName);

    // True when a signing key is configured. Without one every signed request would be refused
    // by the server: nothing is connected or sent, the player reads which setting to give, and
    // the log says so.
    static bool checkSigningKey();

    static std::unique_ptr<Message> login(const std::string& userName, const std::string& password);
    static std::unique_ptr<Message> registration(const StructRegisterInfo& info);
    // Type 2 (Facebook) or 537 (Google).
    static std::unique_ptr<Message> social(unsigned int type, const std::string& token,
                                           const std::string& accountId, const std::string& fullName,
                                           const std::string& email);
};
