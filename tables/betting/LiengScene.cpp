// The Lieng result's reveal: each hand read, its cards turned up in order and its mark shown.
#include "tables/betting/LiengScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "tables/betting/LiengAlgorithm.h"

namespace {

constexpr float kMarkScale = 1.11f;
constexpr float kMarkSlide = 140;
constexpr float kMarkBack = 10;

}  // namespace

void LiengScene::revealHands(const std::vector<StructTaLaPlayer>& hands) {
    for (const StructTaLaPlayer& hand : hands) {
        const int s = screenSeatOfUser(hand.userName);
        BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
        // A user without a seat here, a seat without an avatar and a hand sent without cards are
        // passed over, and the other hands are still shown.
        if (!seat || !seat->avatar || hand.cards.empty())
            continue;
        const LiengMark reading = LiengAlgorithm::readHand(hand.cards);
        if (!reading.marked) {
            engine::Log::print("LiengScene: %s's hand of %zu cards is not marked\n", hand.userName.c_str(),
                               hand.cards.size());
            continue;
        }
        std::vector<StructCard> sorted = hand.cards;
        std::sort(sorted.begin(), sorted.end(),
                  [](const StructCard& x, const StructCard& y) { return x.number < y.number; });
        const std::vector<CardItem*> dealt = cardsOf(s);
        for (size_t j = 0; j < dealt.size() && j < sorted.size(); ++j) {
            // The sort runs upwards and is read from its end, so the first dealt card gets the
            // highest number. The ace counts as 1 here: Q-K-A is shown as K, Q, A.
            const StructCard& card = sorted[sorted.size() - 1 - j];
            dealt[j]->setCardNumber(card.number);
            dealt[j]->setCardType(card.suit);
            dealt[j]->upCard();
        }
        if (seat->handMark) {
            const float way = fansLeft(s) ? -1.0f : 1.0f;
            // The old slide is stopped and the mark put back on the avatar first, because both
            // moves below are relative. From there it goes out 140 and returns 10, so it rests 130
            // from the avatar, on the left where the fan opens left.
            seat->handMark->stopAllActions();
            seat->handMark->setFrame(reading.picture);
            seat->handMark->setPosition(seat->avatar->getPosition());
            seat->handMark->setScale(kMarkScale);
            seat->handMark->setVisible(true);
            seat->handMark->runAction(
                engine::Sequence::create({engine::MoveBy::create(0.2, engine::Vec2(way * kMarkSlide, 0)),
                                          engine::MoveBy::create(0.1, engine::Vec2(-way * kMarkBack, 0))}));
        }
        seat->avatar->setState(2, reading.mark);
        seat->avatar->showState();
    }
}
