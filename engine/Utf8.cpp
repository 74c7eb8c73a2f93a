// UTF-8 helpers.
#include "engine/Utf8.h"

namespace engine {
namespace utf8 {
namespace {
constexpr char32_t kReplacement = 0xFFFD;

// The length of the sequence that starts with `lead`, or 0 when it starts none.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up end here; neither can start a
    // sequence.
    return 0;
}
}  // namespace

std::vector<char32_t> decode(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t n = sequenceLength(lead);
        // A sequence cut off by the end of the text is given up one byte at a time: a final E2 82
        // becomes two replacement characters.
        if (n == 0 || i + n > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: the mask is 0x1F for n = 2, 0x0F for 3 and 0x07
        // for 4. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
        char32_t cp = n == 1 ? lead : (lead & (0xFF >> (n + 1)));
        bool valid = true;
        for (size_t k = 1; k < n; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(kReplacement);
            // Steps over the lead byte only, so the byte that broke the sequence is read afresh:
            // C3 41 gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Picks the shortest form that holds the value, then writes six bits per continuation byte. U+00E9
// becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t cp : codePoints)
        append(out, cp);
    return out;
}

size_t length(const std::string& text) {
    return decode(text).size();
}

// Cuts between code points, never inside a sequence. Invalid bytes come back as encoded U+FFFD,
// three bytes each, so the result can be longer in bytes than the text.
std::string prefix(const std::string& text, size_t count) {
    std::vector<char32_t> cps = decode(text);
    if (cps.size() > count)
        cps.resize(count);
    return encode(cps);
}

}  // namespace utf8
}  // namespace engine
