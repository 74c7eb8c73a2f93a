// The saved passwords of the login screen and the saved-accounts box ("LOGIN_PASS",
// "TAG_PASS_%d"): kept in the stored settings sealed with libsodium's secret box under a random
// key that lives in a 0600 file of the writable folder, so the settings file alone gives no
// password away. A stored value of the older form (Base64 of the password) is still read, and
// written back sealed at once.
#pragma once

#include <string>

class SavedPasswords {
public:
    // The key file's name in the writable folder.
    static constexpr const char* kKeyFile = "saved-passwords.key";
    // What a sealed value begins with; Base64 never holds ":".
    static constexpr const char* kSealedPrefix = "sb1:";

    // The password under `key`; empty when none is stored or the sealed value cannot be opened
    // (another device's key, a lost key file).
    static std::string read(const std::string& key);
    // Stores the password sealed; an empty password is stored as an empty text. When no key can
    // be made the password is not stored at all (never in clear).
    static void write(const std::string& key, const std::string& password);

    // The sealed form of a password and its opening (false when it is not sealed with this key).
    static bool seal(const std::string& password, std::string& sealed);
    static bool open(const std::string& sealed, std::string& password);
    static bool isSealed(const std::string& stored);
};
