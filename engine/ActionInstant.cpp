// The instant actions.
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

void InstantAction::start(Node* target) {
    Action::start(target);
    m_acted = false;
}

void InstantAction::update(float) {
    if (m_acted)
        return;
    m_acted = true;
    act();
}

Show* Show::create() {
    return makeAction<Show>();
}
void Show::act() {
    m_target->setVisible(true);
}

Hide* Hide::create() {
    return makeAction<Hide>();
}
void Hide::act() {
    m_target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return makeAction<Place>(position);
}
void Place::act() {
    m_target->setPosition(m_position);
}

RemoveSelf* RemoveSelf::create() {
    return makeAction<RemoveSelf>();
}
void RemoveSelf::act() {
    m_target->removeFromParent(Cleanup::Yes);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return makeAction<CallFunc>(std::move(fn));
}

void CallFunc::act() {
    // The function may stop this action or destroy what it captured; keep a copy for the call.
    std::function<void()> fn = m_fn;
    if (fn)
        fn();
}

}  // namespace engine
