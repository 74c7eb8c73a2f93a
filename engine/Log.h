// The log sink: printf-style diagnostics to standard output, capturable by tests and
// silenceable in benchmarks. Safe to call from any thread.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace engine {

class Log {
public:
    // Writes the formatted text exactly as given (no newline is added).
    static void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void printv(const char* format, va_list args);
    // Writes text followed by a newline.
    static void line(const std::string& text);

    // While capturing, output is kept in memory instead of going to standard output.
    static void startCapture();
    static std::string stopCapture();
    static std::string captured();
    static void clearCaptured();

    // A silenced sink drops everything (benchmarks).
    static void setSilenced(bool silenced);
    static bool silenced();
};

}  // namespace engine
