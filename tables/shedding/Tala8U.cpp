// Ta La 8: the U declaration (the own chooser or the waiting animation on the declarer's seat),
// the ripple over the declarer's cards before the outcome, the outcome's signs and money, and the
// server's seat swap.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ParticleSystem.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/shedding/TaLaPlay.h"

namespace {

constexpr int kCallU = 10;
constexpr int kUWrong = 11;
constexpr int kUMade = 18;
constexpr int kDeclarerTag = 52;
constexpr int kSecondsTag = 47;
// The waiting holder's tag while it stands on no seat.
constexpr int kHolderIdle = 100;
constexpr int kBurstZ = 99;
constexpr int kStars = 40;
constexpr const char* kStar = "img_star1.png";
constexpr const char* kResultPicture = "img_result_%d.png";
// The waiting animation's pictures and the code the wrong level's sign turns into.
constexpr int kFirstWaitPicture = 11;
constexpr int kLastWaitPicture = 17;
constexpr int kWrongFlip = 17;
constexpr float kFrameSeconds = 0.25f;
constexpr int kVibrateMillis = 500;
// The ripple: the step between cards, the others' later start, one card's grow and shrink.
constexpr float kRippleStep = 0.1f;
constexpr float kOthersDelay = 2.8f;
constexpr float kRippleHalf = 0.25f;
constexpr float kRippleGrow = 1.2f;

std::string resultPicture(int code) {
    return TextFormat::fill(kResultPicture, code);
}

void storeOwnBalance(unsigned balance) {
    if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
        UserInfo::getInstance()->setBalanceGold(balance);
    else
        UserInfo::getInstance()->setBalanceFree(balance);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

}  // namespace

void TaLaPlay::excuteSwapPosition(const Message& message) {
    const MpSwapPositionNotifyMessage::Reader notify(message);
    uint8_t oldSeat = 0;
    uint8_t newSeat = 0;
    if (!notify.getNewPosition(newSeat) || !notify.getOldPosition(oldSeat))
        return;
    for (StructTaLaPlayer& player : m_allPlayers) {
        if (player.position == newSeat)
            player.position = oldSeat;
        else if (player.position == oldSeat)
            player.position = newSeat;
    }
}

void TaLaPlay::_fadeUButtons() {
    for (WButtonSprite* button :
         {m_screen.ready, m_screen.right, m_screen.left, m_screen.bet, m_screen.sort}) {
        if (button)
            fadeSprite(button, 0);
    }
}

void TaLaPlay::_tala8UResult(const Message& message, int resultType) {
    if (resultType != kCallU && resultType != kUWrong && resultType != kUMade)
        return;
    std::string declarerName;
    message.getString(kDeclarerTag, declarerName);
    int declarer = declarerName.empty() ? -1 : m_table._getPlayer(declarerName);
    // A declarer listed beyond the seats on screen has no seat either.
    if (declarer >= 0 && !m_table.seatAt(declarer))
        declarer = -1;
    if (resultType == kCallU)
        _tala8UCall(message, declarer,
                    declarer == 0 && declarerName == UserInfo::getInstance()->getUserName());
    else
        _tala8UOutcome(message, resultType, declarer);
}

// The call to declare: the declarer's clock runs; the own player chooses his level, the others
// watch the declarer's waiting animation.
void TaLaPlay::_tala8UCall(const Message& message, int declarer, bool own) {
    uint8_t seconds = 0;
    message.getUInt8(kSecondsTag, seconds);
    const int seats = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < seats; ++s) {
        if (SheddingAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar)
            avatar->stopTime();
    }
    // Without a seat the declarer gets no clock and no waiting animation.
    if (SheddingAvatar* avatar = declarer >= 0 ? m_seats[static_cast<size_t>(declarer)].avatar : nullptr)
        avatar->runTime(seconds);
    _fadeUButtons();
    if (own) {
        if (m_screen.waitHolder) {
            m_screen.waitHolder->setVisible(false);
            m_screen.waitHolder->setTag(kHolderIdle);
        }
        if (m_screen.chooser) {
            m_screen.chooser->showBox();
            m_screen.chooser->startCountdown(m_table._windowSecondsLeft(seconds));
        }
        m_state.uChoice = true;
    } else if (declarer >= 0) {
        _showWaitBinGo(declarer);
    }
    if (m_screen.right)
        m_screen.right->setVisible(false);
}

// The declared level's outcome, shown once the ripple over the declarer's cards is over.
void TaLaPlay::_tala8UOutcome(const Message& message, int resultType, int declarer) {
    const MpResultGameNotifyMessage::Reader notify(message);
    if (m_screen.chooser)
        m_screen.chooser->closeBox();
    uint8_t level = 0;
    notify.getResultBingoType(level);
    m_state.declaredLevel = level;
    _fadeUButtons();
    std::vector<StructPlayerResult> results;
    notify.getLstPlayerResult(results);
    std::vector<StructTaLaPlayer> players;
    notify.getLstPlayer(players);
    for (const StructPlayerResult& record : results) {
        if (m_table._getPlayer(record.userName) == 0 && m_table.seatAt(0)) {
            storeOwnBalance(record.balance);
            break;
        }
    }
    _showEffectCheckCard(declarer, [this, results = std::move(results), players = std::move(players),
                                    resultType, declarer, level = static_cast<int>(level)] {
        _showUOutcome(results, players, resultType, declarer, level);
    });
}

void TaLaPlay::_showUOutcome(const std::vector<StructPlayerResult>& results,
                             const std::vector<StructTaLaPlayer>& players, int resultType, int declarer,
                             int level) {
    _fadeUButtons();
    WHelper::getInstance()->vibrator("", kVibrateMillis);
    m_state.currentSeat = 0;
    _taLaStopSeats(false);
    for (SheddingSeat& slot : m_seats)
        slot.laidDownFlag = false;
    for (const StructPlayerResult& record : results) {
        const int s = _taLaSeatOf(record.userName);
        if (s < 0)
            continue;
        _taLaShowMoneyAdd(s, record.change, record.balance, false);
        int code = resultType == kUMade ? 4 : 9;
        int flip = -1;
        if (s == declarer) {
            code = level - 1;
            flip = resultType == kUWrong ? kWrongFlip : -1;
        }
        // At a seat whose U was awaited the sign takes the waiting holder's place.
        _taLaShowRank(s, code, flip);
        _taLaResultCards(s, players, record.userName);
    }
}

void TaLaPlay::_showEffectCheckCard(int seat, std::function<void()> callback) {
    // Seats 0 to 2 ripple their own cards; any other value those of seat 3.
    const int from = seat >= 0 && seat <= 2 ? seat : 3;
    std::vector<CardItem*> cards;
    const SheddingSeat& slot = m_seats[static_cast<size_t>(from)];
    if (from == 0)
        cards = m_ownHand;
    else
        cards = slot.hand;
    cards.insert(cards.end(), slot.laidDown.begin(), slot.laidDown.end());
    cards.erase(std::remove(cards.begin(), cards.end(), nullptr), cards.end());
    if (cards.empty()) {
        if (callback)
            callback();
        return;
    }
    const float start = from == 0 ? 0 : kOthersDelay;
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i]->runAction(
            engine::Sequence::create({engine::DelayTime::create(start + static_cast<float>(i) * kRippleStep),
                                      engine::ScaleBy::create(kRippleHalf, kRippleGrow),
                                      engine::ScaleBy::create(kRippleHalf, 1 / kRippleGrow)}));
    }
    // The callback runs when the last card's ripple is over and a beat more, on the table's own
    // action: a card laid out again meanwhile (its actions stopped) cannot lose the outcome.
    const float last = start + static_cast<float>(cards.size() - 1) * kRippleStep;
    m_table.runAction(engine::Sequence::create(
        {engine::DelayTime::create(last + 3 * kRippleHalf), engine::CallFunc::create(std::move(callback))}));
}

void TaLaPlay::_showWaitBinGo(int seat) {
    SheddingSeat* slot = m_table.seatAt(seat);
    WSprite* holder = m_screen.waitHolder;
    if (!slot || !slot->avatar || !holder)
        return;
    const engine::Vec2 at = slot->avatar->getPosition();
    holder->setTag(seat + 1);
    holder->setVisible(true);
    holder->stopAllActions();
    holder->setPosition(at);
    holder->removeAllChildren();

    WSprite* picture = WSprite::create();
    picture->setScale(0.3f);
    engine::Animation frames;
    for (int n = kFirstWaitPicture; n <= kLastWaitPicture; ++n)
        frames.frames.push_back(resultPicture(n));
    frames.delayPerFrame = kFrameSeconds;
    picture->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    holder->addChild(picture);
    holder->setScale(0);

    _starBurst(at, engine::Vec2(0, 0), 0.4f, kBurstZ);

    // Every 0.25 s: a pulse while no level is declared; once one is, the picture of the level and
    // the growth that settles the holder.
    auto check = [this, holder, picture] {
        if (m_state.declaredLevel == -1) {
            holder->stopAllActions();
            holder->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.05, 1.2f), engine::ScaleTo::create(0.3, 1.0f)}));
            return;
        }
        picture->stopAllActions();
        holder->stopAllActions();
        picture->setFrame(resultPicture(m_state.declaredLevel - 1));
        // "Fast start, slow end": the exponential ease-out of the engine's set.
        holder->runAction(engine::Sequence::create(
            {engine::Ease::create(engine::ScaleTo::create(1.0, 1.8f), engine::Easing::ExponentialOut),
             engine::Ease::create(engine::ScaleTo::create(1.0, 1.0f), engine::Easing::ElasticOut)}));
    };
    holder->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.1, 1.0f), engine::CallFunc::create([picture, check] {
             picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
                 {engine::DelayTime::create(kFrameSeconds), engine::CallFunc::create(check)})));
         })}));
}

void TaLaPlay::_showRankOverHolder(int seat, int code, int flip) {
    SheddingSeat& slot = m_seats[static_cast<size_t>(seat)];
    WSprite* sign = slot.rankSign;
    WSprite* holder = m_screen.waitHolder;
    sign->stopAllActions();
    sign->setFrame(resultPicture(code));
    holder->setVisible(false);
    holder->setTag(kHolderIdle);
    const engine::Vec2 at = holder->getPosition();
    // Seat 2 sits at the top: its sign jumps down.
    const float side = seat == 2 ? -1.0f : 1.0f;
    sign->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sign->setPosition(at);
    sign->setScale(0.3f);
    sign->setVisible(true);
    sign->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.5, 0.4f),
         engine::Ease::create(engine::JumpTo::create(2.0, at + engine::Vec2(0, 70 * side), 90 * side, 1),
                              engine::Easing::BounceOut)}));
    if (flip == -1) {
        const float drop = 0.15f * sign->getContentSize().height;
        _starBurst(sign->getPosition() - engine::Vec2(0, drop), engine::Vec2(0, -200), 0.5f,
                   sign->getZOrder());
        return;
    }
    const float wait = static_cast<float>(code - 1) * 0.1f;
    sign->runAction(engine::Sequence::create(
        {engine::DelayTime::create(wait), engine::DelayTime::create(0.95),
         engine::ScaleTo::create(0.5, 0, 0.33f),
         engine::CallFunc::create([sign, flip] { sign->setFrame(resultPicture(flip)); }),
         engine::ScaleTo::create(0.2, 0.396f, 0.33f), engine::ScaleTo::create(0.1, 0.297f, 0.33f),
         engine::ScaleTo::create(0.05, 0.33f, 0.33f)}));
}

void TaLaPlay::_starBurst(const engine::Vec2& at, const engine::Vec2& gravity, float life, int z) {
    engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(kStars);
    stars->setPicture(kStar);
    stars->setEmitterMode(engine::ParticleSystem::EmitterMode::Gravity);
    // A burst: every particle leaves within a tenth of a second, in every direction.
    stars->setDuration(0.1f);
    stars->setEmissionRate(kStars / 0.1f);
    stars->setAngleVar(360);
    stars->setGravity(gravity);
    stars->setSpeed(140);
    stars->setLife(life);
    stars->setLifeVar(life);
    stars->setStartColor(engine::Color4F(1, 1, 1, 1));
    stars->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    stars->setEndColor(engine::Color4F(1, 1, 1, 1));
    stars->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(at);
    m_table.addChild(stars, z);
}
