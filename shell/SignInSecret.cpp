// The sign-in password's digest, kept in memory for the running sign-in.
#include "shell/SignInSecret.h"

namespace sign_in_secret {

namespace {
std::string& held() {
    static std::string digest;
    return digest;
}
}  // namespace

void keep(const std::string& passwordDigest) {
    held() = passwordDigest;
}

const std::string& digest() {
    return held();
}

void forget() {
    held().clear();
}

}  // namespace sign_in_secret
