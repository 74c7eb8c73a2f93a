// Small helpers every screen uses: money and number texts, string utilities, plane geometry, and
// the picture checks and frame animations of the sprites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Animate;
}

class WSupport {
public:
    // The 32 bits of n read as a signed number, in decimal.
    static std::string convertIntToString(unsigned int n);
    // The usual reading of a decimal text: leading blanks and a sign are accepted, 0 when no
    // digit leads; values beyond the int range are clamped to it.
    static int convertStringToInt(std::string text);
    // 1234567 gives "1.234.567".
    static std::string convertMoneyAndAddDot(unsigned int amount);
    // The same over 64 bits, for sums of amounts (a pot of two all-ins).
    static std::string convertMoneyAndAddDot64(uint64_t amount);
    // The short money form: 9999 stays "9999", 12345 gives "12.34K", 1234567 "1234.56K".
    static std::string convertMoneyAndAddText(unsigned int amount);
    // "mm:ss"; "00:00" for 0 or less; minutes are not capped.
    static std::string convertIntToTime(int seconds);
    // count -1 replaces every occurrence, never searching inserted text again; another positive
    // count makes up to that many replacements, each searching again from the start.
    static void replaceString(std::string& text, const std::string& from, const std::string& to, int count);
    // Inserts a blank after every run of n bytes without one (so long words can wrap); a run that
    // ends inside a UTF-8 character gets its blank after that character.
    static std::string addSpaceInStdString(std::string text, int n);
    // True when text (lower-cased) holds a byte other than a to z, "_", the digits when
    // allowDigits is set, and the bytes of allowed.
    static bool isSpecialCharacterInString(std::string text, bool allowDigits, std::string allowed);
    // "1,2,3" gives {1, 2, 3}; reading stops at the first missing number or comma.
    static std::vector<int> convertStringtoVectorInt(std::string text);
    // {1, 12, 3} gives "1,12,3," (every number followed by a comma).
    static std::string convertVectorIntToString(std::vector<unsigned char> values);

    // The angle in degrees from point 1 to point 2: 0 along +y, 90 along +x.
    static float getDirectionByRotate(float x1, float y1, float x2, float y2);
    static float getDirectionByRotate(const engine::Vec2& from, const engine::Vec2& to);
    // The point at `radius` from the centre in the direction `angle` (degrees, as above).
    static engine::Vec2 getPointInCircle(float cx, float cy, float radius, float angle);
    static engine::Vec2 getPointInCircle(const engine::Vec2& centre, float radius, float angle);
    static float countDistance(float x1, float y1, float x2, float y2);
    static float countDistance(const engine::Vec2& a, const engine::Vec2& b);
    // Equal after truncation of the coordinates toward zero.
    static bool equalVec2(const engine::Vec2& a, const engine::Vec2& b);
    // Equal right, left, top and bottom edges after truncation toward zero.
    static bool equalRect(const engine::Rect& a, const engine::Rect& b);

    // Whether the picture can be shown as a sprite frame of that name: the frame cache knows it,
    // or the picture file loads, and its whole picture then joins the frame cache under the name
    // (the texture cache lets go of it; the frame keeps its own reference). Empty or null names
    // answer false quietly; a missing picture logs "Error 'checkTextureCache': <name>" with log.
    static bool checkTextureCache(const char* name, bool log);
    // Whether a sprite can be made from the picture file; "Error 'checkTextureFile': <name>".
    static bool checkTextureFile(const char* name, bool log);
    // A frame animation, played once, over the frames the printf pattern names for first to last
    // (each loaded into the frame cache), `delay` seconds a frame. It stops at the first frame that
    // is missing ("Error 'createAnimateFrom': <name>" with log), so it may have no frames.
    static engine::Animate* createAnimateFrom(const char* format, int first, int last, float delay, bool log);
};
