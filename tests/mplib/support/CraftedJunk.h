// Junk made to cost a naive skip quadratic time: a message start of indefinite length whose
// parameters each hide, in their value, another such start, so every start walks all that follows
// before the final byte makes it no message.
#pragma once

#include <cstddef>
#include <string>

namespace testing_bytes {

inline std::string craftedJunk(size_t size) {
    // A header and a parameter list, both of indefinite length, with type 0.
    const std::string start("\x30\x80\x02\x01\x00\x30\x80", 7);
    // A parameter whose 7-byte value is such a start: the list it opens goes on with the next one.
    const std::string param = std::string("\x30\x0C\x02\x01\x00\x04\x07", 7) + start;
    std::string junk = start;
    while (junk.size() + param.size() + 2 <= size)
        junk += param;
    // No parameter has this tag: every start's walk ends here as no message.
    junk += std::string("\x05\x00", 2);
    return junk;
}

}  // namespace testing_bytes
