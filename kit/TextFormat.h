// The one formatter for texts of the text table that carry printf-style placeholders: each
// placeholder is matched to the argument in its position, by kind, and never reads past them.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class TextFormat {
public:
    // One argument: a number or a text.
    class Arg {
    public:
        enum class Kind { Signed, Unsigned, Real, Text };

        template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
        Arg(T v) : m_kind(Kind::Signed), m_signed(v) {}
        template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_signed_v<T>, int> = 0>
        Arg(T v) : m_kind(Kind::Unsigned), m_unsigned(v) {}
        Arg(double v) : m_kind(Kind::Real), m_real(v) {}
        Arg(float v) : m_kind(Kind::Real), m_real(v) {}
        Arg(const char* v) : m_kind(Kind::Text), m_text(v ? v : "") {}
        Arg(std::string v) : m_kind(Kind::Text), m_text(std::move(v)) {}

        Kind kind() const { return m_kind; }
        int64_t asSigned() const;
        uint64_t asUnsigned() const;
        double asReal() const;
        std::string asText() const;

    private:
        Kind m_kind;
        int64_t m_signed = 0;
        uint64_t m_unsigned = 0;
        double m_real = 0;
        std::string m_text;
    };

    // What a placeholder asks for.
    enum class Wants { Integer, Real, Text, Character };

    // Fills the placeholders (flags, width and precision as printf has them; "%%" is a "%").
    // A placeholder without an argument is left as written; one whose argument is of another
    // kind shows the argument in its own natural form; arguments left over are ignored. Each
    // such mismatch is logged with the format. "%n", "*" widths and unknown conversions are
    // never interpreted: they stay as written.
    static std::string format(const std::string& pattern, const std::vector<Arg>& args);

    template <class... Args>
    static std::string fill(const std::string& pattern, Args&&... args) {
        return format(pattern, std::vector<Arg>{Arg(std::forward<Args>(args))...});
    }

    // The placeholders of a pattern in order (for checking a text table against its callers).
    static std::vector<Wants> placeholders(const std::string& pattern);
};
