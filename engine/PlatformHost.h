// The host of the platform application the program runs in: static methods called by class,
// name and type signature, and the native callbacks the platform fires from its own threads.
//
// One host is installed at a time; without one, every method is missing. The program installs
// the desktop stand-in, tests the scripted host (both in platform/). Method calls come from the
// main thread. Native callbacks may arrive on any thread: their handlers must copy what they
// need and hand the work to the main thread (Stage::post). The handlers belong to the program,
// not to a host, so they stay when another host is installed. The host is swapped only while no
// platform thread runs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a call or a callback: a bool, an int or a text (UTF-8).
using PlatformValue = std::variant<bool, int, std::string>;
using PlatformArgs = std::vector<PlatformValue>;

// Reads an argument of a callback, or the fallback when it is missing or of another type.
std::string platformText(const PlatformArgs& args, size_t index, const std::string& fallback = "");
int platformInt(const PlatformArgs& args, size_t index, int fallback = 0);
bool platformBool(const PlatformArgs& args, size_t index, bool fallback = false);

// Whether a text is a plain web address that may be handed to the platform: "http://" or
// "https://" followed by something, and no blank or control character anywhere.
bool isPlainWebAddress(const std::string& url);

class PlatformHost {
public:
    using NativeCallback = std::function<void(const PlatformArgs& args)>;

    virtual ~PlatformHost() = default;

    // The installed host (a host without methods when none is).
    static PlatformHost& instance();
    // Keeps the native callback handlers.
    static void install(std::unique_ptr<PlatformHost> host);
    // Back to no host and no handlers (the test rig).
    static void reset();

    // Calls the static method: nothing when the host has no such method; otherwise the returned
    // text, empty for methods that return nothing (and for a null string).
    virtual std::optional<std::string> callStatic(const std::string& classPath, const std::string& method,
                                                  const std::string& signature, const PlatformArgs& args) = 0;

    // The program's handler of a native callback by name. Any thread.
    static void setNativeCallback(const std::string& name, NativeCallback fn);
    // Runs the handler on the calling thread (what the platform's thread does when it calls
    // back); answers whether there was one. Any thread.
    static bool fireNative(const std::string& name, const PlatformArgs& args);
};

}  // namespace engine
