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
#include "tables/shedding/SamTienLenPlay.h"

namespace {

// Height in points by which a raised own card stands above its row. _samLowerOwnHand subtracts it
// from both stored positions, so it has to equal the step used when the card was raised, or the
// hand ends up off its row.
constexpr float kRaise = 40;
// Dialog id that _samResultNotify hides as soon as a result arrives.
constexpr int kBetDialog = 34;
// Field of the result notify that is read directly from the message, and only at a tournament. It
// holds the seconds for the match countdown.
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
// Splits the effect codes in two. Codes below 50 belong to a play and show in the table's centre
// without needing a seat widget; codes from 50 up are placed on a seat's widget and are dropped
// when the seat has none.
constexpr int kSeatEffect = 50;

using engine::DelayTime;
using engine::FadeIn;
using engine::FadeOut;
using engine::MoveBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

// The picture of each effect code, at Sam and TLMN and at TLMN123 (none: the table has no such
// effect).
struct EffectPicture {
    int code;
    const char* picture;
    // Used when the variant has placesResult; `picture` serves the other tables.
    const char* placesPicture;
};

// A null picture switches that code off for the table. A new code needs a row here, because
// _showEffect silently ignores codes it cannot find.
constexpr EffectPicture kEffectPictures[] = {
    {5, "img_tlmn_5.png", "img_tlmn_5.png"},          {7, "img_tlmn_1.png", "img_tlmn_1.png"},
    {8, "img_tlmn_4.png", "img_tlmn_4.png"},          {kWinner, "img_tlmn_2.png", "img_tlmn_2.png"},
    {kFullHand, "img_tlmn_3.png", "img_tlmn_3.png"},  {kTwos, "img_sam_thoi2.png", "img_sam_thoi2_2.png"},
    {kFourPairsHeld, nullptr, "img_sam_thoi4dt.png"}, {kThreePairsHeld, nullptr, "img_sam_thoi3dt.png"},
    {kFourHeld, nullptr, "img_sam_thoi4.png"},        {kLoneThree, nullptr, "img_sam_thoi3bich.png"},
    {kRedTwos, nullptr, "img_sam_thoi2_2.png"},
};

// Returns null both for an unknown code and for a code the table does not show, so the caller
// needs a single check for the two cases.
const char* effectPicture(int code, bool tlmn123) {
    for (const EffectPicture& row : kEffectPictures) {
        if (row.code == code)
            return tlmn123 ? row.placesPicture : row.picture;
    }
    return nullptr;
}

// Copies out the twos whose flag is 0, in hand order. The order matters to _showThoiAnything,
// which picks its mark from the first two returned.
std::vector<StructCard> unflaggedTwos(const std::vector<StructCard>& cards) {
    std::vector<StructCard> twos;
    for (const StructCard& card : cards) {
        if (card.number == 2 && card.flag == 0)
            twos.push_back(card);
    }
    return twos;
}

// TLMN123: the marks of what a hand was caught holding: a lone three of spades, four pairs in a
// row, four of a kind, three pairs in a row (not beside four pairs).
void heldSets(const std::vector<StructCard>& cards, std::vector<int>& marks) {
    // Works on a copy because every set found is taken out of it, so one card cannot count towards
    // two marks.
    std::vector<StructCard> copy = cards;
    if (copy.size() == 1 && copy[0].number == 3 && copy[0].suit == 4) {
        marks.push_back(kLoneThree);
        // Emptying the copy leaves the searches below nothing to find, so a lone three gets this
        // mark only.
        copy.clear();
    }
    TLMNAlgorithm* rules = TLMNAlgorithm::create();
    // Searches for one kind of set, removes its cards from the copy and tells whether there was
    // one. The order of the calls therefore decides which set claims a card that would fit
    // several.
    auto take = [&](int id) {
        const std::vector<StructCard> found = rules->getCardSet(copy, {id, 0}, 0);
        for (const StructCard& card : found)
            SheddingScene::_removeCardInListCard(copy, card);
        return !found.empty();
    };
    const bool fourPairs = take(5);
    if (fourPairs)
        marks.push_back(kFourPairsHeld);
    if (take(7))
        marks.push_back(kFourHeld);
    // Four pairs in a row already contain three in a row, so the smaller mark is tested only when
    // the larger one was not given.
    if (!fourPairs && take(8))
        marks.push_back(kThreePairsHeld);
}

// Writes the balance to the purse the current game level plays for, gold for money type 1 and free
// otherwise, then has the top layer reload the balances it shows for the mini games.
void storeOwnBalance(unsigned balance) {
    UserInfo* user = UserInfo::getInstance();
    if (configuration::Config::getTypeMoneyForGameLevel(-1) == 1)
        user->setBalanceGold(balance);
    else
        user->setBalanceFree(balance);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

}  // namespace

// Shows a change in one of two ways. During play the label floats up, fades and is given back;
// after a result it pops into a reserved place beside the seat and stays there.
void SamTienLenPlay::_showMoneyAdd(int seat, int change, unsigned balance, bool duringPlay) {
    // Done before the widget checks, so the own balance is stored even when no label can be shown.
    // A watcher's seat 0 belongs to someone else, and a tournament balance is not written to the
    // user's purse.
    if (seat == 0 && m_table.isSeated() && !m_table.isTournament())
        storeOwnBalance(balance);
    SheddingSeat* slot = _samSeat(seat);
    SheddingAvatar* avatar = slot ? slot->avatar : nullptr;
    if (!avatar || !avatar->isVisible())
        return;
    engine::Label* label = m_table._seatMoneyLabel(avatar, seat, change, balance);
    if (!label)
        return;
    // This place holds for a label during play. A result's label is moved again below, once its
    // width is known.
    label->setPosition(_samMoneyPlace(*slot, seat, label->getContentSize()));
    label->setScale(0.8f);
    if (duringPlay) {
        label->setOpacity(255);
        label->runAction(
            Sequence::create({MoveBy::create(2.75, Vec2(0, 75)), DelayTime::create(3.0),
                              engine::CallFunc::create([this, label] { m_table._giveBack(label); })}));
        label->runAction(Sequence::create({DelayTime::create(4.75), FadeOut::create(2.0)}));
        return;
    }
    // A result's label stays: it rises into a place of its own beside the seat, where it covers
    // neither the seat's name and balance nor its sign.
    const float rise = _samIsSam() && (seat == 2 || seat == 3) ? -35 : 35;
    // Measured at 0.8 because that is the scale the label rests at after its pop (0, 0.96, 0.72,
    // 0.8).
    const float width = label->getContentSize().width * 0.8f;
    // The label starts one `rise` away from its final place, and the MoveBy below brings it
    // exactly there. With rise 35 it comes up from 35 below; with -35, at Sam's seats 2 and 3, it
    // comes down from 35 above.
    label->setPosition(m_table._resultPlaces(seat, *avatar, width).money - Vec2(0, rise));
    label->setScale(0);
    label->setOpacity(0);
    label->runAction(Sequence::create({DelayTime::create(0.1), ScaleTo::create(0.2, 0.96f),
                                       ScaleTo::create(0.1, 0.72f), ScaleTo::create(0.1, 0.8f)}));
    label->runAction(Spawn::create({MoveBy::create(0.2, Vec2(0, rise)), FadeIn::create(0.5)}));
}

// Where a seat's money label starts, by its widget; labels after the game stack up (TLMN123).
Vec2 SamTienLenPlay::_samMoneyPlace(SheddingSeat& slot, int seat, const engine::Size& l) {
    const Vec2 p = slot.avatar->getPosition();
    const engine::Size s = slot.avatar->getContentSize();
    const Vec2 b = p - Vec2(s.width / 2, s.height / 2);
    // By default the label begins at the widget's horizontal middle and runs right. Seat 1 mirrors
    // this and runs left, while Sam's top seats centre the label under the widget.
    Vec2 at = b + Vec2(s.width / 2 + l.width / 2, 15);
    if (seat == 1)
        at = b + Vec2(s.width / 2 - l.width / 2, 15);
    else if (_samIsSam() && (seat == 2 || (seat == 3 && !m_table.isTournament())))
        at = b + Vec2(s.width / 2, 0);
    // Results never take this exit, because _samResetForResult has already set the own state to
    // Fresh.
    if (m_state.ownState == OwnState::Playing)
        return at;
    if (m_variant.placesResult) {
        // Each label of a seat goes 38 higher than the one before: the first at +0, the second at
        // +38, the third at +76. The count starts again at 0 with each result.
        at.y += 38.0f * static_cast<float>(slot.moneyLabels);
        ++slot.moneyLabels;
    } else {
        at.y += 50;
    }
    return at;
}

void SamTienLenPlay::_showRank(int seat, int rank, int) {
    // Tables with places show the place itself as picture number. The others know only two
    // pictures, 9 for rank 1 and 10 for any other rank. A place of 0 or less shows no sign.
    const int n = m_variant.placesResult ? rank : (rank == 1 ? 9 : 10);
    if (n <= 0 || seat < 0 || seat >= m_variant.seats)
        return;
    SheddingSeat& slot = m_seats[static_cast<size_t>(seat)];
    WSprite* sign = slot.rankSign;
    SheddingAvatar* avatar = slot.avatar;
    // Only a seated player's own sign opens in the centre. For a watcher seat 0 is treated like
    // any other seat and so needs a widget.
    const bool centre = seat == 0 && m_table.isSeated();
    if (!sign || (!centre && !avatar))
        return;
    // A sign still moving from an earlier result would otherwise keep changing the scale and
    // position set here.
    sign->stopAllActions();
    sign->setFrame(TextFormat::fill("img_result_%d.png", n));
    sign->setAnchorPoint(Vec2(0.5f, 0.5f));
    sign->setScale(0);
    sign->setOpacity(0);
    sign->setVisible(true);
    // Signs appear one after another by picture number: place 1 at once and place 3 after 0.2 s,
    // or winners after 0.8 s and losers after 0.9 s where pictures 9 and 10 are used.
    const double d = (n - 1) * 0.1;
    if (centre)
        _samCentreRank(sign, avatar, d);
    else
        _samSeatRank(sign, *avatar, seat, d);
}

// The own sign pops in the table's centre and settles beside the own seat.
void SamTienLenPlay::_samCentreRank(WSprite* sign, SheddingAvatar* avatar, double delay) {
    const engine::Size& size = m_table.getVisibleSize();
    sign->setPosition(size.width / 2, size.height / 2);
    sign->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0.3, 1.2f),
                                      ScaleTo::create(0.1, 0.95f), ScaleTo::create(0.05, 1.0f)}));
    sign->runAction(FadeIn::create(0.25));
    // Without an own widget there is no place to settle beside, so the sign stays in the centre.
    if (!avatar)
        return;
    const Vec2 home = m_table._resultPlaces(0, *avatar, 0).sign;
    // The pop must be over before this starts, since both change the scale. With picture 10 it
    // ends at 0.9 + 0.45 = 1.35 s, well before the 2 s wait runs out.
    sign->runAction(
        Sequence::create({DelayTime::create(2.0),
                          Spawn::create({ScaleTo::create(0.5, 0.33f), engine::MoveTo::create(0.5, home)})}));
}

// Another seat's sign rises from its widget: up from below it, or sideways from its side at the
// top seats (and at seat 1 of a table with fewer seats laid out).
void SamTienLenPlay::_samSeatRank(WSprite* sign, const SheddingAvatar& avatar, int seat, double delay) {
    const Vec2 p = avatar.getPosition();
    const engine::Size s = avatar.getContentSize();
    const bool sideways =
        seat == 2 || (seat == 1 && m_state.seatCount < m_variant.seats) || (seat == 3 && _samIsSam());
    const Vec2 start = sideways ? p + Vec2(-s.width / 2, 0) : p + Vec2(0, -s.height / 2);
    // It comes out of the widget towards the place beside it that leaves the name and the money
    // label free.
    const Vec2 v = m_table._resultPlaces(seat, avatar, 0).sign - start;
    const double t = seat == 1 ? 0.45 : 0.9;
    sign->setPosition(start);
    // The same pop as the centre sign at a third of the size: 0.396 and 0.3135 are 1.2 and 0.95
    // times the resting 0.33.
    sign->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0.3, 0.396f),
                                      ScaleTo::create(0.1, 0.3135f), ScaleTo::create(0.05, 0.33f)}));
    sign->runAction(Sequence::create({DelayTime::create(delay), MoveBy::create(t, v)}));
    // The fade needs no delay of its own, because the sign has scale 0 until the delayed pop
    // begins.
    sign->runAction(FadeIn::create(0.15));
}

// Looks up the picture, takes a sprite from the table and hands it to one of three animations:
// centre, single seat or stacked. Nothing is shown for a seat out of range, a code without a
// picture or a seat effect without a widget.
void SamTienLenPlay::_showEffect(int seat, int code, bool autoRemove, int order) {
    if (seat < 0 || seat >= m_variant.seats)
        return;
    const bool tlmn123 = m_variant.placesResult;
    const char* picture = effectPicture(code, tlmn123);
    if (!picture)
        return;
    SheddingAvatar* avatar = m_seats[static_cast<size_t>(seat)].avatar;
    if (code >= kSeatEffect && !avatar)
        return;
    WSprite* sprite = m_table._seatEffectSprite(seat, picture);
    if (!sprite)
        return;
    // Raises each further effect of a seat above the one before it. _samStackedEffect turns this
    // round for seats near the top edge.
    if (tlmn123)
        sprite->setZOrder(900 + order);
    if (code < kSeatEffect) {
        _samCentreEffect(sprite);
        return;
    }
    // Seat effects go back to the table after 6.75 s only with autoRemove; otherwise this sequence
    // ends without doing anything and the sprite stays. Centre effects have returned by now, as
    // they always give their sprite back.
    auto later =
        Sequence::create({DelayTime::create(6.75), engine::CallFunc::create([this, sprite, autoRemove] {
                              if (autoRemove)
                                  m_table._giveBack(sprite);
                          })});
    if (tlmn123)
        _samStackedEffect(sprite, *avatar, seat, order);
    else
        _samSeatEffect(sprite, *avatar, seat);
    sprite->runAction(later);
}

// A play's effect in the table's centre, gone after a few seconds.
void SamTienLenPlay::_samCentreEffect(WSprite* sprite) {
    const engine::Size& size = m_table.getVisibleSize();
    auto giveBack = engine::CallFunc::create([this, sprite] { m_table._giveBack(sprite); });
    sprite->setRotation(-10);
    sprite->setPosition(size.width / 2, size.height / 2);
    // Starts at twice its resting size and shrinks to 1.5 while fading in, so it seems to land on
    // the table.
    sprite->setScale(3.0f);
    sprite->runAction(FadeIn::create(0.75));
    sprite->runAction(ScaleTo::create(0.75, 1.5f));
    sprite->runAction(Sequence::create({DelayTime::create(3.75), FadeOut::create(1.0), giveBack}));
}

// A seat's effect spins in over its widget (larger for the own seat, in the middle).
void SamTienLenPlay::_samSeatEffect(WSprite* sprite, const SheddingAvatar& avatar, int seat) {
    const engine::Size& size = m_table.getVisibleSize();
    const bool own = seat == 0;
    sprite->setPosition(own ? Vec2(size.width / 2, avatar.getPositionY()) : avatar.getPosition());
    const float big = own ? 1.8f : 1.2f;
    const float small = own ? 1.35f : 0.9f;
    const float rest = own ? 1.5f : 1.0f;
    // The pop waits 1 s, the length of the full turn below, so the sprite swells only once it has
    // stopped spinning.
    sprite->runAction(Sequence::create({DelayTime::create(1.0), ScaleTo::create(0.3, big),
                                        ScaleTo::create(0.15, small), ScaleTo::create(0.1, rest)}));
    sprite->runAction(FadeIn::create(0.75));
    sprite->runAction(engine::RotateBy::create(1.0, 360));
}

// TLMN123: several effects of one seat stack up over its widget (down from the top seats).
void SamTienLenPlay::_samStackedEffect(WSprite* sprite, const SheddingAvatar& avatar, int seat, int order) {
    const engine::Size& size = m_table.getVisibleSize();
    // Each further effect starts 0.3 s later. For order 2 that is 1.6 s, and at the own seat it
    // then moves 2 * 45 = 90 up.
    const double d = 1.0 + 0.3 * order;
    if (seat == 0) {
        sprite->setScale(1.4f);
        sprite->setPosition(size.width / 2, avatar.getPositionY());
        sprite->runAction(Sequence::create({DelayTime::create(d), FadeIn::create(0.75)}));
        sprite->runAction(
            Sequence::create({DelayTime::create(d), MoveBy::create(0.75, Vec2(0, 45.0f * order))}));
        return;
    }
    sprite->setScale(0.65f);
    const float dx = seat == 1 ? -20.0f : seat == 3 ? 20.0f : 0.0f;
    sprite->setPosition(avatar.getPosition() + Vec2(dx, 0));
    sprite->runAction(Sequence::create({DelayTime::create(d), FadeIn::create(0.75)}));
    float dy = 25.0f * order;
    // Within 120 of the top edge there is no room to stack upwards, so the stack grows down and
    // the draw order is reversed, leaving the first effect on top. Order 2 moves 50 down instead
    // of 50 up.
    if (sprite->getPositionY() >= size.height - 120) {
        sprite->setZOrder(900 - order);
        dy = -dy;
    }
    sprite->runAction(Sequence::create({DelayTime::create(d), MoveBy::create(0.75, Vec2(0, dy))}));
}

// Runs before the hands are revealed, so the twos are shown on the cards the seat still has from
// play. The own seat is left out.
void SamTienLenPlay::_showThoiHai(const std::vector<StructTaLaPlayer>& players) {
    const bool sam = _samIsSam();
    const size_t fullHand = sam ? 10 : 13;
    for (const StructTaLaPlayer& player : players) {
        // An empty hand has nothing to mark. A full hand is passed over because _samReveal gives
        // it the full-hand mark instead.
        if (player.cards.empty() || player.cards.size() == fullHand)
            continue;
        const std::vector<StructCard> twos = unflaggedTwos(player.cards);
        if (twos.empty())
            continue;
        const int seat = m_table._getPlayer(player.userName);
        SheddingSeat* slot = _samSeat(seat);
        if (!slot || seat == 0)
            continue;
        _showEffect(seat, kTwos, true);
        if (sam)
            _samShowTwos(*slot, seat, twos);
    }
}

// Sam: the seat's twos turn face up and move out of its row. The server's list may name more twos
// than the seat still shows cards.
void SamTienLenPlay::_samShowTwos(SheddingSeat& slot, int seat, const std::vector<StructCard>& twos) {
    const size_t n = std::min(twos.size(), slot.cards.size());
    for (size_t i = 0; i < n; ++i) {
        CardItem* card = slot.cards[i];
        // A card still moving would add that movement to the shift below and end in the wrong
        // place.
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
        // Spreads the cards 30 apart, away from the seat's row. For two cards the shifts are 30
        // and 60 to the right, at seat 1 60 and 30 to the left, and at seats 2 and 3 15 to either
        // side and 20 down.
        Vec2 v(30 * (fi + 1), 0);
        if (seat == 1)
            v = Vec2(-30 * (fn - fi), 0);
        else if (seat == 2 || seat == 3)
            v = Vec2(30 * (fi + 0.5f) - 15 * fn, -20);
        card->runAction(MoveBy::create(0.2, v));
    }
}

// Collects the marks of all seats first and shows them afterwards, because a mark's index in its
// seat's list becomes its stacking order and delay.
void SamTienLenPlay::_showThoiAnything(const std::vector<StructTaLaPlayer>& players, const int& mode) {
    std::vector<std::vector<int>> marks(static_cast<size_t>(m_variant.seats));
    for (const StructTaLaPlayer& player : players) {
        const int seat = m_table._getPlayer(player.userName);
        if (player.cards.empty() || seat < 0 || seat >= m_variant.seats)
            continue;
        std::vector<int>& list = marks[static_cast<size_t>(seat)];
        // Outside mode 2 a player still holding all 13 cards gets the full-hand mark and is not
        // searched for sets. In mode 2 the same hand is searched like any other.
        if (mode != 2 && player.cards.size() == 13)
            list.push_back(kFullHand);
        else
            heldSets(player.cards, list);
    }
    // A second pass, so the mark for twos lands after the sets. A hand with four pairs and a black
    // two gives {102, 101}: the pairs appear after 1.0 s, the two after 1.3 s.
    for (const StructTaLaPlayer& player : players) {
        const std::vector<StructCard> twos = unflaggedTwos(player.cards);
        const int seat = m_table._getPlayer(player.userName);
        if (twos.empty() || seat < 0 || seat >= m_variant.seats)
            continue;
        // The first unflagged two alone picks the code: suits 3 and 4 give kTwos, lower suits
        // kRedTwos.
        const int code = twos[0].suit >= 3 ? kTwos : kRedTwos;
        std::vector<int>& list = marks[static_cast<size_t>(seat)];
        if (std::find(list.begin(), list.end(), code) == list.end())
            list.push_back(code);
    }
    // These effects are shown without autoRemove, so they remain beside the result.
    for (size_t j = 0; j < marks.size(); ++j) {
        for (size_t k = 0; k < marks[j].size(); ++k)
            _showEffect(static_cast<int>(j), marks[j][k], false, static_cast<int>(k));
    }
}

// Turns up the cards listed for this player at the seat. Only the first entry with the name
// counts, and a name not in the list reveals nothing.
void SamTienLenPlay::_samReveal(int seat, const std::vector<StructTaLaPlayer>& players,
                                const std::string& userName, bool fullHandMark) {
    for (const StructTaLaPlayer& player : players) {
        if (player.userName != userName)
            continue;
        for (const StructCard& card : player.cards)
            m_table._addUserUpCard(seat, card.number, card.suit);
        // Ten cards are a full hand at Sam, thirteen at Tien len. Callers pass false for a hand
        // that wins at once and for TLMN123, where _showThoiAnything deals with full hands.
        if (fullHandMark && player.cards.size() == (_samIsSam() ? 10u : 13u))
            _showEffect(seat, kFullHand, false, 0);
        return;
    }
}

void SamTienLenPlay::_samCentreSign(int seat, const char* picture) {
    // The table has a single centre sign, so a second call in the same result takes it away from
    // the seat that had it.
    WSprite* sign = m_table.centreSign();
    SheddingSeat* slot = _samSeat(seat);
    if (!sign || !slot || !slot->avatar)
        return;
    const engine::Size& size = m_table.getVisibleSize();
    sign->stopAllActions();
    sign->setOpacity(0);
    sign->setVisible(true);
    sign->setScale(3.0f);
    sign->setFrame(picture);
    sign->setPosition(seat == 0 ? Vec2(size.width / 2, slot->avatar->getPositionY())
                                : slot->avatar->getPosition());
    sign->runAction(Spawn::create({FadeIn::create(0.8), ScaleTo::create(1.0, 1.0f)}));
}

SamTienLenPlay::Result SamTienLenPlay::_samReadResult(const Message& message) {
    const MpResultGameNotifyMessage::Reader notify(message);
    Result result;
    notify.getLstPlayerResult(result.results);
    notify.getResultType(result.type);
    notify.getLstPlayer(result.players);
    uint32_t matchSeconds = 0;
    // When the field is missing, the start value from before is kept and _samResultCountdown uses
    // that.
    if (m_table.isTournament() && message.getUInt32(kMatchSecondsTag, matchSeconds))
        m_state.readyCountdownStart = static_cast<uint8_t>(matchSeconds & 0xFF);
    if (_samIsSam()) {
        // The best change starts from 0, so it never becomes negative, even when every record is a
        // loss.
        for (const StructPlayerResult& r : result.results)
            result.topChange = std::max(result.topChange, r.change);
    }
    return result;
}

// The order matters: the notify is read first, then the game state is reset, then the result is
// drawn on the reset table. The countdown comes last and uses the start value the read may have
// stored.
void SamTienLenPlay::_samResultNotify(const Message& message) {
    if (m_variant.turnCountdown)
        _samStopTurnCountdown();
    if (SheddingAvatar* own = m_table.ownAvatar()) {
        // At Sam a watcher's seat 0 widget is left as it is; at Tien len it becomes touchable for
        // a watcher too.
        if (!_samIsSam() || m_table.isSeated())
            own->enableTouch(true);
    }
    TopLayer::getInstance()->dialogHidden(kBetDialog);
    const Result result = _samReadResult(message);
    _samResetForResult();
    if (_samIsSam())
        _samShowSamResult(result);
    else
        _samShowTienLenResult(result);
    _samResultCountdown();
}

// The table as a result leaves it: no game, the own hand lowered, the seats' marks hidden.
void SamTienLenPlay::_samResetForResult() {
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
    if (m_variant.placesResult) {
        for (SheddingSeat& seat : m_seats)
            seat.moneyLabels = 0;
    }
    // At a Sam tournament the ready button is not offered.
    if (m_table.isSeated() && (!_samIsSam() || !m_table.isTournament()))
        m_screen.ready->setVisible(true);
    if (_samIsSam())
        _samHideAnnounceSigns();
    _samLowerOwnHand();
}

// The raised own cards come down; the seats' pass and ready marks go.
void SamTienLenPlay::_samLowerOwnHand() {
    for (CardItem* card : m_ownHand) {
        // The raised flag keeps a card that already lies in the row from being lowered a second
        // time.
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
}

void SamTienLenPlay::_samHideAnnounceSigns() {
    for (SheddingSeat& seat : m_seats) {
        if (!seat.announce)
            continue;
        seat.announce->stopAllActions();
        // Stopping the pulse can leave the sign at any size, so the scale is put back for its next
        // use.
        seat.announce->setScale(1.0f);
        seat.announce->setVisible(false);
    }
}

// At a Sam tournament only the best change wins; elsewhere no loss is a win.
bool SamTienLenPlay::_samWinner(const Result& result, const StructPlayerResult& r) const {
    // Changes of 300, -100 and -200 give one winner. Players who tie on the best change all win.
    // Outside a Sam tournament a change of 0 also counts as a win.
    if (_samIsSam() && m_table.isTournament())
        return r.change == result.topChange;
    return r.change >= 0;
}

// The result steps call this before drawing, so no turn clock or widget animation keeps running
// under the result.
void SamTienLenPlay::_samStopSeatTimers() {
    for (SheddingSeat& seat : m_seats) {
        if (!seat.avatar)
            continue;
        seat.avatar->stopAllActions();
        seat.avatar->stopTime();
    }
}

void SamTienLenPlay::_samResultSound(int seat, bool won, bool seatedOnly) {
    // Sounds belong to seat 0 only, so a result plays at most one per record of that seat. With
    // seatedOnly a watcher hears nothing.
    if (seat != 0 || (seatedOnly && !m_table.isSeated()))
        return;
    m_table.playEffect(won ? "snd_win.mp3" : "snd_lose.mp3");
}

void SamTienLenPlay::_samRank(int seat, bool won) {
    // Rank 4 just means "not first" here: _showRank turns it into the loser's picture. At a table
    // with places it would show fourth place, so TLMN123 does not use this method.
    _showRank(seat, won ? 1 : 4, -1);
}

void SamTienLenPlay::_samEachSeat(const Result& result,
                                  const std::function<void(const StructPlayerResult&, int)>& step) {
    for (const StructPlayerResult& r : result.results) {
        const int seat = m_table._getPlayer(r.userName);
        // Players without a seat on this screen are skipped, so the steps may use the seat number
        // without testing for -1.
        if (seat != -1)
            step(r, seat);
    }
}

void SamTienLenPlay::_samShowSamResult(const Result& result) {
    switch (result.type) {
        case 0:
            _samSamFinished(result);
            break;
        case 2:
            _samSamWhiteWin(result);
            break;
        case 6:
        case 9:
            _samSamStopped(result);
            break;
        case 7:
        case 8:
            _samSamDeclared(result, result.type == 7);
            break;
        // An unlisted type draws nothing, yet the table has been reset by then and the countdown
        // still starts.
        default:
            break;
    }
}

// A game played out: the twos held, each seat's money, rank, sound and cards. Sam plays its sound
// to a watcher too; Tien len only to a seated player.
void SamTienLenPlay::_samPlayedOut(const Result& result, bool soundSeatedOnly) {
    _showThoiHai(result.players);
    _samStopSeatTimers();
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
        _samRank(seat, _samWinner(result, r));
        _samResultSound(seat, _samWinner(result, r), soundSeatedOnly);
        _samReveal(seat, result.players, r.userName, true);
    });
}

void SamTienLenPlay::_samSamFinished(const Result& result) {
    _samPlayedOut(result, false);
}

// A hand that wins at once: the winner's effect.
void SamTienLenPlay::_samSamWhiteWin(const Result& result) {
    WHelper::getInstance()->vibrator("", 500);
    _samStopSeatTimers();
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
        if (_samWinner(result, r))
            _showEffect(seat, kWinner, false);
        _samResultSound(seat, _samWinner(result, r), true);
        _samRank(seat, _samWinner(result, r));
        _samReveal(seat, result.players, r.userName, false);
    });
}

// A game stopped (type 6) or ended by a leave (type 9): ranks only at a tournament.
void SamTienLenPlay::_samSamStopped(const Result& result) {
    _samStopSeatTimers();
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
        // A stopped game sounds only for a seated player, while one ended by a leave is also heard
        // by a watcher.
        _samResultSound(seat, r.change >= 0, result.type == 6);
        if (m_table.isTournament())
            _samRank(seat, _samWinner(result, r));
        _samReveal(seat, result.players, r.userName, true);
    });
}

// The Sam declaration's outcome: made (type 7: the winners' sign) or broken (type 8: the losers').
void SamTienLenPlay::_samSamDeclared(const Result& result, bool made) {
    if (made)
        WHelper::getInstance()->vibrator("", 500);
    _samStopSeatTimers();
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
        const bool won = _samWinner(result, r);
        _samRank(seat, won);
        // Another seat's made declaration shows the winner's sign. The own seat gets its win sound
        // instead, and on a broken declaration the own seat can get both the sound and the losing
        // sign.
        if (made && won && seat != 0)
            _samCentreSign(seat, "img_sam_win.png");
        else
            _samResultSound(seat, won, false);
        if (!made && !won)
            _samCentreSign(seat, "img_sam_lose.png");
        _samReveal(seat, result.players, r.userName, true);
    });
}

// Type 0 splits by variant, since TLMN123 ranks players by place and the others only by win or
// loss. Other types than 0, 1 and 2 draw nothing.
void SamTienLenPlay::_samShowTienLenResult(const Result& result) {
    if (result.type == 0 && m_variant.placesResult)
        _samPlacesFinished(result);
    else if (result.type == 0)
        _samTienLenFinished(result);
    else if (result.type == 1)
        _samTienLenCancelled(result);
    else if (result.type == 2)
        _samTienLenWhiteWin(result);
}

// TLMN123's game played out: what each player was caught holding, the places, money and cards.
void SamTienLenPlay::_samPlacesFinished(const Result& result) {
    _showThoiAnything(result.players, -1);
    _samStopSeatTimers();
    for (const StructTaLaPlayer& p : result.players) {
        const int seat = m_table._getPlayer(p.userName);
        // The place comes from the player list and not from the money records, so a player without
        // a money record still gets a sign.
        if (seat != -1)
            _showRank(seat, p.state, -1);
    }
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
        _samResultSound(seat, _samWinner(result, r), true);
        _samReveal(seat, result.players, r.userName, false);
    });
}

void SamTienLenPlay::_samTienLenFinished(const Result& result) {
    _samPlayedOut(result, true);
}

// A game that did not start: the money back and the table cleared.
void SamTienLenPlay::_samTienLenCancelled(const Result& result) {
    // Takes back what _samResetForResult has just set: with no game played, there is no result on
    // the table.
    m_state.afterResult = false;
    if (m_table.isSeated())
        m_screen.ready->setVisible(true);
    // Limits the clearing to seats both allowed by the variant and laid out now: with 4 seats in
    // the variant and 2 laid out, only seats 0 and 1 are cleared.
    const int count = std::min(m_variant.seats, m_state.seatCount);
    _samClearSeats(count);
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
    });
    for (SheddingSeat& seat : m_seats) {
        if (seat.rankSign)
            seat.rankSign->setVisible(false);
    }
    m_table._removeAllCardUser(-1);
    for (int s = 0; s < count; ++s) {
        if (m_seats[static_cast<size_t>(s)].avatar)
            m_table._removeAllCardUser(s);
    }
    m_state.dealing = false;
}

// The laid-out seats' clocks stop and their cards go back to the pool.
void SamTienLenPlay::_samClearSeats(int count) {
    for (int s = 0; s < count; ++s) {
        SheddingAvatar* avatar = m_seats[static_cast<size_t>(s)].avatar;
        if (!avatar)
            continue;
        avatar->stopAllActions();
        avatar->stopTime();
        m_table._removeAllCardUser(s);
    }
}

void SamTienLenPlay::_samTienLenWhiteWin(const Result& result) {
    WHelper::getInstance()->vibrator("", 500);
    if (m_variant.placesResult)
        _showThoiAnything(_samLosers(result), 2);
    _samStopSeatTimers();
    _samEachSeat(result, [&](const StructPlayerResult& r, int seat) {
        _showMoneyAdd(seat, r.change, r.balance, false);
        if (_samWinner(result, r))
            _showEffect(seat, kWinner, false, 0);
        // TLMN123 shows no rank signs for a hand that wins at once, because the win-or-lose ranks
        // would read as places there.
        if (!m_variant.placesResult)
            _samRank(seat, _samWinner(result, r));
        _samResultSound(seat, _samWinner(result, r), true);
        _samReveal(seat, result.players, r.userName, false);
    });
}

// The losers: the players without the record of each winner, looked up from the end.
std::vector<StructTaLaPlayer> SamTienLenPlay::_samLosers(const Result& result) const {
    std::vector<StructTaLaPlayer> losers = result.players;
    for (const StructPlayerResult& r : result.results) {
        if (!_samWinner(result, r))
            continue;
        // Testing before the decrement lets the unsigned index stop cleanly at 0, also for an
        // empty list. One entry is removed per winning record, and the break leaves the loop
        // before the shifted indexes are used.
        for (size_t k = losers.size(); k-- > 0;) {
            if (losers[k].userName == r.userName) {
                losers.erase(losers.begin() + static_cast<long>(k));
                break;
            }
        }
    }
    return losers;
}

// A tournament waits for the next match, so the automatic ready timer is stopped and the match
// countdown takes its place. Elsewhere a seated player's automatic ready starts again, and a
// watcher gets no countdown.
void SamTienLenPlay::_samResultCountdown() {
    if (m_table.isTournament()) {
        m_table.unschedule(SheddingScene::kAutoReadyTimer);
        m_table._startMatchCountdown(m_state.readyCountdownStart);
    } else if (m_table.isSeated()) {
        m_table._restartAutoReady();
    }
}
