// A game hall serving on a loopback test server as the program runs it (no records kept, its log
// off) over a fresh data folder, for the tests and the benchmark that reach it through sockets.
#pragma once

#include <memory>
#include <string>

#include "engine/support/TempFolder.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/TestServer.h"

namespace testing_hall {

struct ServedHall {
    explicit ServedHall(const std::string& signingKey);

    testsupport::TempFolder folder;
    testserver::TestServer server;
    std::unique_ptr<testserver::Hall> hall;  // destroyed before the server it serves on
    std::string demoPassword;
};

}  // namespace testing_hall
