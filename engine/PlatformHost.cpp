// The platform host slot and native callbacks.
#include "engine/PlatformHost.h"

#include <map>
#include <mutex>

namespace engine {
namespace {
// No platform: every method is missing.
class NoPlatform : public PlatformHost {
public:
    std::optional<std::string> callStatic(const std::string&, const std::string&, const std::string&,
                                          const PlatformArgs&) override {
        return std::nullopt;
    }
};

// The host is built on first use. The slot is never left null, since install() replaces null with
// a NoPlatform, and instance() relies on that when it dereferences.
std::unique_ptr<PlatformHost>& slot() {
    static std::unique_ptr<PlatformHost> host = std::make_unique<NoPlatform>();
    return host;
}

struct Handlers {
    std::mutex mutex;
    std::map<std::string, PlatformHost::NativeCallback> byName;
};

Handlers& handlers() {
    static Handlers all;
    return all;
}

// Null when the index is past the end or the value holds another type. Nothing is converted: an
// int 1 read through platformBool() gives the fallback.
template <class T>
const T* argument(const PlatformArgs& args, size_t index) {
    return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}
}  // namespace

std::string platformText(const PlatformArgs& args, size_t index, const std::string& fallback) {
    const std::string* text = argument<std::string>(args, index);
    return text ? *text : fallback;
}

int platformInt(const PlatformArgs& args, size_t index, int fallback) {
    const int* value = argument<int>(args, index);
    return value ? *value : fallback;
}

bool platformBool(const PlatformArgs& args, size_t index, bool fallback) {
    const bool* value = argument<bool>(args, index);
    return value ? *value : fallback;
}

bool isPlainWebAddress(const std::string& url) {
    size_t rest = 0;
    if (url.rfind("http://", 0) == 0) {
        rest = 7;
    } else if (url.rfind("https://", 0) == 0) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() == rest)
        return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative where char is signed and get
    // refused as control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

PlatformHost& PlatformHost::instance() {
    return *slot();
}

void PlatformHost::install(std::unique_ptr<PlatformHost> host) {
    // The previous host is destroyed here, so a reference kept from instance() must not be used
    // afterwards.
    slot() = host ? std::move(host) : std::make_unique<NoPlatform>();
}

void PlatformHost::reset() {
    install(nullptr);
    Handlers& all = handlers();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byName.clear();
}

void PlatformHost::setNativeCallback(const std::string& name, NativeCallback fn) {
    Handlers& all = handlers();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byName[name] = std::move(fn);
}

bool PlatformHost::fireNative(const std::string& name, const PlatformArgs& args) {
    // The handler is copied under the lock but run after its release, so it may itself call
    // setNativeCallback() without a deadlock. One replaced meanwhile still runs from the copy.
    NativeCallback fn;
    {
        Handlers& all = handlers();
        std::lock_guard<std::mutex> lock(all.mutex);
        auto found = all.byName.find(name);
        if (found == all.byName.end() || !found->second)
            return false;
        fn = found->second;
    }
    fn(args);
    return true;
}

}  // namespace engine
