// Ta La (both tables): the result of a game, the floating money labels, the rank signs and the
// effect pictures.
#include <algorithm>
#include <cstdint>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/shedding/TaLaPlay.h"

namespace {

constexpr unsigned int kMatchSecondsTag = 107;
constexpr int kPenaltyEffect = 2;
constexpr int kGlowCode = 6;
constexpr float kSeatSignScale = 0.33f;
constexpr int kEightCallU = 10;

// The sound of a sign shown in the centre, by its code.
const char* soundOf(int code, bool eight) {
    if (code == 6 || code == 8 || (eight && code > 11))
        return "snd_tala_u.mp3";
    if (code == 7)
        return "snd_tala_utron.mp3";
    return code == 1 ? "snd_win.mp3" : "snd_lose.mp3";
}

// The step of a sign's turn that shows the `flip` picture.
engine::Action* turnTo(WSprite* sign, int flip) {
    const std::string flipped = TextFormat::fill("img_result_%d.png", flip);
    return engine::CallFunc::create([sign, flipped] { sign->setFrame(flipped); });
}

void setOwnBalance(unsigned int balance) {
    if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
        UserInfo::getInstance()->setBalanceGold(balance);
    else
        UserInfo::getInstance()->setBalanceFree(balance);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

}  // namespace

void TaLaPlay::_taLaResultCommon(const Message& message, uint8_t& type,
                                 std::vector<StructPlayerResult>& records,
                                 std::vector<StructTaLaPlayer>& shown) {
    if (SheddingAvatar* own = m_table.ownAvatar())
        own->enableTouch(true);
    TopLayer::getInstance()->dialogHidden(34);
    const MpResultGameNotifyMessage::Reader notify(message);
    notify.getLstPlayerResult(records);
    notify.getResultType(type);
    notify.getLstPlayer(shown);
    // The eat and eaten stickers belong to the play: the result shows without them.
    m_screen.sprites.giveBackAll();
    std::string penalty;
    if (notify.getPenaltyPlayer(penalty) && !penalty.empty()) {
        const int seat = _taLaSeatOf(penalty);
        if (seat >= 0)
            _taLaShowEffect(seat, kPenaltyEffect, true);
    }
    if (m_table.isTournament()) {
        uint32_t seconds = 0;
        message.getUInt32(kMatchSecondsTag, seconds);
        m_state.readyCountdownStart = static_cast<uint8_t>(seconds & 0xFF);
    }
    m_state.roomState = RoomState::Running;
    m_state.ownState = OwnState::Finished;
    m_state.watching = false;
    m_state.layDown = true;
    m_state.send = true;
    m_state.sendPhase = true;
    m_table.playEffect("snd_upcard.mp3");
}

void TaLaPlay::_taLaResultCards(int seat, const std::vector<StructTaLaPlayer>& shown,
                                const std::string& name) {
    auto entry = std::find_if(shown.begin(), shown.end(),
                              [&](const StructTaLaPlayer& p) { return p.userName == name; });
    if (entry == shown.end())
        return;
    for (const StructCard& card : entry->cards)
        m_table._addUserUpCard(seat, card.number, card.suit);
}

void TaLaPlay::_taLaResultNotify(const Message& message) {
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    uint8_t type = 0;
    std::vector<StructPlayerResult> records;
    std::vector<StructTaLaPlayer> shown;
    _taLaResultCommon(message, type, records, shown);
    const bool u = !eight && type >= 2 && type <= 4;
    if (type == 0 || u)
        _taLaResultPlaces(type, records, shown);
    else if (!eight && type == 1)
        _taLaResultCancelled(records);
    else if (eight)
        // The U declaration's call and outcome; the tail below follows them as every type.
        _tala8UResult(message, type);
    _taLaResultTail(type);
}

// A game played out (type 0) or won by a U (types 2 to 4 at Ta La): each seat's money, sign and
// cards.
void TaLaPlay::_taLaResultPlaces(uint8_t type, const std::vector<StructPlayerResult>& records,
                                 const std::vector<StructTaLaPlayer>& shown) {
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    const bool u = !eight && type >= 2 && type <= 4;
    if (u)
        WHelper::getInstance()->vibrator("", 500);
    m_state.currentSeat = 0;
    _taLaStopSeats(false);
    if (!eight) {
        for (SheddingSeat& seat : m_seats)
            seat.laidDownFlag = false;
    }
    for (size_t j = 0; j < records.size(); ++j) {
        const StructPlayerResult& record = records[j];
        const int s = _taLaSeatOf(record.userName);
        if (s < 0)
            continue;
        _taLaShowMoneyAdd(s, record.change, record.balance, false);
        if (u)
            _taLaShowRank(s, j == 0 ? 4 + type : (type == 4 ? 5 : 4), -1);
        else if (!m_seats[static_cast<size_t>(s)].laidDown.empty())
            _taLaShowRank(s, static_cast<int>(j) + 1, -1);
        else
            _taLaShowRank(s, 5, j == 0 ? 1 : -1);
        if (type == 0 && !eight && !m_table.isSeated() && s == 0) {
            for (CardItem* card : m_ownHand) {
                card->setCardNumber(0);
                card->setCardType(0);
            }
        }
        _taLaResultCards(s, shown, record.userName);
    }
}

// Every seat's clock stops (and, with `clearCards`, its cards go back to the pool).
void TaLaPlay::_taLaStopSeats(bool clearCards) {
    const int count = std::min(m_variant.seats, m_state.seatCount);
    for (int s = 0; s < count; ++s) {
        if (SheddingAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar) {
            avatar->stopAllActions();
            avatar->stopTime();
            if (clearCards)
                m_table._removeAllCardUser(s);
        }
    }
}

// A game that did not start (type 1 at Ta La): the money back and the table waiting again.
void TaLaPlay::_taLaResultCancelled(const std::vector<StructPlayerResult>& records) {
    if (m_table.isSeated())
        m_screen.ready->setVisible(true);
    m_state.currentSeat = -1;
    m_state.drawn = true;
    m_state.touchedCard = nullptr;
    m_state.startingPlayer.clear();
    m_state.roomState = RoomState::Waiting;
    m_state.ownState = OwnState::Waiting;
    _taLaStopSeats(true);
    for (SheddingSeat& seat : m_seats)
        seat.laidDownFlag = false;
    for (const StructPlayerResult& record : records) {
        const int s = _taLaSeatOf(record.userName);
        if (s >= 0)
            _taLaShowMoneyAdd(s, record.change, record.balance, false);
    }
    for (SheddingSeat& seat : m_seats) {
        if (seat.rankSign)
            seat.rankSign->setVisible(false);
    }
    m_state.dealing = false;
}

// Every result ends with the seats laid out again at Ta La 8, and the ready or match clock.
void TaLaPlay::_taLaResultTail(uint8_t type) {
    if (m_variant.rules == CardRules::TaLaEight) {
        const int count = std::min(m_variant.seats, m_state.seatCount);
        for (int s = 0; s < count; ++s) {
            m_table._sortCardOtherUser(s, false);
            m_table._sortDownOtherUser(s, false);
        }
        // The call to declare a U ends no game: no ready countdown runs under the chooser.
        if (type == kEightCallU) {
            m_table.unschedule(SheddingScene::kAutoReadyTimer);
            m_screen.readyClock->setVisible(false);
        } else {
            _taLaReadyClock(false);
        }
    } else if (m_table.isTournament()) {
        _taLaReadyClock(true);
    } else if (m_table.isSeated()) {
        _taLaReadyClock(false);
    }
}

void TaLaPlay::_taLaReadyClock(bool match) {
    if (match) {
        m_table.unschedule(SheddingScene::kAutoReadyTimer);
        m_table._startMatchCountdown(m_state.readyCountdownStart);
    } else {
        m_table._restartAutoReady();
    }
}

void TaLaPlay::_taLaShowMoneyAdd(int seat, int change, unsigned int balance, bool animate) {
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    if (seat == 0 && (eight || (m_table.isSeated() && !m_table.isTournament())))
        setOwnBalance(balance);
    SheddingSeat* row = seat >= 0 ? m_table.seatAt(seat) : nullptr;
    SheddingAvatar* avatar = row ? row->avatar : nullptr;
    if (!avatar || !avatar->isVisible())
        return;
    // The result's label takes the place of an eat's label of the seat still rising there: the
    // two would lie on each other, and the balance already holds the eat.
    if (!animate)
        m_table._giveBackSeatLabels(seat);
    engine::Label* label = m_table._seatMoneyLabel(avatar, seat, change, balance);
    if (!label)
        return;
    label->setOpacity(255);
    label->setScale(0.8f);
    const float width = label->getContentSize().width * 0.8f;
    if (animate) {
        // An eat's label rises where it crosses neither a name nor a balance nor a card: a side
        // seat's from just above its frame, the top seat's beside it (away from the table's
        // middle) up to the frame's edge, the own seat's a short way into the place its result
        // label takes, between the own hand and the side column above.
        const engine::Size widget = avatar->getContentSize();
        const engine::Vec2 p = avatar->getPosition();
        const engine::Size& screen = m_table.getVisibleSize();
        const float height = label->getContentSize().height * 0.8f;
        constexpr float kRise = 75;
        constexpr float kOwnRise = 15;
        engine::Vec2 at;
        float rise = kRise;
        if (seat == 0) {
            rise = kOwnRise;
            at = m_table._resultPlaces(0, *avatar, width).money - engine::Vec2(0, rise);
        } else if (p.y > 0.7f * screen.height) {
            at = m_table._resultPlaces(seat, *avatar, width).money;
            rise = std::max(0.0f, std::min(kRise, screen.height - height / 2 - at.y));
        } else {
            const float half = width / 2;
            at = p + engine::Vec2(seat == 1 ? -half : half, widget.height / 2 + height / 2);
        }
        label->setPosition(at);
        label->runAction(engine::Sequence::create(
            {engine::MoveBy::create(2.75, engine::Vec2(0, rise)), engine::DelayTime::create(3),
             engine::CallFunc::create([this, label] { m_table._giveBack(label); })}));
        label->runAction(
            engine::Sequence::create({engine::DelayTime::create(4.75), engine::FadeOut::create(2)}));
        return;
    }
    // A result's label stays: it rises into a place of its own beside the seat, where it covers
    // neither the seat's name and balance nor its sign.
    label->setPosition(m_table._resultPlaces(seat, *avatar, width).money - engine::Vec2(0, 75));
    label->setScale(0);
    label->setOpacity(0);
    label->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.1),
         engine::Spawn::create({engine::Sequence::create({engine::ScaleTo::create(0.2, 0.96f),
                                                          engine::ScaleTo::create(0.1, 0.72f),
                                                          engine::ScaleTo::create(0.1, 0.8f)}),
                                engine::MoveBy::create(0.2, engine::Vec2(0, 75)),
                                engine::FadeIn::create(0.5)})}));
}

void TaLaPlay::_taLaShowRank(int seat, int code, int flip) {
    if (seat < 0 || seat > 3 || seat >= m_variant.seats)
        return;
    WSprite* sign = m_seats[static_cast<size_t>(seat)].rankSign;
    if (!sign)
        return;
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    const bool centre = seat == 0 && (eight || m_table.isSeated());
    SheddingSeat* row = m_table.seatAt(seat);
    SheddingAvatar* avatar = row ? row->avatar : nullptr;
    if (!centre && !avatar)
        return;
    // Ta La 8: a U's sign at a seat whose U was awaited takes the waiting holder's place.
    const WSprite* holder = m_screen.waitHolder;
    if (eight && seat > 0 && code > 10 && holder && holder->isVisible() && holder->getTag() == seat + 1) {
        _showRankOverHolder(seat, code, flip);
        return;
    }
    sign->stopAllActions();
    sign->setFrame(TextFormat::fill("img_result_%d.png", code));
    sign->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sign->setScale(0);
    sign->setOpacity(0);
    sign->setVisible(true);
    if (centre)
        _taLaCentreRank(sign, code, flip);
    else
        _taLaSeatRank(sign, *avatar, seat, code, flip);
}

// The own sign in the table's centre: it pops, glows for a U, turns over to `flip` and settles
// beside the own seat.
void TaLaPlay::_taLaCentreRank(WSprite* sign, int code, int flip) {
    const engine::Size& size = m_table.getVisibleSize();
    sign->setPosition(size.width / 2, size.height / 2);
    sign->runAction(engine::Sequence::create(
        {engine::DelayTime::create((code - 1) * 0.1), engine::ScaleTo::create(0.3, 1.2f),
         engine::ScaleTo::create(0.1, 0.95f), engine::ScaleTo::create(0.05, 1.0f)}));
    sign->runAction(engine::FadeIn::create(0.25));
    engine::Sprite* glow = m_table.m_resultGlow.get();
    glow->removeFromParent();
    if (code == kGlowCode) {
        const engine::Size picture = sign->getContentSize();
        glow->setPosition(picture.width / 2, picture.height / 2);
        sign->addChild(glow, -1);
    }
    m_table.playEffect(soundOf(code, m_variant.rules == CardRules::TaLaEight));
    if (flip != -1) {
        sign->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.95), engine::ScaleTo::create(0.5, 0, 1), turnTo(sign, flip),
             engine::ScaleTo::create(0.2, 1.2f, 1), engine::ScaleTo::create(0.1, 0.9f, 1),
             engine::ScaleTo::create(0.05, 1, 1)}));
    }
    if (SheddingAvatar* own = m_table.ownAvatar()) {
        const engine::Vec2 beside = m_table._resultPlaces(0, *own, 0).sign;
        sign->runAction(
            engine::Sequence::create({engine::DelayTime::create(2.0),
                                      engine::Spawn::create({engine::ScaleTo::create(0.5, kSeatSignScale),
                                                             engine::MoveTo::create(0.5, beside)})}));
    }
}

// Another seat's sign rises from its widget, towards the table (sideways at the top seat).
void TaLaPlay::_taLaSeatRank(WSprite* sign, const SheddingAvatar& avatar, int seat, int code, int flip) {
    const double wait = (code - 1) * 0.1;
    const engine::Size widget = avatar.getContentSize();
    const bool sideways = seat == 2 || (seat <= 1 && m_state.seatCount == 2);
    const engine::Vec2 offset =
        sideways ? engine::Vec2(-widget.width / 2, 0) : engine::Vec2(0, -widget.height / 2);
    // It comes out of the widget towards the place beside it that leaves the name and the money
    // label free.
    const engine::Vec2 rise = m_table._resultPlaces(seat, avatar, 0).sign - avatar.getPosition() - offset;
    const double time = seat >= 2 ? 0.9 : 0.45;
    sign->setPosition(avatar.getPosition() + offset);
    sign->runAction(engine::Sequence::create(
        {engine::DelayTime::create(wait), engine::ScaleTo::create(0.3, 0.396f),
         engine::ScaleTo::create(0.1, 0.3135f), engine::ScaleTo::create(0.05, kSeatSignScale)}));
    sign->runAction(
        engine::Sequence::create({engine::DelayTime::create(wait), engine::MoveBy::create(time, rise)}));
    sign->runAction(engine::FadeIn::create(0.15));
    if (flip != -1) {
        sign->runAction(
            engine::Sequence::create({engine::DelayTime::create(wait), engine::DelayTime::create(0.95),
                                      engine::ScaleTo::create(0.5, 0, kSeatSignScale), turnTo(sign, flip),
                                      engine::ScaleTo::create(0.2, 0.396f, kSeatSignScale),
                                      engine::ScaleTo::create(0.1, 0.297f, kSeatSignScale),
                                      engine::ScaleTo::create(0.05, kSeatSignScale, kSeatSignScale)}));
    }
}

void TaLaPlay::_taLaShowEffect(int seat, int code, bool autoHide) {
    static constexpr const char* kPictures[] = {"img_tala_1.png", "img_tala_2.png", "img_tala_3.png"};
    if (seat < 0 || seat > 3 || code < 0 || code > 2)
        return;
    SheddingSeat* row = m_table.seatAt(seat);
    SheddingAvatar* avatar = row ? row->avatar : nullptr;
    if (!avatar)
        return;
    WSprite* sprite = m_table._seatEffectSprite(seat, kPictures[code]);
    if (!sprite)
        return;
    // Every seat's sticker, the own one too, stands on the seat's widget: at the table's centre
    // the own sticker lay over the own hand.
    sprite->setPosition(avatar->getPosition());
    sprite->runAction(engine::FadeIn::create(0.75));
    sprite->runAction(engine::RotateBy::create(1.0, 360));
    sprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(1.0), engine::ScaleTo::create(0.3, 0.96f),
                                  engine::ScaleTo::create(0.15, 0.72f), engine::ScaleTo::create(0.1, 0.8f)}));
    if (!autoHide)
        return;
    sprite->runAction(
        engine::Sequence::create({engine::DelayTime::create(6.75),
                                  engine::CallFunc::create([this, sprite] { m_table._giveBack(sprite); })}));
}
