// Seats, players and table settings: the players' order and their screen seats, the records on
// their seats, the look-ups by name, the seat balances and the stake label and the stake change.
#include <algorithm>
#include <string>

#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/shedding/SheddingScene.h"

// The order is rebuilt from m_allPlayers with the own name, the seated state and a seat count. The
// count is the variant's tournament value when that is non-zero and the table is a tournament,
// otherwise the table's own seat count.
void SheddingScene::_sortPlayer() {
    const int turn = m_variant.tournamentTurnSeats != 0 && isTournament() ? m_variant.tournamentTurnSeats
                                                                          : m_state.seatCount;
    m_order.sort(m_allPlayers, UserInfo::getInstance()->getUserName(), isSeated(), turn);
}

// Turns a place in m_order into a screen seat. For a seated player the first entry is subtracted,
// so that entry lands on screen seat 0: seats 2, 3, 5 give 0, 1, 3. A spectator gets the stored
// numbers unchanged.
int SheddingScene::screenSeatAt(size_t index) const {
    const std::vector<int>& seats = m_order.seats;
    // This check also covers an empty list, on which front() below must not be called.
    if (index >= seats.size())
        return -1;
    return isSeated() ? seats[index] - seats.front() : seats[index];
}

void SheddingScene::_setPlayerInfo(std::vector<StructTaLaPlayer> players) {
    m_allPlayers = std::move(players);
    // The order must be rebuilt before the loop below, which reads m_order and not the new list.
    _sortPlayer();
    // With this setting, seats that no listed player takes end up hidden. Without it they keep
    // what they showed before.
    if (m_variant.playerInfoHidesSeats) {
        for (SheddingSeat& seat : m_seats) {
            if (seat.avatar)
                seat.avatar->setVisible(false);
            if (seat.readyMark)
                seat.readyMark->setVisible(false);
        }
    }
    for (size_t i = 0; i < m_order.players.size(); ++i) {
        if (SheddingSeat* seat = seatAt(screenSeatAt(i)))
            _showPlayerOnSeat(*seat, m_order.players[i]);
    }
    _restorePlayerCards();
}

// The seat's widget shows the player, with his ready mark and Sam's declaration sign.
void SheddingScene::_showPlayerOnSeat(SheddingSeat& seat, const StructTaLaPlayer& player) {
    // Hidden before the avatar check, so a seat without an avatar also loses its old mark.
    if (seat.readyMark)
        seat.readyMark->setVisible(false);
    if (!seat.avatar)
        return;
    seat.avatar->setVisible(true);
    seat.avatar->setStructTaLaPlayer(player);
    if (seat.readyMark && player.ready != 0)
        seat.readyMark->setVisible(true);
    if (m_variant.samMarks)
        seat.avatar->setSamState(player.state == 2);
}

// The result is a screen seat, not an index into the list. An unknown name gives -1, so callers
// test for that before using it.
int SheddingScene::_getPlayer(const std::string& userName) const {
    for (size_t i = 0; i < m_order.players.size(); ++i) {
        if (m_order.players[i].userName == userName)
            return screenSeatAt(i);
    }
    return -1;
}

// Returns a copy of the listed record. An unlisted name gives a fresh record with position 255,
// which is how a caller can tell that nobody was found.
StructTaLaPlayer SheddingScene::_getPlayer(const StructPlayerGaming& player) const {
    for (const StructTaLaPlayer& listed : m_order.players) {
        if (listed.userName == player.userName)
            return listed;
    }
    StructTaLaPlayer none;
    none.position = 255;
    return none;
}

// Searches the list passed in instead of m_order, with the same 255 mark when the name is missing.
StructTaLaPlayer SheddingScene::_getPlayer(const StructPlayerResult& result,
                                           const std::vector<StructTaLaPlayer>& list) {
    for (const StructTaLaPlayer& listed : list) {
        if (listed.userName == result.userName)
            return listed;
    }
    StructTaLaPlayer none;
    none.position = 255;
    return none;
}

// The list is read as a ring: with A, B, C the next after B is C and after C is A. An unknown name
// also gives the first player, and an empty list an empty name.
std::string SheddingScene::_nextUser(const std::vector<StructTaLaPlayer>& list, const std::string& userName) {
    if (list.empty())
        return std::string();
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].userName == userName)
            return list[i + 1].userName;
    }
    return list.front().userName;
}

engine::Vec2 SheddingScene::getPositionByUserName(const std::string& userName) const {
    const int s = _getPlayer(userName);
    const SheddingSeat* seat = s >= 0 ? seatAt(s) : nullptr;
    // An unknown player and a seat without an avatar share this fixed fallback point, so callers
    // get a position in either case.
    if (!seat || !seat->avatar)
        return engine::Vec2(-400, -100);
    return seat->avatar->getPosition();
}

void SheddingScene::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                                        int vipLevel) {
    const int s = _getPlayer(userName);
    // In a tournament the seat keeps its shown money and VIP level, but the own account below is
    // still updated.
    if (s != -1 && !isTournament()) {
        if (SheddingSeat* seat = seatAt(s); seat && seat->avatar) {
            seat->avatar->setMoneyHaved(configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold
                                                                                                 : free);
            seat->avatar->setVipLevel(vipLevel);
        }
    }
    UserInfo* user = UserInfo::getInstance();
    // Past this point the values belong to the own account. Both balances are stored, whichever of
    // them the seat shows.
    if (userName != user->getUserName())
        return;
    user->setBalanceFree(free);
    user->setBalanceGold(gold);
    user->setVipLevel(vipLevel);
    TopLayer::getInstance()->reloadBalanceMiniGames();
}

void SheddingScene::_setBalanceMoney(unsigned stake) {
    m_chrome.setStake(stake);
}

void SheddingScene::_sendChangeTableInfoMessage(unsigned stake) {
    sendRequest<MpChangeTableInfoRequestMessage>([&](auto& message) { message.setBetsMoney(stake); });
}

void SheddingScene::_sendChangeBetsMoneyMessage(unsigned amount) {
    sendRequest<MpChangeBetsMoneyRequestMessage>([&](auto& message) { message.setBetsMoney(amount); });
}

void SheddingScene::_returnFloatingNodes() {
    m_screen.labels.returnAll();
    m_screen.sprites.giveBackAll();
}

void SheddingScene::excuteChangeTableInfo(const Message& message) {
    const MpChangeTableInfoNotifyMessage::Reader notify(message);
    unsigned stake = 0;
    notify.getBetsMoney(stake);
    m_betBox->setBet(stake);
    _setBalanceMoney(stake);
    const bool taLa = m_variant.family == SheddingFamily::TaLa;
    const bool host = ownSeatIsHost();
    // The pass marks go when the own seat is host at a table other than Ta La; the ready marks are
    // cleared in both cases.
    _clearMarksForStake(!taLa && host);
    // The host gets no ready button here. At Ta La any other user does; elsewhere he must be
    // seated, and a variant can hide the button in tournaments.
    if (!host && (taLa || (isSeated() && !(m_variant.tournamentHidesReady && isTournament()))))
        m_screen.ready->setVisible(true);
    if (taLa)
        _waitAfterStakeChange();
    if (m_allPlayers.size() >= 2 && isSeated())
        _restartAutoReady();
    const std::string pattern = WXmlReader::getInstance()->getNodeTextByTagName("txt_gaming_change_bets");
    ToastLayer::getInstance()->push_back(TextFormat::fill(pattern, WSupport::convertMoneyAndAddDot(stake)));
}

// A new stake clears the ready marks (and for a Sam or Tien len host the pass marks and floaters).
void SheddingScene::_clearMarksForStake(bool passMarks) {
    if (passMarks) {
        for (SheddingSeat& seat : m_seats) {
            if (seat.passMark)
                seat.passMark->setVisible(false);
        }
        _returnFloatingNodes();
    }
    for (SheddingSeat& seat : m_seats) {
        if (seat.avatar && seat.readyMark)
            seat.readyMark->setVisible(false);
    }
}

// Ta La: a new stake puts the table back to waiting for its players.
void SheddingScene::_waitAfterStakeChange() {
    _returnFloatingNodes();
    // Leaving the running state makes ccTouchBegan refuse new touches on the hand.
    m_state.roomState = RoomState::Waiting;
    m_state.ownState = m_variant.startOwnState;
    m_state.currentSeat = -1;
    m_state.drawn = true;
    // Ends a touch in progress: with no touched card, ccTouchMoved drags nothing and ccTouchEnded
    // finds no tap.
    m_state.touchedCard = nullptr;
    m_state.startingPlayer.clear();
}

// Looks in m_inGame, not among the seated players, so someone at the table but outside the game
// gives false.
bool SheddingScene::_ownInGame() const {
    const std::string& own = UserInfo::getInstance()->getUserName();
    return std::any_of(m_inGame.begin(), m_inGame.end(),
                       [&](const StructPlayerGaming& p) { return p.userName == own; });
}

// Stores and shows the new balance, then prepares a label for the change. The result is null when
// nothing changed or no label could be taken, so the caller must check it.
engine::Label* SheddingScene::_seatMoneyLabel(SheddingAvatar* avatar, int seat, int change,
                                              unsigned balance) {
    for (StructTaLaPlayer& player : m_allPlayers) {
        if (player.userName == avatar->getName()) {
            player.balance = balance;
            break;
        }
    }
    // Sorting again rebuilds m_order from the record just changed, so later look-ups there find
    // the new balance.
    _sortPlayer();
    avatar->setMoneyHaved(balance);
    if (change == 0)
        return nullptr;
    engine::Label* label = _takeSeatLabel(seat);
    if (!label)
        return nullptr;
    // The font tells gain from loss; zero has already returned above.
    label->setBMFontFilePath(change > 0 ? "font_score_1.fnt" : "font_score_2.fnt");
    label->setString(_moneyText(change));
    label->setVisible(true);
    return label;
}

// Works out the money label's and rank sign's places from the widget's centre and size. Half of
// the label's width is added to sideways offsets, so a longer text grows away from the widget.
SheddingScene::ResultPlaces SheddingScene::_resultPlaces(int seat, const SheddingAvatar& avatar,
                                                         float labelWidth) const {
    // A money label is a line of its score font at 0.8, a rank sign at a seat its picture at a
    // third of its size.
    constexpr float kLabelHeight = 45 * 0.8f;
    constexpr float kSignHeight = 120 * 0.33f;
    constexpr float kGap = 4;
    const engine::Vec2 p = avatar.getPosition();
    const engine::Size w = avatar.getContentSize();
    const engine::Size& screen = getVisibleSize();
    ResultPlaces places;
    if (seat == 0) {
        places.sign = p + engine::Vec2(w.width / 2, 0);
        // Right of the widget's top, above the sign and the own hand; at Tien len past the card
        // column of the seat above, which comes down there.
        const bool column = family() == SheddingFamily::SamTienLen && m_variant.rules != CardRules::Sam;
        const float across = column ? 60 : kGap;
        const float up = column ? 10 : 16;
        // For a widget 100 by 120 and a label 80 wide, the offset is 50 + 4 + 40 = 94 across and
        // 60 - 18 + 16 = 58 up. With the card column it is 150 and 52.
        places.money =
            p + engine::Vec2(w.width / 2 + across + labelWidth / 2, w.height / 2 - kLabelHeight / 2 + up);
    } else if (p.y > 0.7f * screen.height) {
        // Seats in the top 30 percent put the money towards the nearer screen side and the sign on
        // the opposite side of the widget. A widget exactly in the middle counts as right.
        const float outwards = p.x < screen.width / 2 ? -1.0f : 1.0f;
        places.money = p + engine::Vec2(outwards * (w.width / 2 + 2 * kGap + labelWidth / 2), -10);
        places.sign = p - engine::Vec2(outwards * (w.width / 2 + 10), 0);
    } else {
        // The other seats stack both above the widget: the label covers 4 to 40 above its top
        // edge, and the sign starts at 44, leaving one gap between them.
        places.money = p + engine::Vec2(0, w.height / 2 + kGap + kLabelHeight / 2);
        places.sign = p + engine::Vec2(0, w.height / 2 + 2 * kGap + kLabelHeight + kSignHeight / 2);
    }
    return places;
}

engine::Label* SheddingScene::_takeSeatLabel(int seat) {
    return m_screen.labels.take(seat, m_variant.name, "money label");
}

WSprite* SheddingScene::_seatEffectSprite(int seat, const char* picture) {
    WSprite* sprite = _takeSeatSprite(seat);
    if (!sprite)
        return nullptr;
    // Clears what an earlier effect may have left on the pooled sprite. It starts fully
    // transparent and at zero size, so it stays unseen until the caller raises both opacity and
    // scale.
    sprite->setOpacity(0);
    sprite->setScale(0);
    sprite->setRotation(0);
    sprite->setFrame(picture);
    sprite->setVisible(true);
    return sprite;
}

WSprite* SheddingScene::_takeSeatSprite(int seat) {
    return m_screen.sprites.take(seat, m_variant.name, "effect sprite");
}

void SheddingScene::_giveBack(engine::Label* label) {
    m_screen.labels.giveBack(label);
}

void SheddingScene::_giveBack(WSprite* sprite) {
    m_screen.sprites.giveBack(sprite);
}

// Gives back the seat's money labels alone; its effect sprites stay out until they are returned
// separately or by _returnFloatingNodes.
void SheddingScene::_giveBackSeatLabels(int seat) {
    m_screen.labels.giveBackSeat(seat);
}
