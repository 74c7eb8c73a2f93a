// The lottery, tournament and invitation tests' road towards the scripted server and the hall.
#include "shell/support/LotteryRoad.h"

#include <chrono>

#include "lobby/StandInScreen.h"
#include "overlay/BoxDialog.h"
#include "shell/BaseScene.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "testserver/support/ServedHall.h"
#include "tools/testserver/Accounts.h"

namespace lottery_road {

// Waits on what the lottery screens and the message box show, and serves a hall inside the test on
// a calendar the test sets. LotteryHall's SetUp starts that hall, rebuilds the configuration
// around its port and signs the demo player in; tests then move the calendar and read balances
// back from the hall's data folder. Only the screen's latest call is compared here, so a further
// call hides the awaited one.
bool LotteryRoad::untilCalled(StandInScreen* screen, const std::string& call) {
    return quietUntil([&] { return !screen->calls().empty() && screen->calls().back() == call; }, 800);
}
// The right text alone does not end the wait: isEnableProcess() must be false on the box too.
bool LotteryRoad::untilMessage(const std::string& wanted) {
    return quietUntil([&] { return message() == wanted && !box()->isEnableProcess(); }, 800);
}

LotteryHall::LotteryHall() = default;
LotteryHall::~LotteryHall() = default;

void LotteryHall::SetUp() {
    LotteryRoad::SetUp();
    served = std::make_unique<testing_hall::ServedHall>(kKey, [this](testserver::HallSettings& settings) {
        // The hall reads the time through `this`; hallNow is declared before `served`, so it is
        // destroyed after the hall that uses it.
        settings.wallClock = [this] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(hallNow.load()));
        };
    });
    served->server.keepRecords(true);
    // The hall names its game server by address: the system's resolver reads it as it is.
    configuration::Config::destroyInstance();
    configuration::Config::setLookup(nullptr);
    configuration::Config::setDeploymentValue("host", "127.0.0.1");
    configuration::Config::setDeploymentValue("port", std::to_string(served->server.port()));
    configuration::Config::getInstance();
    hub->progressLogin(testserver::Accounts::kDemoName, served->demoPassword);
    ASSERT_TRUE(quietUntil([this] { return screen() == kSceneMain; }, 800)) << message();
    user = UserInfo::getInstance();
}

// Opens the accounts from the hall's data folder afresh at each call, so it sees what has been
// stored there. An unknown name gives 0, just like an empty balance.
uint32_t LotteryHall::hallGold(const std::string& name) const {
    testserver::Accounts stored(served->folder.path() + "data");
    const testserver::Account* account = stored.find(name);
    return account ? account->goldBalance : 0;
}

}  // namespace lottery_road

namespace lottery_road {
void LotteryHall::moveHallTo(int64_t second) {
    // The time is absolute, not a step: kNow + kDay means one day after the start. It is set
    // before tick(), which must already see the new time.
    hallNow = second;
    served->server.post(served->hall->tick());
}
}  // namespace lottery_road
