// A game hall serving on a loopback test server as the program runs it (no records kept, its log
// off) over a fresh data folder, for the tests and the benchmark that reach it through sockets.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/support/TempFolder.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/TestServer.h"

namespace testing_hall {

struct ServedHall {
    // `adjust` changes the hall's settings before each start (a clock, a log).
    explicit ServedHall(const std::string& signingKey,
                        std::function<void(testserver::HallSettings&)> adjust = {});
    // Ends the hall and starts a new one over the same data folder on the same server, as the
    // program does when it is restarted; open connections stay open.
    void restart();

    testsupport::TempFolder folder;
    testserver::TestServer server;
    std::unique_ptr<testserver::Hall> hall;  // destroyed before the server it serves on
    std::string demoPassword;

private:
    void start();

    std::string m_signingKey;
    std::function<void(testserver::HallSettings&)> m_adjust;
};

}  // namespace testing_hall
