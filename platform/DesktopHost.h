// The desktop stand-in for the platform application: it answers what a desktop can (a network
// is present, device data comes from the settings, web pages and a game's rules page go to the
// system's opener, the hotline number goes to the clipboard, since a desktop cannot call) and
// reports every other method as not available, with a log line.
#pragma once

#include <functional>
#include <string>

#include "engine/PlatformHost.h"

namespace platform {

class DesktopHost : public engine::PlatformHost {
public:
    // Opens a web address; answers whether it could.
    using Opener = std::function<bool(const std::string& url)>;
    // Puts a text on the clipboard; answers whether it could.
    using Clipboard = std::function<bool(const std::string& text)>;
    // What callToHotline answers when the number went to the clipboard.
    static constexpr const char* kCopied = "copied";

    // The settings key of the device value of an index ("DEVICE_INFO_3").
    static std::string deviceInfoKey(int index);
    // Only plain http and https addresses without blanks or control characters are opened.
    static bool isOpenableUrl(const std::string& url);
    // The system's opener (xdg-open), started without a shell, the address as its one argument.
    static bool openWithSystem(const std::string& url);

    explicit DesktopHost(Opener opener = openWithSystem, Clipboard clipboard = nullptr);

    // The address of the games' rules pages, to which openRule appends the game's id; empty: no
    // rules page opens (a log line says so).
    void setRulesPage(std::string address) { m_rulesPage = std::move(address); }
    // Told the name of the setting a page lacks, so the person can be told which one to give.
    using MissingSetting = std::function<void(const std::string& setting)>;
    void setMissingSetting(MissingSetting tell) { m_missingSetting = std::move(tell); }

    std::optional<std::string> callStatic(const std::string& classPath, const std::string& method,
                                          const std::string& signature,
                                          const engine::PlatformArgs& args) override;

private:
    std::optional<std::string> openPage(const std::string& method, const engine::PlatformArgs& args);

    std::optional<std::string> openRule(const engine::PlatformArgs& args);
    std::optional<std::string> copyHotline(const engine::PlatformArgs& args);

    Opener m_opener;
    Clipboard m_clipboard;
    std::string m_rulesPage;
    MissingSetting m_missingSetting;
};

}  // namespace platform
