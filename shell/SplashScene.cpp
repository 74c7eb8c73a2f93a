// The splash.
#include "shell/SplashScene.h"

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ProgressTimer.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/WAudioControl.h"
#include "kit/WLoadding.h"
#include "kit/WSprite.h"
#include "kit/WXmlReader.h"
#include "shell/BaseScene.h"

namespace {
// Every picture of the splash stands by its middle at the place it is given.
const engine::Vec2 kCentre(0.5f, 0.5f);
}  // namespace

// Builds the start screen and carries it through to the hub. Building it sets the sound volumes,
// loads the texts, lays out the pictures and prepares a loader, which a short delayed action then
// starts. The loader reports back through a callback that moves the bar and, on the finishing
// report, replaces this screen with the hub. Leaving the stage or being destroyed drops the
// loader, and the callback is cut before that, since it holds a bare pointer to this screen.
SplashScene* SplashScene::scene() {
    SplashScene* splash = engine::makeNode<SplashScene>();
    splash->initScene();
    return splash;
}

engine::Scene* SplashScene::hubScene() {
    return BaseScene::getInstance();
}

// Covers a splash that is destroyed without ever having been on the stage, where onExit has not
// run.
SplashScene::~SplashScene() {
    dropLoader();
}

void SplashScene::onExit() {
    dropLoader();
    WScene::onExit();
}

// May run twice, from onExit and then from the destructor; the second call finds no loader and
// does nothing.
void SplashScene::dropLoader() {
    // Cut off first: the loader's worker is joined as it goes, and nothing may report here after.
    if (m_loader)
        m_loader->callback = nullptr;
    m_loader.reset();
}

void SplashScene::initScene() {
    engine::Settings& settings = engine::Settings::instance();
    WAudioControl* audio = WAudioControl::getInstance();
    audio->enableAudio(true);
    audio->enableNewEngine(false);
    audio->setVolumeBackground(settings.getBool(kKeyMusic, true) ? 1.0f : 0.0f);
    audio->setVolumeEffect(settings.getBool(kKeySound, true) ? 1.0f : 0.0f);
    // The vibration switch is left unstored: it reads as on until the settings box stores it.
    if (settings.getBool(kKeyDefault, true)) {
        // Stored as false so that later starts skip this block and leave the player's own choices
        // alone.
        settings.setBool(kKeyDefault, false);
        settings.setBool(kKeyMusic, true);
        settings.setBool(kKeySound, true);
    }
    WXmlReader::getInstance()->preload("strings.xml");

    const engine::Size& visible = getVisibleSize();
    WSprite* background = WSprite::create("img_splash_bg.png");
    background->setAnchorPoint(kCentre);
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background);
    WSprite* frame = WSprite::create("img_splash_processbg.png");
    frame->setAnchorPoint(kCentre);
    frame->setPosition(engine::Vec2(visible.width / 2, 60));
    addChild(frame);
    m_progressBar = engine::ProgressTimer::create(WSprite::create("img_splash_processbar.png"));
    m_progressBar->setType(engine::ProgressTimer::Type::Bar);
    // Only the width follows the percentage, and the midpoint's x of 0 pins the left edge, so the
    // bar fills from left to right.
    m_progressBar->setBarChangeRate(engine::Vec2(1, 0));
    m_progressBar->setMidpoint(engine::Vec2(0, 1));
    m_progressBar->setPercentage(0);
    m_progressBar->setAnchorPoint(kCentre);
    const engine::Size& frameSize = frame->getContentSize();
    // The bar is a child of the frame, so its place is in the frame's coordinates: half the
    // frame's size is its middle.
    m_progressBar->setPosition(engine::Vec2(frameSize.width / 2, frameSize.height / 2));
    frame->addChild(m_progressBar);
    WSprite* caption = WSprite::create("txt_splash_load.png");
    caption->setAnchorPoint(kCentre);
    const float captionHeight = caption->getContentSize().height;
    // Sets the caption edge to edge with the frame. With a frame 40 high and a caption 20 high the
    // middle lies at 60 - 20 - 10 = 30, so the caption spans 20 to 40 and the frame 40 to 80.
    caption->setPosition(engine::Vec2(visible.width / 2, 60 - frameSize.height / 2 - captionHeight / 2));
    addChild(caption);

    WLoadding* loader = WLoadding::getInstances();
    // Must come before the release below, or the count could reach zero while the loader is still
    // needed.
    m_loader = loader;
    loader->release();  // the pointer above holds the one reference
    // Both queued functions are empty: the text table is already loaded above, so no real work
    // depends on them.
    loader->push_back([] {});
    loader->push_back([] {});
    loader->enableStep(true);
    loader->callback = [this](int kind, float percent) { initPercentForLoadding(kind, percent); };
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kLoaderDelay), engine::CallFunc::create([this] {
                                      // Null when the loader was dropped during the delay.
                                      if (m_loader)
                                          m_loader->start();
                                  })}));
}

void SplashScene::initPercentForLoadding(int kind, float percent) {
    if (m_progressBar)
        m_progressBar->setPercentage(percent);
    // Every report moves the bar, the finishing one included; only that one goes on to change the
    // screen.
    if (kind != WLoadding::kFinished)
        return;
    WAudioControl::getInstance()->enableAudio(true);
    engine::Stage::instance().replaceScene(hubScene(), kFadeSeconds);
}
