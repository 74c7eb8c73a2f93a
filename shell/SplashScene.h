// The splash: applies the stored sound settings (and stores their first values on the first
// start), loads the text table, shows a bar while its loader runs, and fades to the hub when the
// loader has finished. Also the home of the four stored sound and vibration settings.
#pragma once

#include "engine/Ref.h"
#include "kit/WScene.h"

namespace engine {
class ProgressTimer;
}
class WLoadding;

class SplashScene : public WScene {
public:
    // The stored settings; every reader asks for a bool with true when the key is absent.
    static constexpr const char* kKeyMusic = "KEY_MUSIC";
    static constexpr const char* kKeySound = "KEY_SOUND";
    static constexpr const char* kKeyVibrate = "KEY_VIBRATE";
    // True (or absent) until the first start has stored the defaults.
    static constexpr const char* kKeyDefault = "KEY_DEFAULT";
    static constexpr double kFadeSeconds = 1.0;
    // The loader starts this long after the screen is built.
    static constexpr double kLoaderDelay = 0.1;

    // A built splash, its loader about to start, owned by the engine's reference counting.
    static SplashScene* scene();
    void initScene();
    // The loader's report: kind 2 progress, kind 1 finished (the fade to the hub starts).
    void initPercentForLoadding(int kind, float percent);

    // The screen the splash fades to: the hub (BaseScene::getInstance()).
    static engine::Scene* hubScene();

    engine::ProgressTimer* getProgressBar() const { return m_progressBar; }

    ~SplashScene() override;
    // A splash taken off the stage (replaced while loading) lets its loader go at once.
    void onExit() override;

private:
    void dropLoader();

    engine::ProgressTimer* m_progressBar = nullptr;
    // The splash owns its loader; going, it cuts the loader's report off and stops it, so a
    // splash replaced while loading is never called back.
    engine::RefPtr<WLoadding> m_loader;
};
