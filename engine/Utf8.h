// UTF-8 helpers for text that the engine lays out or edits: code points in, code points out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
namespace utf8 {

// The code points of the text; a byte that does not start a valid sequence becomes U+FFFD.
std::vector<char32_t> decode(const std::string& text);
std::string encode(const std::vector<char32_t>& codePoints);
void append(std::string& out, char32_t codePoint);
// The number of code points.
size_t length(const std::string& text);
// The first `count` code points.
std::string prefix(const std::string& text, size_t count);

}  // namespace utf8
}  // namespace engine
