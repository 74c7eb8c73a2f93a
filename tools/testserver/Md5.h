// The test server's own MD5 (RFC 1321), so that it checks the client's password digests and
// request signatures with code the client does not share.
#pragma once

#include <string>

namespace testserver {

// The digest of the bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::string& bytes);

}  // namespace testserver
