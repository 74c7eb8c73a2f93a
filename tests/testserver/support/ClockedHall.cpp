// The clocked hall's settings, its clock and the players' sign-in.
#include "ClockedHall.h"

#include "HallPlayer.h"
#include "tools/testserver/Md5.h"

namespace testing_hall {

using namespace std::chrono_literals;

ClockedHall::ClockedHall(const std::string& signingKey, int bots,
                         std::function<void(testserver::HallSettings&)> adjust)
    : m_signingKey(signingKey) {
    // The clock and log functions hold `this`. The time, the mutex and the refusals are declared
    // ahead of `served`, so they are destroyed after it and outlast the hall that uses them.
    served = std::make_unique<ServedHall>(signingKey, [this, bots,
                                                       adjust](testserver::HallSettings& settings) {
        // Hall time starts at zero and follows `millis` alone, however long the test really takes.
        settings.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::milliseconds(millis.load()));
        };
        settings.log = [this](const std::string& line) {
            if (line.find("refused") != std::string::npos || line.find("time ran out") != std::string::npos) {
                std::lock_guard<std::mutex> lock(logMutex);
                refusals.push_back(line);
            }
        };
        settings.games.botsPerNewTable = bots;
        settings.games.botThink = 1000ms;
        settings.games.turnSeconds = 60;
        settings.games.seed = 11;
        // Runs last, so a test can replace any of the values set above, the clock and the log
        // included.
        if (adjust)
            adjust(settings);
    });
}

// The time is moved before the tick, so the tick already sees the new second.
void ClockedHall::second() {
    millis += 1000;
    served->server.post(served->hall->tick());
}

std::string ClockedHall::signIn(const std::string& name) {
    return registerAndSignIn(served->server.port(), name, m_signingKey);
}

// Returns a copy made under the lock, which the caller can read while the hall goes on logging.
std::vector<std::string> ClockedHall::refused() {
    std::lock_guard<std::mutex> lock(logMutex);
    return refusals;
}

// Both requests use one connection, and the sign-in waits for message 5. What that reply says is
// not examined, so a rejected registration shows only in the sign-in that follows.
std::string registerAndSignIn(uint16_t port, const std::string& name, const std::string& signingKey) {
    HallPlayer lobby;
    if (!lobby.connect(port))
        return std::string();
    auto registration = std::make_unique<mp::protocol::MpMessage>(4);
    registration->addString(4, name);
    registration->addString(5, testserver::md5Hex("secret1"));
    registration->addString(10, testserver::Hall::signature(name, signingKey));
    lobby.send(*registration);
    if (!lobby.await(5))
        return std::string();
    lobby.send(*HallPlayer::signIn(name, "secret1", signingKey));
    auto reply = lobby.await(1);
    std::string token;
    if (reply)
        reply->getString(0, token);
    return token;
}

}  // namespace testing_hall
