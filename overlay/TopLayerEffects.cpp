// The jackpot celebrations above everything (a mini game's and a table's: a zooming picture, a
// rain of spinning coins and the won amount counting up, ten seconds each), the guide picture of
// a floating mini game, and the close of the popups made on demand: each folds away and is
// removed, and the next call that needs it makes it anew.
#include <cstdint>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WButtonSprite.h"
#include "kit/WSupport.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/TopLayer.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"

namespace {

// Ordinary coins fall behind the picture and the amount; updateNoHu lifts the large ones to
// kFrontZ, in front of both.
constexpr int kRainZ = 16;
constexpr int kEffectZ = 17;
constexpr int kFrontZ = 18;
constexpr double kEffectSeconds = 10;
// The amount stays hidden this long, so the count-up has about eight of the ten seconds before
// endJackpot takes its label away.
constexpr double kCountDelaySeconds = 2;
// Both keys are shared by all celebrations, so a new one must unschedule them before it sets its
// own timers. The end timer's key carries the run number instead, because several ends may be
// pending together.
const char* const kRainKey = "jackpotRain";
const char* const kCountKey = "jackpotCount";

// Folds the popup up, then away, then removes it; `gone` runs just before the removal. The
// removal waits for the action, so a close that the popup's own button runs never frees the
// popup under it.
void foldAway(engine::Node* popup, std::function<void()> gone) {
    // The popup shrinks to a flat line, pauses and vanishes, 0.2 + 0.1 + 0.2 = 0.5 seconds in all.
    popup->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.2, 1.0f, 0.01f), engine::DelayTime::create(0.1),
                                  engine::ScaleTo::create(0.2, 0.0f, 0.0f),
                                  engine::CallFunc::create(std::move(gone)), engine::RemoveSelf::create()}));
}

// Folds away the popup the overlay's slot holds, and clears the slot at its removal unless a
// newer popup took the slot meanwhile. The slot is a member of the overlay, which outlives its
// children's actions.
template <class Popup>
void foldAwayAndForget(Popup*& slot) {
    // An empty slot makes the call do nothing. Until the removal the slot still points at the
    // folding popup, so a show call in that half second finds it there. unfoldPopup then stops
    // this action, and neither the clearing nor the removal happens.
    if (Popup* popup = slot)
        foldAway(popup, [&slot, popup] {
            if (slot == popup)
                slot = nullptr;
        });
}

template <class T>
T* centred(T* node) {
    // The node is used without a check, so it must not be null; startJackpot therefore settles its
    // fallback label before calling this.
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return node;
}

engine::Action* forever(const char* format, int last, float delay) {
    // This animation has no end of its own: it runs until the node's actions are stopped or the
    // node is removed.
    return engine::RepeatForever::create(WSupport::createAnimateFrom(format, 1, last, delay, false));
}

// The count-up's next value below the target: the first of the ever smaller steps that stays
// below it, in wide arithmetic so that none wraps; the target itself when none does.
unsigned int nextShown(unsigned int shown, unsigned int target, bool& reached) {
    // The 64-bit copy matters for large amounts: 3000000000 doubled is 6000000000, which is
    // rightly not below a target of 4000000000. In 32 bits it would wrap to 1705032704, pass the
    // test and make the count jump backwards.
    const uint64_t c = shown;
    const uint64_t candidates[] = {2 * c,     c + c / 2, c + 1567345, c + 156734,
                                   c + 13243, c + 1436,  c + 145,     c + 16};
    // The first candidate that fits wins, not the largest. With a target of 1000 the count goes 9,
    // 18, 36, 72, 144, 288, 576, then 864 by adding half, then in steps of 16 to 992. From there
    // even 1008 is too much, so 1000 itself is returned and `reached` is set.
    for (uint64_t next : candidates) {
        if (next < target) {
            reached = false;
            // The cast loses nothing, since the value is below a target that is itself an unsigned
            // int.
            return static_cast<unsigned int>(next);
        }
    }
    reached = true;
    return target;
}

}  // namespace

// --- The jackpot effects ---

void TopLayer::startJackpot(unsigned int amount, const engine::Vec2& labelAt) {
    // The number must rise before endJackpot copies it: the end compares its copy with this
    // counter to learn whether a newer celebration has begun.
    ++m_jackpotRun;
    m_targetNoHu = amount;
    unschedule(kRainKey);
    // A count-up left from an earlier celebration would otherwise go on with the new target and
    // the new, still hidden label.
    unschedule(kCountKey);
    // Each tick drops six coins, so about thirty fall per second.
    schedule(
        kRainKey, [this](float dt) { updateNoHu(dt); }, 0.2);
    engine::Label* label = engine::Label::createWithBMFont("font_8.fnt", "0");
    // When the bitmap font can't be loaded, a plain label shows the amount instead.
    if (!label) {
        label = engine::Label::create();
        label->setString("0");
    }
    centred(label);
    label->setVisible(false);
    label->setPosition(labelAt);
    addChild(label, kEffectZ);
    m_labelNoHu = label;
    // The count starts at the amount's last digit, or at 9 when that digit is 0: 1237 starts at 7
    // and 1230 at 9. It must not start at 0, because twice 0 is still 0 and below the target, so
    // nextShown would stay there.
    m_pointNoHu = amount % 10 == 0 ? 9 : amount % 10;
    // The wait is an action of the label, so it ends if the label's actions are stopped. After it
    // the count-up advances up to fifty times a second.
    label->runAction(engine::Sequence::create({engine::DelayTime::create(kCountDelaySeconds),
                                               engine::Show::create(), engine::CallFunc::create([this] {
                                                   schedule(
                                                       kCountKey, [this](float dt) { updatePoinNoHu(dt); },
                                                       0.02);
                                               })}));
}

// The end belongs to one effect: it removes that effect's picture and label; the rain and the
// count-up stop only when no later effect took them over.
void TopLayer::endJackpot(engine::Node* effect, engine::Label* label, engine::Action* effectOut,
                          engine::Action* labelOut) {
    // The timer's lambda holds these references for ten seconds. The two closing actions run on no
    // node until then, so nothing else here would keep them alive.
    engine::RefPtr<engine::Node> effectRef(effect);
    engine::RefPtr<engine::Label> labelRef(label);
    engine::RefPtr<engine::Action> effectOutRef(effectOut);
    engine::RefPtr<engine::Action> labelOutRef(labelOut);
    const unsigned int run = m_jackpotRun;
    // The run number in the key keeps the ends apart: a second celebration that starts halfway
    // through the first doesn't replace the first one's timer.
    scheduleOnce(
        "jackpotEnd" + std::to_string(run),
        [this, run, effectRef, labelRef, effectOutRef, labelOutRef](float) {
            // The endless pulse and frame animations must stop first, or the pulse would work
            // against the scaling of the closing action.
            effectRef->stopAllActions();
            labelRef->stopAllActions();
            effectRef->runAction(effectOutRef.get());
            labelRef->runAction(labelOutRef.get());
            // The label is about to remove itself, so the pointer that updatePoinNoHu reads is
            // cleared here. If a later celebration has put its own label there, both it and its
            // count-up are left alone.
            if (m_labelNoHu == labelRef.get()) {
                unschedule(kCountKey);
                m_labelNoHu = nullptr;
            }
            if (run == m_jackpotRun)
                unschedule(kRainKey);
        },
        kEffectSeconds);
}

void TopLayer::noHuMiniGame(unsigned int amount, unsigned char currency) {
    // Any non-zero currency selects the img_hurub coins in updateNoHu, and zero the img_huxu ones.
    m_currencyHuRub = currency != 0;
    WButtonSprite* button = centred(WButtonSprite::create("img_nohumini_black.png", ""));
    button->setPosition(centre());
    button->setScale(10);
    addChild(button, kEffectZ);
    button->runAction(
        engine::Sequence::create({engine::ScaleTo::create(0.3, 0.7f), engine::ScaleTo::create(0.1, 1.0f)}));
    // The pulse runs beside the entrance but waits a second before it first scales, by which time
    // the 0.4 second entrance is over.
    button->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::DelayTime::create(1), engine::ScaleTo::create(0.1, 1.2f),
                                  engine::ScaleTo::create(0.1, 1.0f)})));
    engine::Sprite* shine = centred(WSprite::create("img_nohumini1.png"));
    const engine::Size& size = button->getContentSize();
    // The shine is a child of the button, so its place is in the button's coordinates, and it
    // scales and disappears with the button.
    shine->setPosition(size.width / 2, size.height / 2 + 60);
    button->addChild(shine, kEffectZ);
    shine->runAction(forever("img_nohumini%d.png", 3, 0.2f));

    startJackpot(amount, engine::Vec2(m_size.width / 2, button->getPosition().y - 60));
    auto* out = engine::Sequence::create({engine::ScaleTo::create(0.1, 0.7f),
                                          engine::ScaleTo::create(0.3, 2.0f), engine::RemoveSelf::create()});
    // The label is a sibling of the button, not its child, so it needs a closing action of its
    // own.
    auto* labelOut =
        engine::Sequence::create({engine::ScaleTo::create(0.1, 0.7f), engine::ScaleTo::create(0.3, 2.0f),
                                  engine::RemoveSelf::create()});
    // m_labelNoHu is the label that startJackpot has just made, so that call must come first.
    endJackpot(button, m_labelNoHu, out, labelOut);
}

void TopLayer::noHuInGame(unsigned int amount) {
    WSprite* background = centred(WSprite::create("bg_nohuingame_1.png"));
    background->setPosition(centre());
    background->setScale(10);
    addChild(background, kEffectZ);
    background->runAction(forever("bg_nohuingame_%d.png", 3, 0.15f));
    background->runAction(engine::ScaleTo::create(0.3, 1.0f));
    m_currencyHuRub = true;

    startJackpot(amount, engine::Vec2(m_size.width / 2, background->getPosition().y - 90));
    for (size_t i = 0; i < m_starPoints.size(); ++i) {
        const engine::Vec2& point = m_starPoints[i];
        WSprite* star = centred(WSprite::create("img_starhuingame.png"));
        // The star starts at height 900 of the background and moves to its point shifted by (-210,
        // -195): for (400, 300) it goes from (400, 900) to (190, 105).
        star->setPosition(point.x, 900);
        background->addChild(star, kEffectZ);
        // Stars set off 0.05 seconds apart, so the one at index 4 waits 0.2 seconds.
        star->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<double>(i) * 0.05),
             engine::Ease::create(engine::MoveTo::create(0.5, engine::Vec2(point.x - 210, point.y - 195)),
                                  engine::Easing::QuarticOut)}));
        // Random durations of roughly 0.08 to 0.15 seconds keep the stars from twinkling in step.
        // Dividing by 100.0 rather than 100 keeps the fraction, which whole-number division would
        // turn into 0.
        const double shrink = engine::Random::nextInt(8, 15) / 100.0;
        const double grow = engine::Random::nextInt(8, 15) / 100.0;
        star->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::ScaleTo::create(shrink, 0.6f), engine::ScaleTo::create(grow, 1.0f)})));
    }

    // The spawn lasts as long as its longer part, the 0.3 seconds of scaling, and the removal
    // waits for it.
    auto* out = engine::Sequence::create(
        {engine::Spawn::create({engine::FadeTo::create(0.2, 0),
                                engine::Sequence::create({engine::ScaleTo::create(0.1, 0.8f),
                                                          engine::ScaleTo::create(0.2, 4.0f)})}),
         engine::RemoveSelf::create()});
    auto* labelOut =
        engine::Sequence::create({engine::ScaleTo::create(0.1, 1.1f), engine::ScaleTo::create(0.1, 1.0f),
                                  engine::FadeTo::create(0.5, 70), engine::RemoveSelf::create()});
    endJackpot(background, m_labelNoHu, out, labelOut);
}

void TopLayer::updateNoHu(float) {
    const char* format = m_currencyHuRub ? "img_hurub%d.png" : "img_huxu%d.png";
    for (int i = 0; i < 6; ++i) {
        WSprite* coin = centred(WSprite::create(TextFormat::fill(format, 1)));
        coin->setRotation(static_cast<float>(engine::Random::nextInt(0, 359)));
        addChild(coin, kRainZ);
        coin->runAction(forever(format, 10, 0.05f));
        const float scale = engine::Random::nextInt(10, 70) / 100.0f;
        coin->setScale(scale);
        double fall = 2;
        // Large coins look near, so they go in front and fall twice as fast: 0.65 takes one second
        // for the 600 points, 0.4 takes two.
        if (scale > 0.6f) {
            coin->setZOrder(kFrontZ);
            fall = 1;
        }
        // Coins start at a height of about 480 to 550 and drop 600, so they end at about -120 to
        // -50, below the bottom edge, before they remove themselves.
        coin->setPosition(static_cast<float>(engine::Random::nextInt(0, 800)),
                          static_cast<float>(engine::Random::nextInt(480, 550)));
        coin->runAction(engine::Sequence::create(
            {engine::MoveBy::create(fall, engine::Vec2(0, -600)), engine::RemoveSelf::create()}));
    }
}

void TopLayer::updatePoinNoHu(float) {
    engine::Label* label = m_labelNoHu;
    // With no label left the timer ends itself.
    if (!label) {
        unschedule(kCountKey);
        return;
    }
    label->setString(WSupport::convertMoneyAndAddDot(m_pointNoHu));
    bool reached = false;
    m_pointNoHu = nextShown(m_pointNoHu, m_targetNoHu, reached);
    label->setString(WSupport::convertMoneyAndAddDot(m_pointNoHu));
    // The target has been shown by now, so further ticks would change nothing.
    if (reached)
        unschedule(kCountKey);
}

// --- The guide ---

void TopLayer::showGuide(MiniGameId id) {
    // One popup serves all three games: it is built when the slot is empty, and the picture is
    // chosen anew at each call from the id's number.
    if (!m_guide) {
        m_guide = centred(WButtonSprite::create("img_guild_mini_2.png", ""));
        m_guide->setVisible(false);
        m_guide->setScale(0);
        m_guide->setPosition(m_size.width / 2, m_size.height / 2 + 1000);
        addChild(m_guide, kFrontZ);
        WButtonSprite* close = centred(WButtonSprite::create("btn_close_box-changeavatar.png", ""));
        close->setEffect(2, 1.0f);
        const engine::Size& guide = m_guide->getContentSize();
        const engine::Size& button = close->getContentSize();
        // The anchor is the button's middle, so half its size and a margin of 3 are taken off: on
        // a guide 600 wide, a button 40 wide stands at 577.
        close->setPosition(guide.width - button.width / 2 - 3, guide.height - button.height / 2 - 3);
        close->setOnTouchFunc([this] { hideGuide(); });
        m_guide->addChild(close);
    }
    m_guide->setFrame(TextFormat::fill("img_guild_mini_%d.png", static_cast<int>(id)), "", true);
    unfoldPopup(m_guide);
}

// --- Closing the popups ---

void TopLayer::hideGuide() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
    foldAwayAndForget(m_guide);
}

void TopLayer::hideTopMiniGame() {
    // Unlike the other two closes, this one plays no sound.
    foldAwayAndForget(m_boxTopMiniGame);
}

void TopLayer::hideBoxHu() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
    foldAwayAndForget(m_boxHuInGame);
}
