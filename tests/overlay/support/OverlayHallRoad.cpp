// The overlay's traffic against the game hall: the signed-in hub and the seated table.
#include "overlay/support/OverlayHallRoad.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Label.h"
#include "engine/Pacer.h"
#include "engine/Stage.h"
#include "kit/WXmlReader.h"
#include "lobby/RoomScene.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "platform/ScriptedHost.h"
#include "shell/BaseScene.h"
#include "shell/SceneType.h"
#include "tables/betting/LiengScene.h"

namespace overlay_hall {

std::string text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// The settings callback and the log callback inside it capture this. The mutex and the log are
// declared before the served hall, so they exist before it starts and are destroyed after it;
// moving them below it would break that.
OverlayHall::OverlayHall()
    : ConnectionFixture(2), served{kKey, [this](testserver::HallSettings& settings) {
                                       settings.signInNotice = kNotice;
                                       settings.signInNoticeColour = kNoticeColour;
                                       settings.logLevel = testserver::LogLevel::Requests;
                                       // A card's balance push follows its answer at once.
                                       settings.topUpDelay = std::chrono::milliseconds(0);
                                       // The lock pairs with the one in logged(), so the hall can
                                       // add a line while a test is searching the list.
                                       settings.log = [this](const std::string& line) {
                                           std::lock_guard<std::mutex> lock(logMutex);
                                           hallLog.push_back(line);
                                       };
                                   }} {}

void OverlayHall::SetUp() {
    ConnectionFixture::SetUp();
    // The same key the hall was built with, so both ends sign alike.
    configuration::Config::setDeploymentValue("signing_key", kKey);
    WXmlReader::getInstance()->preload("strings.xml");
    host = &platform::ScriptedHost::install();
    host->answer("isNetwork", "1");
    hub = BaseScene::getInstance();
    rig.stage().replaceScene(hub);
    MpClientManager::getInstance();
    ASSERT_TRUE(engine::Pacer::awaitWaiting(2));
    rig.frame();
    // The configuration in use is dropped first, then the loopback host and the port the hall
    // really got are set, and only then is a new instance asked for. Values set after that call
    // could come too late for it.
    configuration::Config::destroyInstance();
    configuration::Config::setLookup(nullptr);
    configuration::Config::setDeploymentValue("host", "127.0.0.1");
    configuration::Config::setDeploymentValue("port", std::to_string(served.server.port()));
    configuration::Config::getInstance();
    top = TopLayer::getInstance();
    // Signing in waits until the hall's address is in place.
    hub->progressLogin("demo_player", served.demoPassword);
    // There may be no current scene yet, so the pointer is tested before its tag. Setup is done
    // only once the main scene stands.
    ASSERT_TRUE(quietUntil(
        [this] { return hub->getCurrentScene() && hub->getCurrentScene()->getTag() == kSceneMain; }, 800));
}

bool OverlayHall::logged(const std::string& part) {
    std::lock_guard<std::mutex> lock(logMutex);
    // A plain substring search over the lines kept since the hall was built, so a match may come
    // from the sign-in and not from the step a test has just made.
    return std::any_of(hallLog.begin(), hallLog.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

std::string OverlayHall::lastToast() const {
    // The newest toast is at the back; an empty queue has no back, hence the empty text.
    const auto& queue = ToastLayer::getInstance()->getQueue();
    return queue.empty() ? "" : queue.back();
}

void OverlayHallTable::SetUp() {
    OverlayHall::SetUp();
    // A failed ASSERT in the base setup returns from that function only. Without this check the
    // code below would go on with a hub or overlay pointer that may still be null.
    ASSERT_FALSE(HasFatalFailure());
    topUp = top->getBoxRechacInGame();
    // Lieng's icon on the home screen's strip.
    ASSERT_TRUE(quietUntil([this] { return rig.findByPicture("ico_game_0_9.png") != nullptr; }, kWait))
        << message();
    ASSERT_TRUE(rig.tap(rig.findByPicture("ico_game_0_9.png")));
    // The cast gives null when the tap led to some other scene, which the next line reports.
    auto* room = dynamic_cast<RoomScene*>(hub->getCurrentScene());
    ASSERT_NE(room, nullptr);
    // The rooms take taps once they stand in full.
    ASSERT_TRUE(quietUntil(
        [&] {
            // The list is tested for being empty before its last button is read. Full opacity of
            // that last button is taken as the sign that the rooms are in, and the message box
            // must not be waiting either.
            return !room->getRoomButtons().empty() && room->getRoomButtons().back()->getOpacity() == 255 &&
                   !waiting();
        },
        kWait));
    ASSERT_TRUE(rig.tap(room->getRoomButtons().front()));
    // If the table never comes, the failure prints the text of the message box, which may say why.
    ASSERT_TRUE(quietUntil([this] { return table() != nullptr; }, kWait)) << message();
}

void OverlayHallTable::typeCard(const std::string& serial, const std::string& number) {
    // The fields are reset before typing, so one test can enter several cards in turn.
    topUp->resetEdittext();
    rig.typeText(topUp->getSerialField(), serial);
    rig.typeText(topUp->getNumberField(), number);
}

std::string OverlayHallTable::hex32(uint32_t value) {
    // Eight digits and the closing zero: 255 gives "000000ff", and the largest value, "ffffffff",
    // still fits.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", value);
    return digits;
}

LiengScene* OverlayHallTable::table() {
    return dynamic_cast<LiengScene*>(rig.scene());
}

BoxDialog* OverlayHallTable::box() const {
    return top->getBoxDialog();
}

bool OverlayHallTable::waiting() const {
    // A hidden box counts as not waiting, whatever its process flag says.
    return box()->isVisible() && box()->isEnableProcess();
}

std::string OverlayHallTable::message() const {
    // A hidden box reads as empty, so a text left from an earlier message is not taken for a
    // current one.
    return box()->isVisible() ? box()->getMessageLabel()->getString() : "";
}

}  // namespace overlay_hall
