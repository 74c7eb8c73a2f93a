// Sam and Tien len: the result of a game, the floating money labels, the rank signs, the effect
// pictures and the marks for what a loser was caught holding.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/shedding/SheddingScene.h"

namespace {

constexpr float kRaise = 40;
constexpr int kBetDialog = 34;
constexpr unsigned int kMatchSecondsTag = 107;
// Effect codes: a winner, a full hand kept, and what a loser was caught holding.
constexpr int kWinner = 99;
constexpr int kFullHand = 100;
constexpr int kTwos = 101;
constexpr int kFourPairsHeld = 102;
constexpr int kThreePairsHeld = 103;
constexpr int kFourHeld = 104;
constexpr int kLoneThree = 105;
constexpr int kRedTwos = 106;
constexpr int kSeatEffect = 50;

using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::MoveBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

const char* effectPicture(int code, bool tlmn123) {
    switch (code) {
        case 5:
            return "img_tlmn_5.png";
        case 7:
            return "img_tlmn_1.png";
        case 8:
            return "img_tlmn_4.png";
        case kWinner:
            return "img_tlmn_2.png";
        case kFullHand:
            return "img_tlmn_3.png";
        case kTwos:
            return tlmn123 ? "img_sam_thoi2_2.png" : "img_sam_thoi2.png";
        case kFourPairsHeld:
            return tlmn123 ? "img_sam_thoi4dt.png" : nullptr;
        case kThreePairsHeld:
            return tlmn123 ? "img_sam_thoi3dt.png" : nullptr;
        case kFourHeld:
            return tlmn123 ? "img_sam_thoi4.png" : nullptr;
        case kLoneThree:
            return tlmn123 ? "img_sam_thoi3bich.png" : nullptr;
        case kRedTwos:
            return tlmn123 ? "img_sam_thoi2_2.png" : nullptr;
        default:
            return nullptr;
    }
}

std::vector<StructCard> unflaggedTwos(const std::vector<StructCard>& cards) {
    std::vector<StructCard> twos;
    for (const StructCard& card : cards) {
        if (card.number == 2 && card.flag == 0)
            twos.push_back(card);
    }
    return twos;
}

}  // namespace

std::string SheddingScene::_moneyText(int change) {
    const long long magnitude = std::llabs(static_cast<long long>(change));
    return std::string(change < 0 ? "-" : "+") +
           WSupport::convertMoneyAndAddDot(static_cast<unsigned>(magnitude));
}

engine::Label* SheddingScene::_samMoneyLabel(SheddingAvatar* avatar, int seat, int change, unsigned balance) {
    for (StructTaLaPlayer& player : m_allPlayers) {
        if (player.userName == avatar->getName()) {
            player.balance = balance;
            break;
        }
    }
    _sortPlayer();
    avatar->setMoneyHaved(balance);
    if (change == 0)
        return nullptr;
    engine::Label* label = _samTakeLabel(seat);
    if (!label)
        return nullptr;
    label->setBMFontFilePath(change > 0 ? "font_score_1.fnt" : "font_score_2.fnt");
    label->setString(_moneyText(change));
    label->setVisible(true);
    return label;
}

engine::Label* SheddingScene::_samTakeLabel(int seat) {
    return m_screen.labels.take(seat, m_variant.name, "money label");
}

WSprite* SheddingScene::_samEffectSprite(int seat, const char* picture) {
    WSprite* sprite = _samTakeSprite(seat);
    if (!sprite)
        return nullptr;
    sprite->setOpacity(0);
    sprite->setScale(0);
    sprite->setRotation(0);
    sprite->setFrame(picture);
    sprite->setVisible(true);
    return sprite;
}

WSprite* SheddingScene::_samTakeSprite(int seat) {
    return m_screen.sprites.take(seat, m_variant.name, "effect sprite");
}

void SheddingScene::_samGiveBack(engine::Label* label) {
    m_screen.labels.giveBack(label);
}

void SheddingScene::_samGiveBack(WSprite* sprite) {
    m_screen.sprites.giveBack(sprite);
}

void SheddingScene::_showMoneyAdd(int seat, int change, unsigned balance, bool duringPlay) {
    if (seat == 0 && isSeated() && !isTournament()) {
        UserInfo* user = UserInfo::getInstance();
        if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
            user->setBalanceGold(balance);
        else
            user->setBalanceFree(balance);
        TopLayer::getInstance()->reloadBalanceMiniGames();
    }
    SheddingSeat* slot = _samSeat(seat);
    SheddingAvatar* avatar = slot ? slot->avatar : nullptr;
    if (!avatar || !avatar->isVisible())
        return;
    engine::Label* label = _samMoneyLabel(avatar, seat, change, balance);
    if (!label)
        return;
    const bool sam = _samIsSam();
    const Vec2 p = avatar->getPosition();
    const engine::Size s = avatar->getContentSize();
    const engine::Size l = label->getContentSize();
    const Vec2 b = p - Vec2(s.width / 2, s.height / 2);
    Vec2 at = b + Vec2(s.width / 2 + l.width / 2, 15);
    if (seat == 1) {
        at = b + Vec2(s.width / 2 - l.width / 2, 15);
    } else if (sam && (seat == 2 || (seat == 3 && !isTournament()))) {
        at = b + Vec2(s.width / 2, 0);
    }
    if (m_state.ownState != OwnState::Playing) {
        if (m_variant.placesResult) {
            at.y += 38.0f * static_cast<float>(slot->moneyLabels);
            ++slot->moneyLabels;
        } else {
            at.y += 50;
        }
    }
    label->setPosition(at);
    label->setScale(0.8f);
    if (duringPlay) {
        label->setOpacity(255);
        label->runAction(
            Sequence::create({MoveBy::create(2.75, Vec2(0, 75)), DelayTime::create(3.0),
                              engine::CallFunc::create([this, label] { _samGiveBack(label); })}));
        label->runAction(Sequence::create({DelayTime::create(4.75), FadeOut::create(2.0)}));
        return;
    }
    label->setScale(0);
    label->setOpacity(0);
    label->runAction(Sequence::create({DelayTime::create(0.1), ScaleTo::create(0.2, 0.96f),
                                       ScaleTo::create(0.1, 0.72f), ScaleTo::create(0.1, 0.8f)}));
    const float rise = sam && (seat == 2 || seat == 3) ? -35 : 35;
    label->runAction(Spawn::create({MoveBy::create(0.2, Vec2(0, rise)), FadeIn::create(0.5)}));
}

void SheddingScene::_showRank(int seat, int rank, int) {
    const bool tlmn123 = m_variant.placesResult;
    const int n = tlmn123 ? rank : (rank == 1 ? 9 : 10);
    if (n <= 0 || seat < 0 || seat >= m_variant.seats)
        return;
    SheddingSeat& slot = m_seats[static_cast<size_t>(seat)];
    WSprite* sign = slot.rankSign;
    SheddingAvatar* avatar = slot.avatar;
    const bool centre = seat == 0 && isSeated();
    if (!sign || (!centre && !avatar))
        return;
    sign->stopAllActions();
    sign->setFrame(TextFormat::fill("img_result_%d.png", n));
    sign->setAnchorPoint(Vec2(0.5f, 0.5f));
    sign->setScale(0);
    sign->setOpacity(0);
    sign->setVisible(true);
    const double d = (n - 1) * 0.1;
    const engine::Size& size = getVisibleSize();
    if (centre) {
        sign->setPosition(size.width / 2, size.height / 2);
        sign->runAction(Sequence::create({DelayTime::create(d), ScaleTo::create(0.3, 1.2f),
                                          ScaleTo::create(0.1, 0.95f), ScaleTo::create(0.05, 1.0f)}));
        sign->runAction(FadeIn::create(0.25));
        if (avatar) {
            const Vec2 home = avatar->getPosition() + Vec2(avatar->getContentSize().width / 2, 0);
            sign->runAction(Sequence::create(
                {DelayTime::create(2.0),
                 Spawn::create({ScaleTo::create(0.5, 0.33f), engine::MoveTo::create(0.5, home)})}));
        }
        return;
    }
    const Vec2 p = avatar->getPosition();
    const engine::Size s = avatar->getContentSize();
    const Vec2 below = p + Vec2(0, -s.height / 2);
    const Vec2 beside = p + Vec2(-s.width / 2, 0);
    const Vec2 up(0, 120);
    const Vec2 right(120, 0);
    Vec2 start = below;
    Vec2 v = up;
    double t = 0.9;
    switch (seat) {
        case 1:
            t = 0.45;
            if (m_state.seatCount < m_variant.seats) {
                start = beside;
                v = right;
            }
            break;
        case 2:
            start = beside;
            v = right;
            break;
        case 3:
            if (_samIsSam()) {
                start = beside;
                v = right;
            }
            break;
        default:
            break;
    }
    sign->setPosition(start);
    sign->runAction(Sequence::create({DelayTime::create(d), ScaleTo::create(0.3, 0.396f),
                                      ScaleTo::create(0.1, 0.3135f), ScaleTo::create(0.05, 0.33f)}));
    sign->runAction(Sequence::create({DelayTime::create(d), MoveBy::create(t, v)}));
    sign->runAction(FadeIn::create(0.15));
}

void SheddingScene::_showEffect(int seat, int code, bool autoRemove, int order) {
    if (seat < 0 || seat >= m_variant.seats)
        return;
    const bool tlmn123 = m_variant.placesResult;
    const char* picture = effectPicture(code, tlmn123);
    if (!picture)
        return;
    SheddingAvatar* avatar = m_seats[static_cast<size_t>(seat)].avatar;
    if (code >= kSeatEffect && !avatar)
        return;
    WSprite* sprite = _samEffectSprite(seat, picture);
    if (!sprite)
        return;
    if (tlmn123)
        sprite->setZOrder(900 + order);
    const engine::Size& size = getVisibleSize();
    auto giveBack = engine::CallFunc::create([this, sprite] { _samGiveBack(sprite); });
    if (code < kSeatEffect) {
        sprite->setRotation(-10);
        sprite->setPosition(size.width / 2, size.height / 2);
        sprite->setScale(3.0f);
        sprite->runAction(FadeIn::create(0.75));
        sprite->runAction(ScaleTo::create(0.75, 1.5f));
        sprite->runAction(Sequence::create({DelayTime::create(3.75), FadeOut::create(1.0), giveBack}));
        return;
    }
    auto later =
        Sequence::create({DelayTime::create(6.75), engine::CallFunc::create([this, sprite, autoRemove] {
                              if (autoRemove)
                                  _samGiveBack(sprite);
                          })});
    if (!tlmn123) {
        const bool own = seat == 0;
        sprite->setPosition(own ? Vec2(size.width / 2, avatar->getPositionY()) : avatar->getPosition());
        const float big = own ? 1.8f : 1.2f;
        const float small = own ? 1.35f : 0.9f;
        const float rest = own ? 1.5f : 1.0f;
        sprite->runAction(Sequence::create({DelayTime::create(1.0), ScaleTo::create(0.3, big),
                                            ScaleTo::create(0.15, small), ScaleTo::create(0.1, rest)}));
        sprite->runAction(FadeIn::create(0.75));
        sprite->runAction(engine::RotateBy::create(1.0, 360));
        sprite->runAction(later);
        return;
    }
    const double d = 1.0 + 0.3 * order;
    if (seat == 0) {
        sprite->setScale(1.4f);
        sprite->setPosition(size.width / 2, avatar->getPositionY());
        sprite->runAction(Sequence::create({DelayTime::create(d), FadeIn::create(0.75)}));
        sprite->runAction(
            Sequence::create({DelayTime::create(d), MoveBy::create(0.75, Vec2(0, 45.0f * order))}));
    } else {
        sprite->setScale(0.65f);
        const float dx = seat == 1 ? -20.0f : seat == 3 ? 20.0f : 0.0f;
        sprite->setPosition(avatar->getPosition() + Vec2(dx, 0));
        sprite->runAction(Sequence::create({DelayTime::create(d), FadeIn::create(0.75)}));
        float dy = 25.0f * order;
        if (sprite->getPositionY() >= size.height - 120) {
            sprite->setZOrder(900 - order);
            dy = -dy;
        }
        sprite->runAction(Sequence::create({DelayTime::create(d), MoveBy::create(0.75, Vec2(0, dy))}));
    }
    sprite->runAction(later);
}

void SheddingScene::_showThoiHai(const std::vector<StructTaLaPlayer>& players) {
    const bool sam = _samIsSam();
    const size_t fullHand = sam ? 10 : 13;
    for (const StructTaLaPlayer& player : players) {
        if (player.cards.empty() || player.cards.size() == fullHand)
            continue;
        const std::vector<StructCard> twos = unflaggedTwos(player.cards);
        if (twos.empty())
            continue;
        const int seat = _getPlayer(player.userName);
        SheddingSeat* slot = _samSeat(seat);
        if (!slot || seat == 0)
            continue;
        _showEffect(seat, kTwos, true);
        if (!sam)
            continue;
        // The server's list may name more twos than the seat still shows cards.
        const size_t n = std::min(twos.size(), slot->cards.size());
        for (size_t i = 0; i < n; ++i) {
            CardItem* card = slot->cards[i];
            card->stopAllActions();
            card->reset();
            card->setRotation(0);
            card->setCardNumber(twos[i].number);
            card->setCardType(twos[i].suit);
            card->upCard();
            card->setOpacity(0);
            card->runOpacityFadeInOut(0.2f, true);
            card->setCardMove(false);
            const float fi = static_cast<float>(i);
            const float fn = static_cast<float>(n);
            Vec2 v(30 * (fi + 1), 0);
            if (seat == 1)
                v = Vec2(-30 * (fn - fi), 0);
            else if (seat == 2 || seat == 3)
                v = Vec2(30 * (fi + 0.5f) - 15 * fn, -20);
            card->runAction(MoveBy::create(0.2, v));
        }
    }
}

void SheddingScene::_showThoiAnything(const std::vector<StructTaLaPlayer>& players, const int& mode) {
    std::vector<std::vector<int>> marks(static_cast<size_t>(m_variant.seats));
    TLMNAlgorithm* rules = TLMNAlgorithm::create();
    auto add = [&marks](int seat, int code) { marks[static_cast<size_t>(seat)].push_back(code); };
    for (const StructTaLaPlayer& player : players) {
        const int seat = _getPlayer(player.userName);
        if (player.cards.empty() || seat < 0 || seat >= m_variant.seats)
            continue;
        if (mode != 2 && player.cards.size() == 13) {
            add(seat, kFullHand);
            continue;
        }
        std::vector<StructCard> copy = player.cards;
        if (copy.size() == 1 && copy[0].number == 3 && copy[0].suit == 4) {
            add(seat, kLoneThree);
            copy.clear();
        }
        auto take = [&](int id) {
            const std::vector<StructCard> found = rules->getCardSet(copy, {id, 0}, 0);
            for (const StructCard& card : found)
                _removeCardInListCard(copy, card);
            return !found.empty();
        };
        const bool fourPairs = take(5);
        if (fourPairs)
            add(seat, kFourPairsHeld);
        if (take(7))
            add(seat, kFourHeld);
        if (!fourPairs && take(8))
            add(seat, kThreePairsHeld);
    }
    for (const StructTaLaPlayer& player : players) {
        const std::vector<StructCard> twos = unflaggedTwos(player.cards);
        const int seat = _getPlayer(player.userName);
        if (twos.empty() || seat < 0 || seat >= m_variant.seats)
            continue;
        const int code = twos[0].suit >= 3 ? kTwos : kRedTwos;
        std::vector<int>& list = marks[static_cast<size_t>(seat)];
        if (std::find(list.begin(), list.end(), code) == list.end())
            list.push_back(code);
    }
    for (size_t j = 0; j < marks.size(); ++j) {
        for (size_t k = 0; k < marks[j].size(); ++k)
            _showEffect(static_cast<int>(j), marks[j][k], false, static_cast<int>(k));
    }
}

void SheddingScene::_samReveal(int seat, const std::vector<StructTaLaPlayer>& players,
                               const std::string& userName, bool fullHandMark) {
    for (const StructTaLaPlayer& player : players) {
        if (player.userName != userName)
            continue;
        for (const StructCard& card : player.cards)
            _addUserUpCard(seat, card.number, card.suit);
        if (fullHandMark && player.cards.size() == (_samIsSam() ? 10u : 13u))
            _showEffect(seat, kFullHand, false, 0);
        return;
    }
}

void SheddingScene::_samCentreSign(int seat, const char* picture) {
    WSprite* sign = centreSign();
    SheddingSeat* slot = _samSeat(seat);
    if (!sign || !slot || !slot->avatar)
        return;
    const engine::Size& size = getVisibleSize();
    sign->stopAllActions();
    sign->setOpacity(0);
    sign->setVisible(true);
    sign->setScale(3.0f);
    sign->setFrame(picture);
    sign->setPosition(seat == 0 ? Vec2(size.width / 2, slot->avatar->getPositionY())
                                : slot->avatar->getPosition());
    sign->runAction(Spawn::create({FadeIn::create(0.8), ScaleTo::create(1.0, 1.0f)}));
}

void SheddingScene::_samResultNotify(const Message& message) {
    const bool sam = _samIsSam();
    const bool tlmn123 = m_variant.placesResult;
    if (m_variant.turnCountdown)
        _samStopTurnCountdown();
    if (SheddingAvatar* own = ownAvatar()) {
        if (!sam || isSeated())
            own->enableTouch(true);
    }
    TopLayer::getInstance()->dialogHidden(kBetDialog);
    const MpResultGameNotifyMessage::Reader notify(message);
    std::vector<StructPlayerResult> results;
    std::vector<StructTaLaPlayer> players;
    uint8_t type = 0;
    notify.getLstPlayerResult(results);
    notify.getResultType(type);
    notify.getLstPlayer(players);
    uint32_t matchSeconds = 0;
    if (isTournament() && message.getUInt32(kMatchSecondsTag, matchSeconds))
        m_state.readyCountdownStart = static_cast<uint8_t>(matchSeconds & 0xFF);
    m_state.roomState = RoomState::Waiting;
    m_state.ownState = OwnState::Fresh;
    m_state.freeLead = true;
    m_state.touchedCard = nullptr;
    m_state.dragging = false;
    m_state.dealing = false;
    m_state.firstPlay = false;
    m_state.currentSeat = -1;
    m_state.afterResult = true;
    m_inGame.clear();
    if (tlmn123) {
        for (SheddingSeat& seat : m_seats)
            seat.moneyLabels = 0;
    }
    if (isSeated() && (!sam || !isTournament()))
        m_screen.ready->setVisible(true);
    int topChange = 0;
    if (sam) {
        for (SheddingSeat& seat : m_seats) {
            if (!seat.announce)
                continue;
            seat.announce->stopAllActions();
            seat.announce->setScale(1.0f);
            seat.announce->setVisible(false);
        }
        for (const StructPlayerResult& r : results)
            topChange = std::max(topChange, r.change);
    }
    for (CardItem* card : m_ownHand) {
        if (!card->isRaised())
            continue;
        card->setPositionPrivate(card->getPositionPrivate() - Vec2(0, kRaise));
        card->setPosition(card->getPosition() - Vec2(0, kRaise));
        card->setRaised(false);
    }
    for (SheddingSeat& seat : m_seats) {
        if (seat.passMark)
            seat.passMark->setVisible(false);
        if (seat.readyMark)
            seat.readyMark->setVisible(false);
    }
    const bool tournament = isTournament();
    auto winner = [&](const StructPlayerResult& r) {
        if (sam && tournament)
            return r.change == topChange;
        return r.change >= 0;
    };
    auto timers = [this] {
        for (SheddingSeat& seat : m_seats) {
            if (!seat.avatar)
                continue;
            seat.avatar->stopAllActions();
            seat.avatar->stopTime();
        }
    };
    auto sound = [this](int seat, bool won, bool seatedOnly) {
        if (seat != 0 || (seatedOnly && !isSeated()))
            return;
        playEffect(won ? "snd_win.mp3" : "snd_lose.mp3");
    };
    auto rank = [this](int seat, bool won) { _showRank(seat, won ? 1 : 4, -1); };
    auto vibrate = [] { WHelper::getInstance()->vibrator("", 500); };
    // Each record with a screen seat, in list order.
    auto each = [&](auto step) {
        for (const StructPlayerResult& r : results) {
            const int seat = _getPlayer(r.userName);
            if (seat != -1)
                step(r, seat);
        }
    };
    auto money = [this](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
    };
    if (sam) {
        switch (type) {
            case 0:
                _showThoiHai(players);
                timers();
                each([&](const StructPlayerResult& r, int seat) {
                    money(r, seat);
                    rank(seat, winner(r));
                    sound(seat, winner(r), false);
                    _samReveal(seat, players, r.userName, true);
                });
                break;
            case 2:
                vibrate();
                timers();
                each([&](const StructPlayerResult& r, int seat) {
                    money(r, seat);
                    if (winner(r))
                        _showEffect(seat, kWinner, false);
                    sound(seat, winner(r), true);
                    rank(seat, winner(r));
                    _samReveal(seat, players, r.userName, false);
                });
                break;
            case 6:
            case 9:
                timers();
                each([&](const StructPlayerResult& r, int seat) {
                    money(r, seat);
                    sound(seat, r.change >= 0, type == 6);
                    if (tournament)
                        rank(seat, winner(r));
                    _samReveal(seat, players, r.userName, true);
                });
                break;
            case 7:
                vibrate();
                timers();
                each([&](const StructPlayerResult& r, int seat) {
                    money(r, seat);
                    const bool won = winner(r);
                    rank(seat, won);
                    if (won && seat != 0)
                        _samCentreSign(seat, "img_sam_win.png");
                    else
                        sound(seat, won, false);
                    _samReveal(seat, players, r.userName, true);
                });
                break;
            case 8:
                timers();
                each([&](const StructPlayerResult& r, int seat) {
                    money(r, seat);
                    const bool won = winner(r);
                    rank(seat, won);
                    sound(seat, won, false);
                    if (!won)
                        _samCentreSign(seat, "img_sam_lose.png");
                    _samReveal(seat, players, r.userName, true);
                });
                break;
            default:
                break;
        }
    } else if (type == 0) {
        if (tlmn123) {
            _showThoiAnything(players, -1);
            timers();
            for (const StructTaLaPlayer& p : players) {
                const int seat = _getPlayer(p.userName);
                if (seat != -1)
                    _showRank(seat, p.state, -1);
            }
            each([&](const StructPlayerResult& r, int seat) {
                money(r, seat);
                sound(seat, winner(r), true);
                _samReveal(seat, players, r.userName, false);
            });
        } else {
            _showThoiHai(players);
            timers();
            each([&](const StructPlayerResult& r, int seat) {
                money(r, seat);
                rank(seat, winner(r));
                sound(seat, winner(r), true);
                _samReveal(seat, players, r.userName, true);
            });
        }
    } else if (type == 1) {
        m_state.afterResult = false;
        if (isSeated())
            m_screen.ready->setVisible(true);
        const int count = std::min(m_variant.seats, m_state.seatCount);
        for (int s = 0; s < count; ++s) {
            SheddingAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
            if (!avatar)
                continue;
            avatar->stopAllActions();
            avatar->stopTime();
            _removeAllCardUser(s);
        }
        each(money);
        for (SheddingSeat& seat : m_seats) {
            if (seat.rankSign)
                seat.rankSign->setVisible(false);
        }
        _removeAllCardUser(-1);
        for (int s = 0; s < count; ++s) {
            if (m_seats[static_cast<size_t>(s)].avatar)
                _removeAllCardUser(s);
        }
        m_state.dealing = false;
    } else if (type == 2) {
        vibrate();
        if (tlmn123) {
            // The losers: the players without the record of each winner, looked up from the end.
            std::vector<StructTaLaPlayer> losers = players;
            for (const StructPlayerResult& r : results) {
                if (!winner(r))
                    continue;
                for (size_t k = losers.size(); k-- > 0;) {
                    if (losers[k].userName == r.userName) {
                        losers.erase(losers.begin() + static_cast<long>(k));
                        break;
                    }
                }
            }
            _showThoiAnything(losers, 2);
        }
        timers();
        each([&](const StructPlayerResult& r, int seat) {
            money(r, seat);
            if (winner(r))
                _showEffect(seat, kWinner, false, 0);
            if (!tlmn123)
                rank(seat, winner(r));
            sound(seat, winner(r), true);
            _samReveal(seat, players, r.userName, false);
        });
    }
    _samResultCountdown();
}

void SheddingScene::_samResultCountdown() {
    if (isTournament()) {
        unschedule(kAutoReadyTimer);
        _startMatchCountdown(m_state.readyCountdownStart);
    } else if (isSeated()) {
        _restartAutoReady();
    }
}
