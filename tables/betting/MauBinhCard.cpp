// The hand card's fades over the card and all its parts.
#include "tables/betting/MauBinhCard.h"

#include "engine/Action.h"
#include "engine/Node.h"

namespace {

// Takes the card and every part from the card's opacity at the start to the end one: one action
// for the whole card, so no part's fade runs ahead of another's.
class FadeCard : public engine::Action {
public:
    FadeCard(double duration, uint8_t opacity) : Action(duration), m_to(opacity) {}
    void start(engine::Node* target) override {
        Action::start(target);
        m_from = target->getOpacity();
    }
    void update(float t) override {
        const float value = lerp(m_from, m_to, t);
        static_cast<MauBinhCard*>(m_target)->setFade(static_cast<uint8_t>(value + 0.5f));
    }

private:
    uint8_t m_from = 255;
    uint8_t m_to;
};

}  // namespace

MauBinhCard* MauBinhCard::createCard() {
    MauBinhCard* card = engine::makeNode<MauBinhCard>();
    card->setCardNumber(0);
    card->setCardType(0);
    return card;
}

void MauBinhCard::fadeTo(float seconds, uint8_t opacity) {
    stopActionByTag(kFadeTag);
    engine::Action* fade = engine::makeAction<FadeCard>(seconds, opacity);
    fade->setTag(kFadeTag);
    runAction(fade);
}

void MauBinhCard::setFade(uint8_t opacity) {
    // The card's own picture takes it as it stands, not the kit's face-or-back rule.
    engine::Node::setOpacity(opacity);
    for (engine::Node* part : getChildren())
        part->setOpacity(opacity);
}
