// The saved passwords, sealed under the device's own key.
#include "shell/SavedPasswords.h"

#include <sodium.h>

#include <cstring>
#include <optional>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "kit/WEncrypt.h"

namespace {

using Key = std::string;  // crypto_secretbox_KEYBYTES raw bytes

std::string keyPath() {
    return engine::Files::instance().writableFolder() + SavedPasswords::kKeyFile;
}

// The device's key: read from its file, or made and written there the first time. A file of the
// wrong size is replaced, which leaves the values sealed under it unreadable (they read empty).
std::optional<Key> deviceKey(bool create) {
    // sodium_init() returns 1 when the library is already started, so only a negative result is a
    // failure and repeated calls are fine.
    if (sodium_init() < 0) {
        engine::Log::print("[login] the cryptography library could not start\n");
        return std::nullopt;
    }
    const std::string path = keyPath();
    if (auto bytes = engine::Files::readFile(path)) {
        if (bytes->size() == crypto_secretbox_KEYBYTES)
            return *bytes;
        engine::Log::print("[login] the saved-password key file has the wrong size; a new key is made\n");
    }
    // Opening passes false: a newly made key could not open a value sealed earlier, so only
    // sealing creates the file.
    if (!create)
        return std::nullopt;
    Key key(crypto_secretbox_KEYBYTES, '\0');
    randombytes_buf(key.data(), key.size());
    // The key is handed out only once it is on disk; a password sealed under an unwritten key
    // could not be opened again.
    if (!engine::Files::writeAll(path, key, 0600)) {
        engine::Log::print("[login] the saved-password key file could not be written\n");
        return std::nullopt;
    }
    return key;
}

}  // namespace

// compare() clamps the length to the text, so an empty or shorter value such as "sb1" gives false.
bool SavedPasswords::isSealed(const std::string& stored) {
    return stored.compare(0, std::strlen(kSealedPrefix), kSealedPrefix) == 0;
}

bool SavedPasswords::seal(const std::string& password, std::string& sealed) {
    const std::optional<Key> key = deviceKey(true);
    if (!key)
        return false;
    // Layout: nonce (24 bytes), authentication tag (16), then the ciphertext, as long as the
    // password. An 8-byte password takes 48 bytes.
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(box.data());
    // Each sealing draws a new nonce, which must not repeat under one key. It is stored in front
    // because opening needs the same one.
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(password.data()), password.size(), bytes,
                          reinterpret_cast<const unsigned char*>(key->data()));
    sealed = kSealedPrefix + WEncrypt::Base64::base64_encode(box);
    sodium_memzero(box.data(), box.size());
    return true;
}

// `password` is assigned only on success; each failing path leaves it as the caller passed it.
bool SavedPasswords::open(const std::string& sealed, std::string& password) {
    if (!isSealed(sealed))
        return false;
    const std::string box = WEncrypt::Base64::base64_decode(sealed.substr(std::strlen(kSealedPrefix)));
    // Keeps the unsigned subtraction below from wrapping around. Exactly 40 bytes pass and stand
    // for an empty password.
    if (box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return false;
    const std::optional<Key> key = deviceKey(false);
    if (!key)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(box.data());
    std::string plain(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    // The tag is checked along with the decryption, so another key or an altered byte gives a
    // non-zero result instead of a garbled password.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   bytes + crypto_secretbox_NONCEBYTES,
                                   box.size() - crypto_secretbox_NONCEBYTES, bytes,
                                   reinterpret_cast<const unsigned char*>(key->data())) != 0)
        return false;
    password = std::move(plain);
    return true;
}

std::string SavedPasswords::read(const std::string& key) {
    const std::string stored = engine::Settings::instance().getString(key);
    if (stored.empty())
        return std::string();
    if (isSealed(stored)) {
        std::string password;
        if (open(stored, password))
            return password;
        engine::Log::print("[login] the saved password under %s cannot be read back on this device\n",
                           key.c_str());
        return std::string();
    }
    // The older form: Base64 of the password. Sealed from now on.
    const std::string password = WEncrypt::Base64::base64_decode(stored);
    // Replaces the older value under the same key, so the next read takes the sealed branch.
    write(key, password);
    return password;
}

void SavedPasswords::write(const std::string& key, const std::string& password) {
    std::string sealed;
    // An empty password skips seal(), so no key file is made for it. `sealed` stays empty then and
    // also when sealing fails, so the line below overwrites any earlier password with an empty
    // text.
    if (!password.empty() && !seal(password, sealed))
        engine::Log::print("[login] the password under %s is not saved: it cannot be sealed\n", key.c_str());
    engine::Settings::instance().setString(key, sealed);
}
