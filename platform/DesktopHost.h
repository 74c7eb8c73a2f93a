// The desktop stand-in for the platform application: it answers what a desktop can (a network
// is present, device data comes from the settings, web pages go to the system's opener) and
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

    // The settings key of the device value of an index ("DEVICE_INFO_3").
    static std::string deviceInfoKey(int index);
    // Only plain http and https addresses without blanks or control characters are opened.
    static bool isOpenableUrl(const std::string& url);
    // The system's opener (xdg-open), started without a shell, the address as its one argument.
    static bool openWithSystem(const std::string& url);

    explicit DesktopHost(Opener opener = openWithSystem);

    std::optional<std::string> callStatic(const std::string& classPath, const std::string& method,
                                          const std::string& signature,
                                          const engine::PlatformArgs& args) override;

private:
    std::optional<std::string> openPage(const std::string& method, const engine::PlatformArgs& args);

    Opener m_opener;
};

}  // namespace platform
