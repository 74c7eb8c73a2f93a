// The lucky card box.
#include "account/BoxLucky.h"

#include <cstdio>
#include <limits>
#include <string>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/TouchBinding.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"

namespace {
using box_parts::centred;
// Runs a card draw as a chain of timed actions. Opening slides the dialog in and deals the backs
// from the middle, and the fronts take touches once the deal ends. A pick uses up a turn, calls
// funcOpenCard and locks the cards and the close button until the owner answers through
// setItemIdResult. The picked card then turns over, shows the prize and adds coins or gold to the
// user's balance. While turns remain, a new deal follows after a pause. Callbacks pending on
// m_dialog end with its actions, whereas actions on the layer itself make setVisible ignore calls.
constexpr const char* kFont = "font_3.fnt";
constexpr const char* kTitleWaiting = "txt_lucky_1.png";
constexpr const char* kTitleOther = "txt_lucky_2.png";
constexpr const char* kTitleMoney = "txt_lucky_3.png";
constexpr const char* kBackPicture = "img_lucky_card_0.png";
// Backs lie one step above the fronts, so they cover them during the deal and the flip.
constexpr int kFrontOrder = 10;
constexpr int kBackOrder = 11;
constexpr float kTurnScale = 0.75f;
constexpr double kSlide = 0.18;
constexpr double kFade = 0.3;
constexpr double kHalfFlip = 0.15;
const engine::Vec3 kQuarterTurn(0, 90, 0);
const engine::Vec3 kFlat(0, 0, 0);

// Pictures count from 1 because number 0 is the card back: card 0 uses img_lucky_card_1.png.
std::string frontPicture(int i) {
    char name[48];
    std::snprintf(name, sizeof name, "img_lucky_card_%d.png", i + 1);
    return name;
}

// Same numbering with a suffix: card 2 uses img_lucky_card_3_0.png.
std::string dimmedPicture(int i) {
    char name[48];
    std::snprintf(name, sizeof name, "img_lucky_card_%d_0.png", i + 1);
    return name;
}

engine::Vec2 placeOf(int i) {
    return engine::Vec2(BoxLucky::kCardXs[i], BoxLucky::kCardY);
}

// The backs are dealt from the place of card 1, so that card's back stays put while the others
// move out.
const engine::Vec2 kMiddle(BoxLucky::kCardXs[1], BoxLucky::kCardY);
}  // namespace

// Before C++17 a static constexpr array indexed at run time needs this definition, or linking
// fails.
constexpr float BoxLucky::kCardXs[];

BoxLucky* BoxLucky::create() {
    return engine::makeNode<BoxLucky>();
}

// Compares before adding, so the sum cannot wrap round. With a balance of 4,294,967,290 there is
// room for 5, so an amount of 10 gives 4,294,967,295.
uint32_t BoxLucky::addedBalance(uint32_t balance, uint32_t amount) {
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    return amount > kMost - balance ? kMost : balance + amount;
}

bool BoxLucky::init() {
    if (!engine::LayerColor::init())
        return false;
    m_size = engine::Stage::instance().getVisibleSize();
    setColor4(engine::Color4(0, 0, 0, kDimOpacity));
    setContentSize(m_size);
    touchbinding::oneByOne(this, true);

    m_dialog = centred(WSprite::create("img_dialog_bg_1.png"));
    m_dialog->setPosition(m_size.width / 2, m_size.height / 2);
    addChild(m_dialog, 20);
    const engine::Size dialog = m_dialog->getContentSize();

    m_turnsLabel = engine::Label::createWithBMFont(kFont, "0");
    m_turnsLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_turnsLabel->setScale(kTurnScale);
    m_turnsLabel->setPosition(dialog.width / 2 + 48, 342);
    m_dialog->addChild(m_turnsLabel);

    m_close = centred(WButtonSprite::create("btn_close_box-changeavatar.png", ""));
    m_close->setPosition(580.5f, 376);
    m_close->setEffect(7, 1.0f);
    m_close->setOnTouchFunc([this] { setVisible(false, true); });
    m_dialog->addChild(m_close);

    for (int i = 0; i < kCards; ++i) {
        WButtonSprite* front = centred(WButtonSprite::create(frontPicture(i), ""));
        front->setPosition(placeOf(i));
        front->setEffect(4, 1.0f);
        // Closed to touches until _endEffectSwapCard opens them.
        front->enableTouch(false);
        // The cards take touches once the deal is over, while they still fade in.
        front->enableOpacity(true);
        front->setOnTouchFunc([this, i] { _clickEffectCard(i); });
        m_dialog->addChild(front, kFrontOrder);
        m_fronts[i] = front;
        WSprite* back = centred(WSprite::create(kBackPicture));
        back->setPosition(placeOf(i));
        m_dialog->addChild(back, kBackOrder);
        m_backs[i] = back;
    }

    m_title = centred(WSprite::create(kTitleWaiting));
    m_title->setPosition(dialog.width / 2, 50);
    m_dialog->addChild(m_title);

    // The prize picture and label get no parent yet. _resultCard hangs them on the picked card,
    // and they come off again for the next deal.
    m_prizePicture = centred(WSprite::create());
    // The picked card ends half a turn round, which mirrors whatever hangs on it. The negative x
    // scale of picture and label cancels that, so the prize reads the right way.
    m_prizePicture->setScaleX(-1);
    m_prizeLabel = engine::Label::createWithBMFont(kFont, "");
    m_prizeLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_prizeLabel->setScaleX(-kTurnScale);
    m_prizeLabel->setScaleY(kTurnScale);
    return true;
}

// True from the end of a deal until a card is picked or the cards are laid again.
bool BoxLucky::cardsReady() const {
    for (const WButtonSprite* front : m_fronts) {
        if (!front->isTouchEnabled())
            return false;
    }
    return true;
}

void BoxLucky::_showTitle(const char* picture) {
    m_title->setFrame(picture, true);
}

void BoxLucky::setVisible(bool show, bool animate) {
    // While the layer fades or waits for the next deal, the call is dropped, whether it shows or
    // hides and with or without animation. Actions of the dialog and the cards do not count here.
    if (getNumberOfRunningActions() > 0)
        return;
    // Undoes what the last round left behind: the prize on its card, the title folded to zero
    // width, the locked close button and the turned cards.
    m_prizePicture->removeFromParent();
    m_prizeLabel->removeFromParent();
    m_title->stopAllActions();
    m_title->setScale(1);
    m_close->enableTouch(true);
    if (show)
        _showTitle(kTitleWaiting);
    for (int i = 0; i < kCards; ++i) {
        m_fronts[i]->setRotation3D(kFlat);
        m_backs[i]->setRotation3D(kFlat);
    }
    const float dialogHeight = m_dialog->getContentSize().height;
    // The dialog's centre goes half its height above the view, which puts its lower edge right at
    // the top. With a view 480 high and a dialog of 400, y is 680.
    const engine::Vec2 above(m_size.width / 2, m_size.height + dialogHeight / 2);
    // The instant form neither lays nor deals the cards.
    if (!animate) {
        m_title->setScaleX(1);
        setPosition(0, show ? 0 : m_size.height);
        m_dialog->setVisible(show);
        engine::LayerColor::setVisible(show);
        return;
    }
    if (show) {
        setPosition(0, 0);
        setOpacity(0);
        runAction(engine::FadeTo::create(kFade, kDimOpacity));
        // Also cancels an end of deal or a result still pending from before, since those wait on
        // the dialog.
        m_dialog->stopAllActions();
        m_dialog->setPosition(above);
        m_dialog->setVisible(true);
        // The deal starts when the dialog has arrived, not while it is still sliding.
        m_dialog->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kSlide, engine::Vec2(m_size.width / 2, m_size.height / 2)),
             engine::CallFunc::create([this] { _startEffectSwapCard(); })}));
        // Done before the layer becomes visible, so the cards of the last round do not show.
        _layCards();
        engine::LayerColor::setVisible(true);
        return;
    }
    box_parts::clickSound();
    setOpacity(kDimOpacity);
    m_dialog->stopAllActions();
    m_dialog->runAction(engine::MoveTo::create(kSlide, above));
    // The fade takes 0.3 seconds and the slide 0.18, so the dialog is out of view before the layer
    // is hidden.
    runAction(engine::Sequence::create({engine::FadeTo::create(kFade, 0), engine::CallFunc::create([this] {
                                            setPosition(0, m_size.height);
                                            engine::LayerColor::setVisible(false);
                                        })}));
}

// Sets the count that _clickEffectCard lowers with each pick and _resultCard checks before dealing
// again.
void BoxLucky::setFreeTurn(int turns) {
    m_totalRule = turns;
    m_firstRule = turns > 0;
    m_turnsLabel->setString(std::to_string(turns));
}

void BoxLucky::stopRule() {
    unscheduleUpdate();
    // Goes through setVisible, so it closes nothing while the layer has an action running.
    setVisible(false, true);
}

// Puts the cards in their state before a deal: clear fronts in their places, solid backs piled in
// the middle. Running actions stop first, or they would go on changing the values set here.
// Setting the frame brings back the pictures of cards that were dimmed.
void BoxLucky::_layCards() {
    for (int i = 0; i < kCards; ++i) {
        WButtonSprite* front = m_fronts[i];
        WSprite* back = m_backs[i];
        front->stopAllActions();
        back->stopAllActions();
        front->setFrame(frontPicture(i), "", true);
        front->setZOrder(kFrontOrder);
        back->setZOrder(kBackOrder);
        front->setOpacity(0);
        back->setOpacity(255);
        front->setPosition(placeOf(i));
        back->setPosition(kMiddle);
        front->enableTouch(false);
    }
}

void BoxLucky::_startEffectSwapCard() {
    // Counted from the start of the deal. The move out already takes kFade, so it is subtracted
    // from the wait and no entry may be below 0.3. The backs rise and fade at 0.3, 0.4 and 0.5
    // seconds, and the last is gone at 0.8. All fronts fade in from 0.3 to 0.6.
    constexpr double kFadeDelays[kCards] = {0.3, 0.4, 0.5};
    for (int k = 0; k < kCards; ++k) {
        WButtonSprite* front = m_fronts[k];
        WSprite* back = m_backs[k];
        front->setPosition(placeOf(k));
        front->setOpacity(0);
        back->setPosition(kMiddle);
        back->setOpacity(255);
        back->runAction(engine::Sequence::create(
            {engine::MoveTo::create(kFade, placeOf(k)), engine::DelayTime::create(kFadeDelays[k] - kFade),
             engine::Spawn::create(
                 {engine::FadeOut::create(kFade), engine::MoveBy::create(kFade, engine::Vec2(0, 50))})}));
        front->runAction(
            engine::Sequence::create({engine::DelayTime::create(kFade), engine::FadeIn::create(kFade)}));
    }
    // Waits on the dialog rather than the layer, so setVisible can still close the box during a
    // deal and cancel this step.
    m_dialog->runAction(
        engine::Sequence::create({engine::DelayTime::create(kDealSeconds),
                                  engine::CallFunc::create([this] { _endEffectSwapCard(); })}));
}

void BoxLucky::_endEffectSwapCard() {
    for (WButtonSprite* front : m_fronts)
        front->enableTouch(true);
}

void BoxLucky::_clickEffectCard(int i) {
    box_parts::clickSound();
    // Without turns left a tap makes the sound and nothing more.
    if (m_totalRule <= 0)
        return;
    // Kept before funcOpenCard is called, because setItemIdResult turns over the card noted here.
    m_picked = i;
    if (funcOpenCard)
        funcOpenCard();
    --m_totalRule;
    // The user's counter is updated before m_funcCallBack, so the callback can read the new count
    // there.
    UserInfo::getInstance()->setGiftCounter(static_cast<uint32_t>(m_totalRule));
    if (m_funcCallBack)
        m_funcCallBack();
    m_turnsLabel->setString(std::to_string(m_totalRule));
    m_title->stopAllActions();
    // Folds the title to zero width; _resultCard swaps its picture and unfolds it.
    m_title->runAction(engine::ScaleTo::create(kFade, 0, 1));
    for (WButtonSprite* front : m_fronts)
        front->enableTouch(false);
    // The box cannot be closed by its button until _resultCard opens it again.
    m_close->enableTouch(false);
    for (int j = 0; j < kCards; ++j) {
        if (j == i)
            continue;
        WButtonSprite* front = m_fronts[j];
        const std::string picture = dimmedPicture(j);
        // The dimmed picture fades in over the card while it shrinks from 1.5 to normal size. The
        // card then takes that picture itself before the overlay removes itself, so there is no
        // gap between them. The name is captured by value, as the local string is gone by then.
        WSprite* shade = centred(WSprite::create(picture));
        shade->setPosition(box_parts::centreOf(front));
        shade->setOpacity(0);
        shade->setScale(1.5f);
        front->addChild(shade);
        shade->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::FadeIn::create(kFade), engine::ScaleTo::create(kFade, 1)}),
             engine::CallFunc::create([front, picture] { front->setFrame(picture, "", true); }),
             engine::RemoveSelf::create()}));
    }
}

// Answers a pick and keeps the prize for _resultCard, which reads it halfway through the flip.
void BoxLucky::setItemIdResult(uint8_t item, uint32_t amount) {
    m_item = item;
    m_amount = amount;
    _upsizeForCard(m_picked);
}

void BoxLucky::_upsizeForCard(int picked) {
    WButtonSprite* front = m_fronts[picked];
    WSprite* back = m_backs[picked];
    back->stopAllActions();
    back->setOpacity(0);
    back->setZOrder(kBackOrder);
    front->setZOrder(kFrontOrder);
    for (int i = 0; i < kCards; ++i) {
        // The turns below are relative, so the cards must start flat to end at exactly 180
        // degrees.
        m_fronts[i]->setRotation3D(kFlat);
        m_backs[i]->setRotation3D(kFlat);
    }
    back->setPosition(front->getPosition());
    // Two quarter turns of 0.15 seconds each. At 90 degrees the card stands edge on and cannot be
    // seen, so opacity changes there go unnoticed. The back, lying above, becomes 200 of 255 and
    // lets the front show through.
    front->runAction(engine::Sequence::create({engine::RotateBy::create(kHalfFlip, kQuarterTurn),
                                               engine::CallFunc::create([front] { front->setOpacity(255); }),
                                               engine::RotateBy::create(kHalfFlip, kQuarterTurn)}));
    back->runAction(engine::Sequence::create({engine::RotateBy::create(kHalfFlip, kQuarterTurn),
                                              engine::CallFunc::create([back] { back->setOpacity(200); }),
                                              engine::RotateBy::create(kHalfFlip, kQuarterTurn)}));
    // Timed to the same edge-on moment, so the prize appears on the card unseen and turns into
    // view with it.
    m_dialog->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kHalfFlip), engine::CallFunc::create([this] { _resultCard(); })}));
}

void BoxLucky::_resultCard() {
    char picture[40];
    // The item is handed in as one byte, so the longest name has 22 characters and fits the
    // buffer.
    std::snprintf(picture, sizeof picture, "img_lucky_item_%d.png", m_item);
    m_prizePicture->setFrame(picture, true);
    // Item 0 shows its picture without an amount.
    m_prizeLabel->setVisible(m_item != 0);
    m_prizeLabel->setString("+" + std::to_string(m_amount));
    WButtonSprite* front = m_fronts[m_picked];
    m_prizePicture->removeFromParent();
    m_prizeLabel->removeFromParent();
    m_prizePicture->setPosition(box_parts::centreOf(front));
    m_prizeLabel->setPosition(front->getContentSize().width / 2, 35);
    front->addChild(m_prizePicture.get());
    front->addChild(m_prizeLabel.get());

    // Coins and gold are added to the local balance here, stopping at the 32-bit limit. Other
    // items leave both balances alone.
    UserInfo* user = UserInfo::getInstance();
    if (m_item == kCoins)
        user->setBalanceFree(addedBalance(user->getBalanceFree(), m_amount));
    else if (m_item == kGold)
        user->setBalanceGold(addedBalance(user->getBalanceGold(), m_amount));

    m_close->enableTouch(true);
    _showTitle(m_item == kCoins || m_item == kGold ? kTitleMoney : kTitleOther);
    m_title->stopAllActions();
    m_title->runAction(engine::ScaleTo::create(kFade, 1, 1));
    // With no turns left the result stays up until the box is closed. Otherwise the wait runs on
    // the layer, so setVisible ignores calls until the new deal starts.
    if (m_totalRule >= 1) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kRedealDelay), engine::CallFunc::create([this] { _resetDeal(); })}));
    }
}

// Clears the round as setVisible does, but with the dialog in place. Without flattening, the
// picked card would stay mirrored in the next deal. The cards are laid before the deal starts,
// since laying them stops their actions.
void BoxLucky::_resetDeal() {
    m_prizePicture->removeFromParent();
    m_prizeLabel->removeFromParent();
    m_title->stopAllActions();
    m_title->setScale(1);
    _showTitle(kTitleWaiting);
    for (int i = 0; i < kCards; ++i) {
        m_fronts[i]->setRotation3D(kFlat);
        m_backs[i]->setRotation3D(kFlat);
    }
    _layCards();
    _startEffectSwapCard();
}
