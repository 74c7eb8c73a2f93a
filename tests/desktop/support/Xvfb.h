// A virtual X display for windowed tests: Xvfb started on a free display number (it picks one
// and names it), stopped with the test.
#pragma once

#include <memory>
#include <string>

#include "desktop/support/Child.h"

namespace testsupport {

class Xvfb {
public:
    static constexpr const char* kProgram = "/usr/bin/Xvfb";

    static bool installed();
    // Starts the server and waits (bounded) until it names its display.
    Xvfb();
    // Whether the server runs; display() is then its name (":N").
    bool running() const { return !m_display.empty(); }
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<Child> m_server;
    std::string m_display;
};

}  // namespace testsupport
