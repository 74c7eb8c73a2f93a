// The application object.
#include "shell/Application.h"

#include "engine/Scene.h"
#include "engine/Stage.h"
#include "kit/WAudioControl.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/TopLayer.h"
#include "shell/BaseScene.h"
#include "shell/SceneType.h"
#include "shell/SplashScene.h"

bool Application::launch() {
    engine::Stage& stage = engine::Stage::instance();
    stage.setFrameInterval(kFrameInterval);
    stage.runWithScene(SplashScene::scene());
    return true;
}

void Application::enterBackground() {
    engine::Stage::instance().pauseLoop();
    WAudioControl::getInstance()->pauseAll();
}

void Application::enterForeground() {
    engine::Stage& stage = engine::Stage::instance();
    stage.resumeLoop();
    WAudioControl::getInstance()->resumeAll();
    // At the start of the next frame, once the loop runs again.
    stage.post(&Application::backFromTable);
}

void Application::minimise() {
    WAudioControl::getInstance()->pauseAll();
}

void Application::restore() {
    WAudioControl::getInstance()->resumeAll();
    engine::Stage::instance().post([] {
        // Only a table is left for the sign-in (the splash, which has no tag, goes on loading).
        engine::Scene* running = engine::Stage::instance().getRunningScene();
        if (!running || running->getTag() == engine::Node::kNoTag)
            return;
        // A connection still up keeps the table and the seat; one that was lost meanwhile (given
        // up, or still being made again) signs in again, which brings the player back to his seat.
        if (MpClientManager::getInstance()->getClientStatus() == MpClientStatus::Connected)
            return;
        backFromTable();
    });
}

void Application::backFromTable() {
    engine::Stage& stage = engine::Stage::instance();
    engine::Scene* running = stage.getRunningScene();
    if (!running || running->getTag() == BaseScene::kLobbyTag)
        return;
    // The table's connection goes with the manager; the next request makes a fresh one.
    MpClientManager::detroyInstance();
    TopLayer* top = TopLayer::getInstance();
    top->hideBoxSetting();
    top->dialogHidden(-1);
    // A table was running, so this is a new hub.
    BaseScene* hub = BaseScene::getInstance();
    hub->replaceScene(kSceneLogin, 0, std::string());
    // At once: the table must not run another frame. It is still released only at the frame's end.
    stage.replaceSceneNow(hub);
    hub->reLogin();
}
