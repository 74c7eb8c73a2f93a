// The eight-card Ta La table's U chooser: six levels in two rows over a dim layer and a confirm
// button, with the seconds left to choose; while it shows it swallows every touch, so nothing under
// it reacts.
#pragma once

#include <functional>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

// Sets the opacity of the node and of each of its direct children.
void fadeSprite(engine::Node* node, float opacity);

class BoxXuongU : public engine::Node {
public:
    // The chooser sends the chosen index plus this: the levels 12 to 17.
    static constexpr int kFirstLevel = 12;
    static constexpr int kChoices = 6;
    static constexpr float kDimWidth = 550;
    static constexpr float kDimHeight = 204;
    static constexpr uint8_t kDimOpacity = 155;
    // The opening glide and fade-in, during which a tap goes by where each choice comes to stand.
    static constexpr float kShowSeconds = 0.4f;

    static BoxXuongU* createBoxXuongU();
    void initBoxXuongU();

    void setBasePosition(const engine::Vec2& position);
    virtual std::function<void(int)> getFuncXuongU() { return m_funcXuongU; }
    virtual void setFuncXuongU(std::function<void(int)> fn) { m_funcXuongU = std::move(fn); }
    void showBox();
    void closeBox();
    // The seconds the player has to choose, counted down on the box; at 0 the box closes and
    // sends nothing (the server takes its own choice for a silent player).
    void startCountdown(float seconds);
    void chooseXuong(int index);
    // Fades every child in (1) or out (0) over `duration` seconds; 0 sets it at once.
    void fade(int visible, float duration);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}

    int getChosen() const { return m_chosen; }
    const engine::Vec2& getBasePosition() const { return m_basePosition; }
    engine::LayerColor* getDimLayer() const { return m_dim; }
    WButtonSprite* getConfirmButton() const { return m_confirm; }
    WSprite* getChoiceButton(int index) const;
    engine::Label* getSecondsLabel() const { return m_seconds; }

    BoxXuongU() = default;

private:
    void _tick(float dt);
    // The choice whose place, once the box stands at its base position, holds the point (in the
    // parent's space); -1 for none.
    int _choiceAtFinalPlace(const engine::Vec2& point) const;

    std::function<void(int)> m_funcXuongU;
    int m_chosen = 0;
    engine::Vec2 m_basePosition;
    engine::LayerColor* m_dim = nullptr;
    WButtonSprite* m_confirm = nullptr;
    engine::Label* m_seconds = nullptr;
    float m_shownFor = 0;
    float m_secondsLeft = 0;
    bool m_counting = false;
    engine::RefPtr<engine::TouchListener> m_listener;
};
