// Writes picture files and manifests for engine tests: a PNG header is all a picture needs.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace testsupport {

// A file that starts like a PNG of the given size (signature and IHDR chunk, no pixels).
inline void writePngHeader(const std::string& path, uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace testsupport
