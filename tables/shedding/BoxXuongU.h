// The eight-card Ta La table's U chooser: six levels in two rows over a dim layer and a confirm
// button; while it shows it swallows every touch, so nothing under it reacts.
#pragma once

#include <functional>

#include "engine/Input.h"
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

    static BoxXuongU* createBoxXuongU();
    void initBoxXuongU();

    void setBasePosition(const engine::Vec2& position);
    virtual std::function<void(int)> getFuncXuongU() { return m_funcXuongU; }
    virtual void setFuncXuongU(std::function<void(int)> fn) { m_funcXuongU = std::move(fn); }
    void showBox();
    void closeBox();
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

    BoxXuongU() = default;

private:
    std::function<void(int)> m_funcXuongU;
    int m_chosen = 0;
    engine::Vec2 m_basePosition;
    engine::LayerColor* m_dim = nullptr;
    WButtonSprite* m_confirm = nullptr;
    engine::RefPtr<engine::TouchListener> m_listener;
};
