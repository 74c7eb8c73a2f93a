// The served hall's start: the demo account made, its password kept, the hall on the server.
#include "ServedHall.h"

namespace testing_hall {

ServedHall::ServedHall(const std::string& signingKey) {
    testserver::HallSettings settings;
    settings.dataFolder = folder.path() + "data";
    settings.signingKey = signingKey;
    settings.gamePort = server.port(testserver::Listener::Game);
    settings.logLevel = testserver::LogLevel::Off;
    hall = std::make_unique<testserver::Hall>(settings);
    demoPassword = hall->takeDemoPassword();
    server.keepRecords(false);
    hall->serveOn(server);
}

}  // namespace testing_hall
