// The desktop stand-in.
#include "platform/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/Settings.h"

// Calls from the program arrive at callStatic, which picks a branch by method name and signature
// together and passes pages, rules and the hotline number to a helper. The two answers mean
// different things: nullopt says that the desktop has no such method, while an empty text says
// that the method exists but has nothing to report, even when its work failed. Both page helpers
// check the finished address before the opener sees it, and failures there end in a log line.
extern char** environ;

namespace platform {
namespace {
bool isPageMethod(const std::string& method) {
    return method == "openFanpage" || method == "openFanpageForApp" || method == "showWebviewNotification";
}
}  // namespace

DesktopHost::DesktopHost(Opener opener, Clipboard clipboard)
    : m_opener(std::move(opener)), m_clipboard(std::move(clipboard)) {}

std::string DesktopHost::deviceInfoKey(int index) {
    return "DEVICE_INFO_" + std::to_string(index);
}

bool DesktopHost::isOpenableUrl(const std::string& url) {
    return engine::isPlainWebAddress(url);
}

bool DesktopHost::openWithSystem(const std::string& url) {
    std::string program = "xdg-open";
    // The argument list must end in a null pointer, and its type wants writable char pointers,
    // hence the local string and the cast.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return false;
    // Waiting collects the ended child, which would otherwise stay behind as a zombie process.
    int status = 0;
    // xdg-open hands the page to the browser and returns at once.
    waitpid(pid, &status, 0);
    // An opener ended by a signal has no exit code and counts as a failure, as does any code but
    // 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::optional<std::string> DesktopHost::callStatic(const std::string&, const std::string& method,
                                                   const std::string& signature,
                                                   const engine::PlatformArgs& args) {
    if (method == "isNetwork" && signature == "()Ljava/lang/String;")
        return std::string("1");
    if (method == "getDeviceInfo" && signature == "(Ljava/lang/String;)Ljava/lang/String;") {
        std::string index = engine::platformText(args, 0);
        char* end = nullptr;
        long n = std::strtol(index.c_str(), &end, 10);
        // "3" reads the key DEVICE_INFO_3, while "3a" stops at the "a" and answers an empty text.
        // The empty index needs its own test, because strtol then leaves end on the terminator,
        // just as after a full number.
        if (index.empty() || *end != '\0')
            return std::string();
        return engine::Settings::instance().getString(deviceInfoKey(int(n)));
    }
    if (isPageMethod(method) && signature == "(Ljava/lang/String;)V")
        return openPage(method, args);
    if (method == "openRule" && signature == "(II)V")
        return openRule(args);
    // Without a clipboard the call falls through to the log line and nullopt. copyHotline relies
    // on this test and calls m_clipboard unchecked.
    if (method == "callToHotline" && signature == "(Ljava/lang/String;)V" && m_clipboard)
        return copyHotline(args);
    engine::Log::print("Platform method not available on the desktop: %s %s\n", method.c_str(),
                       signature.c_str());
    return std::nullopt;
}

std::optional<std::string> DesktopHost::openRule(const engine::PlatformArgs& args) {
    if (m_rulesPage.empty()) {
        engine::Log::print("Desktop openRule: no rules page is set (game_rules_page); nothing opened\n");
        if (m_missingSetting)
            m_missingSetting("game_rules_page");
        return std::string();
    }
    // The id is joined on without a separator, so an address ending in "id=" and game 7 give
    // "id=7". Only the first of the two integers is used.
    const std::string url = m_rulesPage + std::to_string(engine::platformInt(args, 0));
    if (!isOpenableUrl(url)) {
        engine::Log::print("Desktop openRule: the rules page is not a web address, not opened\n");
        return std::string();
    }
    if (!m_opener || !m_opener(url))
        engine::Log::print("Desktop openRule: the page could not be opened\n");
    return std::string();
}

std::optional<std::string> DesktopHost::copyHotline(const engine::PlatformArgs& args) {
    if (!m_clipboard(engine::platformText(args, 0))) {
        engine::Log::print("Desktop callToHotline: the number could not be copied\n");
        return std::string();
    }
    return std::string(kCopied);
}

std::optional<std::string> DesktopHost::openPage(const std::string& method,
                                                 const engine::PlatformArgs& args) {
    std::string url = engine::platformText(args, 0);
    if (!isOpenableUrl(url)) {
        engine::Log::print("Desktop %s: not a web address, not opened\n", method.c_str());
        return std::string();
    }
    // An empty opener counts as a failed opening; calling an empty std::function would throw.
    if (!m_opener || !m_opener(url))
        engine::Log::print("Desktop %s: the page could not be opened\n", method.c_str());
    return std::string();
}

}  // namespace platform
