// Log sink implementation: one lock around the capture buffer and standard output.
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Formats diagnostics and sends them to standard output or, while capturing, to a memory buffer.
// print() goes through printv(), and both printv() and line() end in emit(), which picks the
// destination. The mutex guards the capturing flag and the buffer, while the silenced flag is
// atomic so it can be tested without the lock.
std::mutex g_mutex;
bool g_capturing = false;
std::string g_buffer;
std::atomic<bool> g_silenced{false};

void emit(const std::string& text) {
    if (g_silenced.load(std::memory_order_relaxed))
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_capturing) {
        g_buffer += text;
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
}  // namespace

void Log::printv(const char* format, va_list args) {
    if (g_silenced.load(std::memory_order_relaxed))
        return;
    // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
    // real pass. For "%d" with 42, n is 2, the string gets 3 characters to hold the terminator,
    // and resize() cuts it back to 2.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(n));
    emit(text);
}

void Log::print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    printv(format, args);
    va_end(args);
}

void Log::line(const std::string& text) {
    emit(text + "\n");
}

void Log::startCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capturing = true;
    g_buffer.clear();
}

std::string Log::stopCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_capturing = false;
    std::string out;
    // The swap hands over the text and leaves the buffer empty.
    out.swap(g_buffer);
    return out;
}

std::string Log::captured() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_buffer;
}

void Log::clearCaptured() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_buffer.clear();
}

void Log::setSilenced(bool silenced) {
    g_silenced.store(silenced);
}
bool Log::silenced() {
    return g_silenced.load();
}

}  // namespace engine
