// The text, geometry and picture helpers; no state of their own.
#include "kit/WSupport.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "kit/TextFormat.h"

// Turns numbers into display text and back, edits strings, does plane geometry in degrees, and
// checks that pictures load before they are shown. The functions keep no data between calls; the
// picture checks do change the engine's shared frame and texture caches. Several forms are thin
// wrappers, so a rule such as digit grouping or angle direction sits in one place.
// createAnimateFrom builds on checkTextureCache, which puts a picture into the frame cache before
// its name is added to the animation.
std::string WSupport::convertIntToString(unsigned int n) {
    // Values from 2147483648 up come out negative: 4294967295 gives "-1".
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(n)));
}

int WSupport::convertStringToInt(std::string text) {
    errno = 0;
    // strtoll saturates at the long long limits, so even an overlong number still lands in the
    // clamps below: "3000000000" gives 2147483647.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::string WSupport::convertMoneyAndAddDot(unsigned int amount) {
    return convertMoneyAndAddDot64(amount);
}

std::string WSupport::convertMoneyAndAddDot64(uint64_t amount) {
    const std::string digits = std::to_string(amount);
    // Length of the leading group, 1 to 3, so that the rest splits evenly into threes: 7 digits
    // give 6 % 3 + 1 = 1, 6 digits give 3. Zero still has one digit, so the subtraction cannot
    // wrap.
    const size_t first = (digits.size() - 1) % 3 + 1;
    std::string out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); i += 3)
        out += "." + digits.substr(i, 3);
    return out;
}

std::string WSupport::convertMoneyAndAddText(unsigned int amount) {
    static const char* const kUnits[] = {"", "K", "M", "B"};
    unsigned int units = 0;
    unsigned int remainder = 0;
    // Four digits may stand before the unit, hence 9999 and not 999. The remainder of the last
    // division alone supplies the decimals: 4294967295 becomes 4294967, then 4294 with remainder
    // 967, giving "4294.96M".
    while (amount > 9999) {
        remainder = amount % 1000;
        amount /= 1000;
        ++units;
    }
    std::string text = std::to_string(amount);
    // A remainder below 10 would show as ".00", so it is left out: 10009 gives "10K".
    if (remainder > 9) {
        const unsigned int decimals = remainder / 10;  // cut, never rounded
        // The padding zero keeps the decimal place: 10050 leaves remainder 50, decimals 5, and so
        // "10.05K" instead of "10.5K".
        text += (decimals < 10 ? ".0" : ".") + std::to_string(decimals);
    }
    return text + kUnits[units];
}

std::string WSupport::convertIntToTime(int seconds) {
    if (seconds <= 0)
        return "00:00";
    auto twoDigits = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // Minutes run on past the hour: 3725 seconds give "62:05".
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

void WSupport::replaceString(std::string& text, const std::string& from, const std::string& to, int count) {
    // An empty pattern matches at any position, so the replace-all loop would keep inserting
    // without end.
    if (from.empty())
        return;
    if (count == -1) {
        // The search resumes behind the inserted text; otherwise replacing "a" with "aa" would
        // never finish.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        return;
    }
    // Starting again from the front lets a replacement match once more: "a" to "aa" with count 3
    // turns "a" into "aaaa". A count of 0, or a negative one other than -1, changes nothing.
    for (int round = 0; round < count; ++round) {
        const size_t at = text.find(from);
        if (at == std::string::npos)
            return;
        text.replace(at, from.size(), to);
    }
}

std::string WSupport::addSpaceInStdString(std::string text, int n) {
    if (n <= 0)
        return text;
    std::string out;
    out.reserve(text.size() + text.size() / static_cast<size_t>(n) + 1);
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx.
    auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    int run = 0;
    bool due = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        out += c;
        if (c == ' ') {
            run = 0;
            due = false;
            continue;
        }
        // Once a blank is due the run stops counting, so the bytes that finish a character do not
        // go into the next run.
        if (!due && ++run >= n)
            due = true;
        // A space never parts a character: when the run ends inside one it waits for its end.
        if (due && (i + 1 == text.size() || !continues(text[i + 1]))) {
            out += ' ';
            run = 0;
            due = false;
        }
    }
    return out;
}

bool WSupport::isSpecialCharacterInString(std::string text, bool allowDigits, std::string allowed) {
    for (char raw : text) {
        if (raw == '\0')
            break;
        // Only ASCII capitals are folded. Bytes of a multi-byte character stay as they are and
        // pass only if allowed holds them.
        const char c = (raw >= 'A' && raw <= 'Z') ? static_cast<char>(raw - 'A' + 'a') : raw;
        if ((c >= 'a' && c <= 'z') || c == '_')
            continue;
        // A digit that is not allowed counts like any other odd character.
        if (c >= '0' && c <= '9' && allowDigits)
            continue;
        if (allowed.find(c) != std::string::npos)
            continue;
        return true;
    }
    return false;
}

std::vector<int> WSupport::convertStringtoVectorInt(std::string text) {
    // The added comma lets the last number end like the others, so the loop needs no special case
    // for it.
    text += ",";
    std::vector<int> values;
    const char* at = text.c_str();
    for (;;) {
        char* end = nullptr;
        errno = 0;
        long long value = std::strtoll(at, &end, 10);
        // After the last comma strtoll finds no digits and leaves end at at, which ends the loop.
        // A number followed by something else is dropped too: "1,2x,3" gives {1}.
        if (end == at || *end != ',')
            break;
        values.push_back(static_cast<int>(value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : value));
        at = end + 1;
    }
    return values;
}

std::string WSupport::convertVectorIntToString(std::vector<unsigned char> values) {
    std::string out;
    for (unsigned char v : values)
        out += std::to_string(v) + ",";
    return out;
}

float WSupport::getDirectionByRotate(float x1, float y1, float x2, float y2) {
    // x goes first into atan2, which turns the zero direction to +y: from (0, 0) to (10, 0) is
    // atan2(10, 0), or 90. Results lie between -180 and 180, and two equal points give 0.
    return std::atan2(x2 - x1, y2 - y1) * 180.0f / 3.1415927f;
}

float WSupport::getDirectionByRotate(const engine::Vec2& from, const engine::Vec2& to) {
    return getDirectionByRotate(from.x, from.y, to.x, to.y);
}

engine::Vec2 WSupport::getPointInCircle(float cx, float cy, float radius, float angle) {
    const double a = angle * M_PI / 180.0;
    // Sine for x and cosine for y match getDirectionByRotate: radius 10 at angle 90 lies at (cx +
    // 10, cy).
    return engine::Vec2(cx + radius * static_cast<float>(std::sin(a)),
                        cy + radius * static_cast<float>(std::cos(a)));
}

engine::Vec2 WSupport::getPointInCircle(const engine::Vec2& centre, float radius, float angle) {
    return getPointInCircle(centre.x, centre.y, radius, angle);
}

float WSupport::countDistance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float WSupport::countDistance(const engine::Vec2& a, const engine::Vec2& b) {
    return countDistance(a.x, a.y, b.x, b.y);
}

namespace {
bool sameTruncated(float a, float b) {
    // This is not a tolerance: 1.9 and 2.0 differ, while -0.5 and 0.5 are equal.
    return std::trunc(a) == std::trunc(b);  // no cast: a huge value stays defined
}
}  // namespace

bool WSupport::equalVec2(const engine::Vec2& a, const engine::Vec2& b) {
    return sameTruncated(a.x, b.x) && sameTruncated(a.y, b.y);
}

bool WSupport::equalRect(const engine::Rect& a, const engine::Rect& b) {
    // Edges are compared, not sizes, so rectangles whose widths differ by a fraction can still be
    // equal.
    return sameTruncated(a.maxX(), b.maxX()) && sameTruncated(a.minX(), b.minX()) &&
           sameTruncated(a.maxY(), b.maxY()) && sameTruncated(a.minY(), b.minY());
}

bool WSupport::checkTextureCache(const char* name, bool log) {
    if (!name || !*name)
        return false;
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    // Asking the frame cache first avoids loading a file for a name that is already known.
    if (frames.hasSpriteFrame(name))
        return true;
    engine::TextureCache& textures = engine::TextureCache::instance();
    if (engine::Texture* texture = textures.addImage(name)) {
        frames.addSpriteFrame(
            engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2(), texture->getContentSize())),
            name);
        // This must follow the creation of the frame, whose reference keeps the texture alive once
        // the cache drops it.
        textures.removeTextureForKey(name);
        return true;
    }
    if (log)
        engine::Log::print("Error 'checkTextureCache': %s\n", name);
    return false;
}

bool WSupport::checkTextureFile(const char* name, bool log) {
    if (!name || !*name)
        return false;
    // Unlike checkTextureCache, this leaves the loaded texture in the texture cache and adds no
    // sprite frame.
    if (engine::TextureCache::instance().addImage(name))
        return true;
    if (log)
        engine::Log::print("Error 'checkTextureFile': %s\n", name);
    return false;
}

engine::Animate* WSupport::createAnimateFrom(const char* format, int first, int last, float delay, bool log) {
    engine::Animation animation;
    animation.delayPerFrame = delay;
    // The pattern goes through the checked formatter: a placeholder other than a number cannot
    // read past the one argument.
    const std::string pattern = format ? format : "";
    for (int i = first; i <= last; ++i) {
        const std::string name = TextFormat::fill(pattern, i);
        if (!checkTextureCache(name.c_str(), log)) {
            if (log)
                engine::Log::print("Error 'createAnimateFrom': %s\n", name.c_str());
            // Stopping here keeps the frames in unbroken order from first; those already collected
            // still play.
            break;
        }
        animation.frames.push_back(name);
    }
    return engine::Animate::create(animation);
}
