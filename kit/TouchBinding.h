// The listeners the kit's touchable nodes and screens attach: each one calls the owner's virtual
// touch operations, a cancelled touch counting as ended. Shared by WSprite and WScene.
#pragma once

#include <vector>

#include "engine/Input.h"
#include "engine/Stage.h"

namespace touchbinding {

// Whether a listener kept by its owner is still attached (a cleanup of the node drops it).
inline bool attached(const engine::EventListener* listener) {
    return listener && listener->isRegistered();
}

template <class L>
void detach(engine::RefPtr<L>& listener) {
    engine::Stage::instance().input().removeListener(listener.get());
    listener.reset();
}

// A one-by-one listener on `owner` calling its onTouchBegan, onTouchMoved and onTouchEnded.
template <class T>
engine::RefPtr<engine::TouchListener> oneByOne(T* owner, bool swallow) {
    engine::RefPtr<engine::TouchListener> listener(engine::TouchListener::create());
    listener->setSwallowTouches(swallow);
    listener->onTouchBegan = [owner](engine::Touch* t, engine::Event* e) {
        return owner->onTouchBegan(t, e);
    };
    listener->onTouchMoved = [owner](engine::Touch* t, engine::Event* e) { owner->onTouchMoved(t, e); };
    listener->onTouchEnded = [owner](engine::Touch* t, engine::Event* e) { owner->onTouchEnded(t, e); };
    listener->onTouchCancelled = [owner](engine::Touch* t, engine::Event* e) { owner->onTouchEnded(t, e); };
    engine::Stage::instance().input().addListener(listener.get(), owner);
    return listener;
}

// An all-at-once listener on `owner` calling its onTouchesBegan, onTouchesMoved and onTouchesEnded.
template <class T>
engine::RefPtr<engine::MultiTouchListener> allAtOnce(T* owner) {
    using Touches = const std::vector<engine::Touch*>&;
    engine::RefPtr<engine::MultiTouchListener> listener(engine::MultiTouchListener::create());
    listener->onTouchesBegan = [owner](Touches t, engine::Event* e) { owner->onTouchesBegan(t, e); };
    listener->onTouchesMoved = [owner](Touches t, engine::Event* e) { owner->onTouchesMoved(t, e); };
    listener->onTouchesEnded = [owner](Touches t, engine::Event* e) { owner->onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [owner](Touches t, engine::Event* e) { owner->onTouchesEnded(t, e); };
    engine::Stage::instance().input().addListener(listener.get(), owner);
    return listener;
}

}  // namespace touchbinding
