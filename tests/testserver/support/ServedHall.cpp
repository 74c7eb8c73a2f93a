// The served hall's start: the demo account made, its password kept, the hall on the server.
#include "ServedHall.h"

#include <utility>

namespace testing_hall {

ServedHall::ServedHall(const std::string& signingKey, std::function<void(testserver::HallSettings&)> adjust)
    : m_signingKey(signingKey), m_adjust(std::move(adjust)) {
    server.keepRecords(false);
    start();
}

void ServedHall::restart() {
    hall.reset();
    start();
}

void ServedHall::start() {
    testserver::HallSettings settings;
    settings.dataFolder = folder.path() + "data";
    settings.signingKey = m_signingKey;
    settings.gamePort = server.port(testserver::Listener::Game);
    settings.logLevel = testserver::LogLevel::Off;
    if (m_adjust)
        m_adjust(settings);
    hall = std::make_unique<testserver::Hall>(settings);
    const std::string password = hall->takeDemoPassword();
    if (!password.empty())
        demoPassword = password;
    hall->serveOn(server);
}

}  // namespace testing_hall
