// The table invitation box, recording what it is told.
#include "overlay/BoxInvite.h"

BoxInvite* BoxInvite::create() {
    return engine::makeNode<BoxInvite>();
}

void BoxInvite::clear() {
    note("clear");
}

void BoxInvite::setData(std::vector<StructPlayerForInvite> players) {
    note("setData(" + std::to_string(players.size()) + ")");
}

void BoxInvite::setButtonOne(std::string text, std::function<void()> fn) {
    setButton(1, std::move(text), std::move(fn));
}

void BoxInvite::setButtonTwo(std::string text, std::function<void()> fn) {
    setButton(2, std::move(text), std::move(fn));
}

void BoxInvite::setButtonThree(std::string text, std::function<void()> fn) {
    setButton(3, std::move(text), std::move(fn));
}

void BoxInvite::setButton(int index, std::string text, std::function<void()> fn) {
    m_buttonTexts[index - 1] = std::move(text);
    m_buttonActions[index - 1] = std::move(fn);
}
