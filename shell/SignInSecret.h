// What the shell holds of the password a player signed in with, while the sign-in lasts: only the
// MD5 digest the sign-in sent, in memory, never written or logged. The older top-up screen's PIN
// rule compares a new PIN's digest with it.
#pragma once

#include <string>

namespace sign_in_secret {

void keep(const std::string& passwordDigest);
// Empty after a log-out, and for a social sign-in, which has no password.
const std::string& digest();
void forget();

}  // namespace sign_in_secret
