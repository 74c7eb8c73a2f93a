// The safe formatter: the pattern is parsed here, and only a conversion we rebuilt ourselves
// for an argument of the matching type ever reaches snprintf.
#include "kit/TextFormat.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace {
// Turns a printf-style pattern and typed arguments into text without ever handing the pattern
// itself to snprintf. format walks the pattern, copies plain bytes and gives each '%' that is not
// part of "%%" to parse, whose Placeholder tells where the walk resumes and whether it can be
// filled. render then goes by the wanted kind and the argument's kind: either spec rebuilds a
// conversion for print, or the argument's own text is padded. placeholders makes the same walk but
// only reports kinds. Both walks rely on parse ending beyond its '%', or they would not advance.
struct Placeholder {
    size_t begin = 0, end = 0;  // the placeholder's bytes in the pattern
    std::string flags;
    int width = -1;
    // -1 means none was written, and spec then leaves it out; 0 is a real value, since "%.0f"
    // prints no decimals where "%f" prints six.
    int precision = -1;
    char conversion = 0;  // 0: not a placeholder we fill
};

// The zero byte is tested first because strchr also finds the terminator of its list; 'n' is not
// in the list, so "%n" is never filled.
bool isConversion(char c) {
    return c && std::strchr("diouxXeEfFgGaAcs", c) != nullptr;
}

// Reads the placeholder that starts at pattern[at] == '%'.
Placeholder parse(const std::string& pattern, size_t at) {
    Placeholder p;
    p.begin = at;
    size_t i = at + 1;
    while (i < pattern.size() && std::strchr("-+ #0", pattern[i]) && pattern[i])
        p.flags += pattern[i++];
    auto number = [&](int& out) {
        if (i >= pattern.size() || pattern[i] < '0' || pattern[i] > '9')
            return;
        out = 0;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
            // Digits stop counting once the value reaches 1000, so a long run cannot overflow:
            // "99999" goes 9, 99, 999, 9999, then the last digit is only skipped and the result
            // becomes 1000.
            if (out < 1000)
                out = out * 10 + (pattern[i] - '0');  // a width beyond 1000 is cut
            ++i;
        }
        if (out > 1000)
            out = 1000;
    };
    number(p.width);
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
        p.precision = 0;
        number(p.precision);
    }
    while (i < pattern.size() && std::strchr("hlLqjzt", pattern[i]) && pattern[i])
        ++i;  // sizes: ours decide
    // The byte that ends the placeholder belongs to it even when it is no conversion: "%*d" ends
    // after the '*', so format copies "%*" and then 'd' as plain text.
    p.end = i < pattern.size() ? i + 1 : i;
    if (i < pattern.size() && isConversion(pattern[i]))
        p.conversion = pattern[i];
    return p;
}

TextFormat::Wants wants(char conversion) {
    switch (conversion) {
        case 's':
            return TextFormat::Wants::Text;
        case 'c':
            return TextFormat::Wants::Character;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return TextFormat::Wants::Real;
        default:
            return TextFormat::Wants::Integer;
    }
}

// The size must fit the type later given to print: "ll" for long long, empty for double. Flags "0"
// and width 5 with "ll" and 'd' give "%05lld".
std::string spec(const Placeholder& p, const char* size, char conversion) {
    std::string s = "%" + p.flags;
    if (p.width >= 0)
        s += std::to_string(p.width);
    if (p.precision >= 0)
        s += "." + std::to_string(p.precision);
    return s + size + conversion;
}

// Tries the stack buffer first. snprintf returns the full length even when it cuts, so up to 511
// characters are taken from there and a longer result, such as that of "%1000d", is printed again
// into a string with room for the terminator.
template <class T>
std::string print(const std::string& format, T value) {
    char buffer[512];
    int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (n < 0)
        return std::string();
    if (static_cast<size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

// Counts bytes and fills with blanks only, ignoring a '0' flag: "%05s" with "ab" gives three
// blanks and "ab".
std::string pad(std::string text, const Placeholder& p) {
    if (p.width > 0 && text.size() < static_cast<size_t>(p.width)) {
        const std::string fill(static_cast<size_t>(p.width) - text.size(), ' ');
        text = p.flags.find('-') != std::string::npos ? text + fill : fill + text;
    }
    return text;
}

bool isUnsignedConversion(char c) {
    return c == 'u' || c == 'o' || c == 'x' || c == 'X';
}

std::string render(const Placeholder& p, const TextFormat::Arg& arg) {
    using Kind = TextFormat::Arg::Kind;
    switch (wants(p.conversion)) {
        case TextFormat::Wants::Text: {
            std::string text = arg.asText();
            if (p.precision >= 0 && text.size() > static_cast<size_t>(p.precision))
                text.resize(p.precision);
            return pad(text, p);
        }
        case TextFormat::Wants::Character:
            if (arg.kind() == Kind::Text)
                return pad(arg.asText(), p);
            return pad(std::string(1, static_cast<char>(arg.asSigned())), p);
        case TextFormat::Wants::Real:
            return print(spec(p, "", p.conversion), arg.asReal());
        case TextFormat::Wants::Integer:
            // A text or real under an integer conversion is shown whole rather than converted: 2.5
            // under "%d" stays "2.5".
            if (arg.kind() == Kind::Text || arg.kind() == Kind::Real)
                return pad(arg.asText(), p);
            if (isUnsignedConversion(p.conversion)) {
                return print(spec(p, "ll", p.conversion), static_cast<unsigned long long>(arg.asUnsigned()));
            }
            // An unsigned value under "%d" is printed with 'u', so one above the signed range does
            // not turn negative.
            if (arg.kind() == Kind::Unsigned)
                return print(spec(p, "ll", 'u'), static_cast<unsigned long long>(arg.asUnsigned()));
            return print(spec(p, "ll", 'd'), static_cast<long long>(arg.asSigned()));
    }
    return std::string();
}

bool kindFits(TextFormat::Wants want, TextFormat::Arg::Kind kind) {
    using Kind = TextFormat::Arg::Kind;
    switch (want) {
        case TextFormat::Wants::Text:
            return kind == Kind::Text;
        case TextFormat::Wants::Real:
            // Whole numbers fit too: asReal converts them, and no mismatch is logged.
            return kind != Kind::Text;
        case TextFormat::Wants::Integer:
        case TextFormat::Wants::Character:
            return kind == Kind::Signed || kind == Kind::Unsigned;
    }
    return false;
}
}  // namespace

int64_t TextFormat::Arg::asSigned() const {
    switch (m_kind) {
        case Kind::Signed:
            return m_signed;
        case Kind::Unsigned:
            return static_cast<int64_t>(m_unsigned);
        case Kind::Real:
            return static_cast<int64_t>(m_real);
        case Kind::Text:
            return std::strtoll(m_text.c_str(), nullptr, 10);
    }
    return 0;
}

// A negative signed value wraps to 64 bits, so -1 under "%x" prints sixteen f digits.
uint64_t TextFormat::Arg::asUnsigned() const {
    return m_kind == Kind::Unsigned ? m_unsigned : static_cast<uint64_t>(asSigned());
}

double TextFormat::Arg::asReal() const {
    switch (m_kind) {
        case Kind::Signed:
            return static_cast<double>(m_signed);
        case Kind::Unsigned:
            return static_cast<double>(m_unsigned);
        case Kind::Real:
            return m_real;
        case Kind::Text:
            return std::strtod(m_text.c_str(), nullptr);
    }
    return 0;
}

std::string TextFormat::Arg::asText() const {
    switch (m_kind) {
        case Kind::Signed:
            return std::to_string(m_signed);
        case Kind::Unsigned:
            return std::to_string(m_unsigned);
        case Kind::Real:
            return print(std::string("%g"), m_real);
        case Kind::Text:
            return m_text;
    }
    return std::string();
}

std::string TextFormat::format(const std::string& pattern, const std::vector<Arg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t next = 0;
    bool mismatch = false;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            out += pattern[i++];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        const Placeholder p = parse(pattern, i);
        i = p.end;
        // Such a placeholder uses up no argument, so the next one that can be filled still gets
        // the argument at next.
        if (!p.conversion || next >= args.size()) {
            out.append(pattern, p.begin, p.end - p.begin);
            mismatch = true;
            continue;
        }
        const Arg& arg = args[next++];
        if (!kindFits(wants(p.conversion), arg.kind()))
            mismatch = true;
        out += render(p, arg);
    }
    if (mismatch || next < args.size()) {
        engine::Log::print("[format] placeholders of \"%s\" do not match its %zu arguments\n",
                           pattern.c_str(), args.size());
    }
    return out;
}

std::vector<TextFormat::Wants> TextFormat::placeholders(const std::string& pattern) {
    std::vector<Wants> out;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '%') {
            ++i;
        } else if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            i += 2;
        } else {
            const Placeholder p = parse(pattern, i);
            if (p.conversion)
                out.push_back(wants(p.conversion));
            i = p.end;
        }
    }
    return out;
}
