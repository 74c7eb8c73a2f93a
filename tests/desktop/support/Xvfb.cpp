// The virtual display.
#include "desktop/support/Xvfb.h"

#include <poll.h>
#include <unistd.h>

#include <memory>

namespace testsupport {
namespace {
constexpr int kStartMs = 20000;
}

bool Xvfb::installed() {
    return ::access(kProgram, X_OK) == 0;
}

Xvfb::Xvfb() {
    if (!installed())
        return;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return;
    // -displayfd: the server takes the first free display and writes its number to the pipe.
    m_server =
        std::make_unique<Child>(std::vector<std::string>{kProgram, "-displayfd", std::to_string(pipeFds[1]),
                                                         "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    ::close(pipeFds[1]);
    std::string number;
    pollfd entry{pipeFds[0], POLLIN, 0};
    while (m_server->started() && ::poll(&entry, 1, kStartMs) > 0) {
        char c = 0;
        if (::read(pipeFds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(pipeFds[0]);
    if (!number.empty())
        m_display = ":" + number;
}

}  // namespace testsupport
