// Sam and Tien len: the turn buttons, quick play, the put and pass notifies, the turn countdown,
// the must-pass rules and the Sam declaration.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/shedding/SamTienLenPlay.h"

namespace {

constexpr int kSamDeclaredTag = 34;
// Cards dealt to each player at the start of a game.
constexpr size_t kSamDealt = 10;
constexpr size_t kTienLenDealt = 13;
// The table pile's scale at the Sam table.
constexpr float kSamPileScale = 0.15f;
constexpr float kRaise = 40;
constexpr uint32_t kNoMessageId = 0xFFFFFFFFu;
constexpr int kDeclareQuestion = 89;
constexpr int kWaitDialog = 35;
constexpr int kWiggleTag = 99;
constexpr uint8_t kTurnSeconds = 5;
// The turn countdown's number beside the pass hint; the declaration window's right of the hand,
// above its buttons.
constexpr float kTurnNumberDx = 40;
constexpr float kDeclareSecondsInset = 55;
constexpr float kDeclareSecondsHeight = 100;
// Yellow reads on the felt and on the table's rim alike.
const engine::Color3 kDeclareSecondsColour(255, 220, 60);
constexpr const char* kClickSound = "snd_click.mp3";
// Combination ids of the rule engines.
constexpr int kStraight = 2;
constexpr int kFourPairs = 5;

void toast(const char* key) {
    ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(key));
}

bool allOf(const std::vector<StructCard>& cards, size_t count, uint8_t number) {
    return cards.size() == count && std::all_of(cards.begin(), cards.end(),
                                                [number](const StructCard& c) { return c.number == number; });
}

bool holds(const std::vector<StructCard>& cards, uint8_t number, uint8_t suit = 0) {
    return std::any_of(cards.begin(), cards.end(), [&](const StructCard& c) {
        return c.number == number && (suit == 0 || c.suit == suit);
    });
}

}  // namespace

const std::vector<SheddingRoute>& SamTienLenPlay::routes() const {
    using S = SheddingScene;
    constexpr uint8_t kSamTienLenTables = kBitSam | kBitTlmn | kBitTlmn123;
    static const std::vector<SheddingRoute> rows = {
        {MpSamStartGameNotifyMessage::kWireType, S::on<&SamTienLenPlay::_startSamNotify>, "excuteStartNotify",
         kBitSam},
        {MpTLMNStartGameNotifyMessage::kWireType, S::on<&SamTienLenPlay::_startTienLenNotify>,
         "excuteStartNotify", kBitTlmn | kBitTlmn123},
        {MpPutCardNotifyMessage::kWireType, S::on<&SamTienLenPlay::_samPutCardNotify>, "excutePutCardNotify",
         kSamTienLenTables},
        {MpDownCardNotifyMessage::kWireType, S::on<&SamTienLenPlay::_samDownCardNotify>,
         "excuteDownCardNotify", kSamTienLenTables},
        {MpResultGameNotifyMessage::kWireType, S::on<&SamTienLenPlay::_samResultNotify>, "excuteResultNotify",
         kSamTienLenTables},
        {MpNoticeSamNotifyMessage::kWireType, S::on<&SamTienLenPlay::excuteSamNotify>, "excuteSamNotify",
         kBitSam},
        {MpNoticeOneCardNotifyMessage::kWireType, S::on<&SamTienLenPlay::excuteSamOneCardNotify>,
         "excuteSamOneCardNotify", kBitSam},
    };
    return rows;
}

SheddingSeat* SamTienLenPlay::_samSeat(int seat) {
    return seat < 0 ? nullptr : m_table.seatAt(seat);
}

WButtonSprite* SamTienLenPlay::_samPassButton() const {
    return _samIsSam() ? m_screen.right : m_screen.left;
}

engine::Label* SamTienLenPlay::_samCaption(bool left) const {
    return left ? m_screen.leftCaption : m_screen.rightCaption;
}

// A press that began in Sam's declaration window and ended after it is dropped.
void SamTienLenPlay::actionLeft() {
    if (!_samPressOutlivedWindow())
        _samTurnButton(true);
}

void SamTienLenPlay::actionRight() {
    if (!_samPressOutlivedWindow())
        _samTurnButton(false);
}

// Sam plays on the left and passes on the right, Tien len the other way round; in Sam's
// declaration window the left button declares and the right one declines.
void SamTienLenPlay::_samTurnButton(bool left) {
    if (!m_table.isSeated())
        return;
    if (_samIsSam() && m_state.ownState == OwnState::Declaring) {
        m_table.playEffect(kClickSound);
        if (left) {
            TopLayer::getInstance()->notificationInClient(
                kDeclareQuestion, [this] { progressBaoSam(); }, [] {});
            return;
        }
        _samDeclarationClosed();
        SheddingScene::sendRequest<MpNoticeSamRequestMessage>([](auto& message) { message.setType(0); });
        return;
    }
    if (m_state.dealing)
        return;
    if (left == _samIsSam())
        _samPlay();
    else
        _samPass();
}

void SamTienLenPlay::_samPlay() {
    m_table.playEffect(kClickSound);
    std::vector<CardItem*> selected;
    for (CardItem* card : m_ownHand) {
        if (card->isRaised())
            selected.push_back(card);
    }
    if (selected.empty()) {
        toast("txt_gaming_please_choose_card");
        return;
    }
    const std::vector<StructCard> cards = SheddingScene::_getStructCard(selected);
    const std::vector<StructCard> table = SheddingScene::_getStructCard(m_tablePile);
    const int id = _samIsSam() ? SamAlgorithm::create()->analyzeTwoListCard(cards, table)
                               : TLMNAlgorithm::create()->analyzeTwoListCard(cards, table);
    if (id == 0) {
        toast("txt_gaming_cannot_putcard");
        return;
    }
    std::vector<StructCard> sent;
    for (const StructCard& c : cards)
        sent.emplace_back(c.number, c.suit, 0);
    SheddingScene::sendRequest<MpPutCardRequestMessage>([&](auto& message) { message.setLstCard(sent); });
}

void SamTienLenPlay::_samPass() {
    m_table.playEffect(kClickSound);
    SheddingScene::sendRequest<MpDownCardRequestMessage>([this](auto& message) {
        if (m_state.messageId != kNoMessageId)
            message.setMessageId(m_state.messageId);
    });
}

void SamTienLenPlay::_samDeclarationClosed() {
    m_state.ownState = OwnState::Playing;
    WXmlReader::getInstance()->setTextOf(m_screen.rightCaption, "txt_gaming_cancel_turn");
    WXmlReader::getInstance()->setTextOf(m_screen.leftCaption, "txt_gaming_put_card");
    m_table.unschedule(SheddingScene::kDeclareTimer);
    if (m_screen.turnNumber)
        m_screen.turnNumber->setVisible(false);
    // The turn buttons take the window's place: no pass on a free lead, none off the own turn.
    _samPassButton()->setVisible(m_state.currentSeat == 0 && !m_state.freeLead && m_table.isSeated());
}

void SamTienLenPlay::_samOpenDeclaration(float seconds) {
    m_state.declareLeft = m_table._windowSecondsLeft(seconds);
    if (m_screen.turnNumber) {
        // Above the two declaration buttons, which stand in the bottom right corner meanwhile.
        m_screen.turnNumber->setPosition(m_table.getVisibleSize().width - kDeclareSecondsInset,
                                         kDeclareSecondsHeight);
        m_screen.turnNumber->setColor(kDeclareSecondsColour);
        m_screen.turnNumber->stopAllActions();
        m_screen.turnNumber->setScale(0.7f);
        m_screen.turnNumber->setOpacity(255);
        m_screen.turnNumber->setVisible(true);
    }
    _samDeclarationTick(0);
    if (m_state.ownState == OwnState::Declaring)
        m_table.schedule(
            SheddingScene::kDeclareTimer, [this](float dt) { _samDeclarationTick(dt); }, 0);
}

void SamTienLenPlay::_samDeclarationTick(float dt) {
    if (m_state.ownState != OwnState::Declaring) {
        m_table.unschedule(SheddingScene::kDeclareTimer);
        return;
    }
    m_state.declareLeft -= dt;
    if (m_state.declareLeft <= 0) {
        _samDeclarationLapsed();
        return;
    }
    if (m_screen.turnNumber)
        m_screen.turnNumber->setString(std::to_string(static_cast<int>(std::ceil(m_state.declareLeft))));
}

void SamTienLenPlay::_samDeclarationLapsed() {
    if (m_state.ownState != OwnState::Declaring)
        return;
    TopLayer::getInstance()->dialogHidden(kDeclareQuestion);
    _samDeclarationClosed();
}

bool SamTienLenPlay::_samPressOutlivedWindow() {
    const bool outlived = m_state.pressedInWindow && m_state.ownState != OwnState::Declaring;
    m_state.pressedInWindow = false;
    return outlived;
}

void SamTienLenPlay::progressBaoSam() {
    // A confirmation that outlived the window is not sent: the server declined for the player.
    if (m_state.ownState != OwnState::Declaring) {
        toast("txt_sam_call_over");
        return;
    }
    _samDeclarationClosed();
    SheddingScene::sendRequest<MpNoticeSamRequestMessage>([](auto& message) { message.setType(1); });
}

void SamTienLenPlay::processQuickUp() {
    if (m_state.currentSeat != 0)
        return;
    const std::string& own = UserInfo::getInstance()->getUserName();
    m_table._sortPlayer();
    std::vector<StructTaLaPlayer> players = m_sortedPlayers;
    players.erase(std::remove_if(players.begin(), players.end(),
                                 [this](const StructTaLaPlayer& p) {
                                     return m_table._getListCardByName(p.userName).empty();
                                 }),
                  players.end());
    if (m_inGame.empty()) {
        for (auto it = players.rbegin(); it != players.rend(); ++it)
            m_inGame.push_back(StructPlayerGaming{it->userName, 0});
    }
    // The player after the own one must have a seat.
    if (m_table._getPlayer(SheddingScene::_nextUser(players, own)) == -1)
        return;
    bool oneCard = m_ownHand.size() == 1;
    for (int s = 0; s < m_variant.seats; ++s) {
        if (m_seats[static_cast<size_t>(s)].cards.size() == 1)
            oneCard = true;
    }
    const std::vector<StructCard> hand = SheddingScene::_getStructCard(m_ownHand);
    const std::vector<StructCard> table = SheddingScene::_getStructCard(m_tablePile);
    const std::vector<StructCard> suggestion =
        _samIsSam() ? SamAlgorithm::create()->getCardDeck(hand, oneCard, table)
                    : TLMNAlgorithm::create()->getCardDeck(hand, table, oneCard);
    if (suggestion.empty()) {
        toast("txt_gaming_user_havent_quickdeck");
        return;
    }
    for (CardItem* card : m_ownHand) {
        const StructCard mine(static_cast<uint8_t>(card->getCardNumber()),
                              static_cast<uint8_t>(card->getCardType()));
        const bool wanted = std::find(suggestion.begin(), suggestion.end(), mine) != suggestion.end();
        const bool raised = card->isRaised();
        if (wanted == raised)
            continue;
        const engine::Vec2 at = card->getPositionPrivate() + engine::Vec2(0, wanted ? kRaise : -kRaise);
        card->setPositionPrivate(at);
        card->setPosition(at);
        card->setRaised(wanted);
    }
}

bool SamTienLenPlay::_isMustIgnoreTurn() {
    const std::vector<StructCard> table = SheddingScene::_getStructCard(m_tablePile);
    const size_t h = m_ownHand.size();
    const size_t t = table.size();
    const bool sam = _samIsSam();
    const int id = sam ? SamAlgorithm::create()->getTypeForListCard(table)
                       : TLMNAlgorithm::create()->getTypeForListCard(table);
    const bool singleTwo = t == 1 && table[0].number == 2 && (sam || table[0].suit == 1);
    if (h <= 3 && singleTwo)
        return true;
    if (h <= 3 && t >= 2 && t > h)
        return true;
    if (h >= 4 && t > h && id == kStraight)
        return true;
    if (allOf(table, 4, 1) && (sam || h <= 7))
        return true;
    if (allOf(table, 3, 2))
        return true;
    if (sam) {
        if (h <= 7 && allOf(table, 2, 2))
            return true;
        return id == kStraight && holds(table, 1) && holds(table, 13);
    }
    if (h <= 7 && id == kFourPairs)
        return true;
    return (id == kStraight || id == kFourPairs) && holds(table, 1, 1);
}

void SamTienLenPlay::_samStartTurnCountdown() {
    m_state.turnCountdown = kTurnSeconds;
    m_screen.turnNumber->setPosition(m_screen.passHint->getPosition() +
                                     engine::Vec2(kTurnNumberDx, m_variant.countdownDy));
    m_screen.turnNumber->setColor(engine::Color3::white());
    m_screen.turnNumber->setString(std::to_string(kTurnSeconds));
    m_screen.turnNumber->setVisible(true);
    m_screen.passHint->setVisible(true);
    m_table.unschedule(SheddingScene::kAutoReadyTimer);
    m_table.schedule(
        SheddingScene::kAutoReadyTimer, [this](float dt) { m_table.autoReadyCountDown(dt); }, 1.0);
}

void SamTienLenPlay::_samStopTurnCountdown() {
    if (m_screen.turnNumber)
        m_screen.turnNumber->setVisible(false);
    if (m_screen.passHint)
        m_screen.passHint->setVisible(false);
    m_table.unschedule(SheddingScene::kAutoReadyTimer);
}

void SamTienLenPlay::_samPutCardNotify(const Message& message) {
    const bool sam = _samIsSam();
    if (m_state.dealing)
        m_table._endDeal(true);
    if (sam)
        _samPlayBegins();
    m_screen.left->setTag(SheddingScene::kNoArt);
    const MpPutCardNotifyMessage::Reader notify(message);
    std::string player;
    std::string nextUser;
    std::vector<StructCard> cards;
    uint32_t time = 0;
    uint32_t messageId = kNoMessageId;
    std::vector<StructPlayerResult> results;
    notify.getUsername(player);
    notify.getNextUser(nextUser);
    notify.getLstCard(cards);
    notify.getTime(time);
    m_state.messageId = notify.getMessageId(messageId) ? messageId : kNoMessageId;
    notify.getLstPlayerResult(results);
    TopLayer::getInstance()->dialogHidden(kWaitDialog);
    _samBeatMoney(results);
    _samFirstPlay(nextUser);
    _samPlayToPile(player, cards);
    _samNextTurn(nextUser, time);
    m_table._sortCardOtherUser(-1, true);
    _samPileEffect();
}

// The effect of the combination on the table pile, at the current seat.
void SamTienLenPlay::_samPileEffect() {
    const std::vector<StructCard> table = SheddingScene::_getStructCard(m_tablePile);
    const int id = _samIsSam() ? SamAlgorithm::create()->getTypeForListCard(table)
                               : TLMNAlgorithm::create()->getTypeForListCard(table);
    _showEffect(m_state.currentSeat, id, true, 0);
}

// Sam: a play ends the declaration window and every seat's clock.
void SamTienLenPlay::_samPlayBegins() {
    _samDeclarationLapsed();
    for (SheddingSeat& seat : m_seats) {
        if (seat.avatar)
            seat.avatar->stopTime();
    }
}

// A beat that moved money names the two players concerned; a list of one shows that one.
void SamTienLenPlay::_samBeatMoney(const std::vector<StructPlayerResult>& results) {
    if (results.empty())
        return;
    const size_t shown = std::min<size_t>(results.size(), 2);
    int ownChange = 0;
    bool ownFound = false;
    for (size_t i = 0; i < shown; ++i) {
        const int seat = m_table._getPlayer(results[i].userName);
        _showMoneyAdd(seat, results[i].change, results[i].balance, true);
        if (seat == 0 && !ownFound) {
            ownFound = true;
            ownChange = results[i].change;
        }
    }
    if (ownChange > 0)
        m_table.playEffect("snd_anbai.mp3");
    else if (ownChange < 0)
        m_table.playEffect("snd_bianbai.mp3");
}

// The game's first play: at Sam, every declaration sign but the next player's goes.
void SamTienLenPlay::_samFirstPlay(const std::string& nextUser) {
    if (m_state.firstPlay)
        return;
    m_state.firstPlay = true;
    if (!_samIsSam())
        return;
    for (SheddingSeat& seat : m_seats) {
        if (seat.avatar && seat.avatar->getName() != nextUser)
            seat.avatar->setSamState(false);
    }
}

// The played cards replace the table pile (the first play of a turn comes from no seat).
void SamTienLenPlay::_samPlayToPile(const std::string& player, const std::vector<StructCard>& cards) {
    m_table._removeAllCardUser(-1);
    if (m_state.currentSeat == -1)
        return;
    if (_samIsSam())
        m_table.playEffect("snd_deal_card.mp3");
    const int from = m_table._getPlayer(player);
    if (SheddingSeat* seat = _samSeat(from)) {
        for (const StructCard& card : cards)
            m_table._addUserDropCard(from, card.number, card.suit);
        if (seat->avatar)
            seat->avatar->stopTime();
        m_table._sortCardOtherUser(from, true);
    }
}

// The next player's clock; on the own turn the pass button and the turn countdown.
void SamTienLenPlay::_samNextTurn(const std::string& nextUser, uint32_t time) {
    const bool sam = _samIsSam();
    m_state.currentSeat = m_table._getPlayer(nextUser);
    SheddingSeat* seat = _samSeat(m_state.currentSeat);
    if (!seat)
        return;
    if (seat->avatar)
        seat->avatar->runTime(static_cast<float>(time));
    if (!sam && seat->passMark)
        seat->passMark->setVisible(false);
    if (sam && !m_table.isSeated())
        return;
    // A play lies on the table now, so the next player does not lead freely: the flag goes
    // first, or the player after the game's first play could not pass.
    m_state.freeLead = false;
    WButtonSprite* pass = _samPassButton();
    pass->setVisible(m_state.currentSeat == 0 && !m_state.freeLead && m_table.isSeated());
    if (m_variant.turnCountdown) {
        if (pass->isVisible() && _isMustIgnoreTurn() && m_table.isSeated())
            _samStartTurnCountdown();
        else
            _samStopTurnCountdown();
    }
}

void SamTienLenPlay::_samDownCardNotify(const Message& message) {
    const bool sam = _samIsSam();
    if (sam) {
        m_screen.left->setTag(SheddingScene::kNoArt);
        // The server opens the play once the window is over, answered or not.
        _samDeclarationLapsed();
    }
    const MpDownCardNotifyMessage::Reader notify(message);
    std::string nextUser;
    uint32_t time = 0;
    uint8_t newTurn = 0;
    notify.getNextUsername(nextUser);
    notify.getTime(time);
    notify.getIsNewTurn(newTurn);
    if (!sam)
        m_screen.left->setTag(SheddingScene::kNoArt);
    TopLayer::getInstance()->dialogHidden(kWaitDialog);
    _samPassMarks(newTurn != 0);
    m_state.currentSeat = m_table._getPlayer(nextUser);
    _samTurnClocks(time);
    _samOwnTurnAfterPass(newTurn == 0);
    if (newTurn == 1)
        m_table._removeAllCardUser(-1);
}

// On the own turn after a pass the pass button shows unless a new turn begins; only the own turn
// counts down, and the countdown passes for the own player.
void SamTienLenPlay::_samOwnTurnAfterPass(bool mayPass) {
    const bool ownTurn = m_state.currentSeat == 0 && m_table.isSeated();
    if (ownTurn)
        _samPassButton()->setVisible(mayPass);
    if (!m_variant.turnCountdown)
        return;
    if (ownTurn && mayPass && _isMustIgnoreTurn())
        _samStartTurnCountdown();
    else
        _samStopTurnCountdown();
}

// A pass marks the seat that passed; a new turn clears every pass mark.
void SamTienLenPlay::_samPassMarks(bool newTurn) {
    if (!newTurn) {
        if (SheddingSeat* passed = _samSeat(m_state.currentSeat)) {
            if (passed->passMark)
                passed->passMark->setVisible(true);
        }
        return;
    }
    for (SheddingSeat& seat : m_seats) {
        if (seat.passMark)
            seat.passMark->setVisible(false);
    }
}

// Only the current seat's clock runs; at Tien len its pass mark goes.
void SamTienLenPlay::_samTurnClocks(uint32_t time) {
    SheddingSeat* current = _samSeat(m_state.currentSeat);
    if (!current)
        return;
    for (SheddingSeat& seat : m_seats) {
        if (seat.avatar && &seat != current)
            seat.avatar->stopTime();
    }
    if (current->avatar)
        current->avatar->runTime(static_cast<float>(time));
    if (!_samIsSam() && current->passMark)
        current->passMark->setVisible(false);
}

void SamTienLenPlay::excuteSamNotify(const Message& message) {
    const MpNoticeSamNotifyMessage::Reader notify(message);
    std::string userName;
    uint8_t type = 0;
    notify.getUsername(userName);
    notify.getType(type);
    // The server's word on the own answer, a decline for silence too, ends the own window.
    if (m_table._getPlayer(userName) == 0 && m_table.isSeated())
        _samDeclarationLapsed();
    if (type != 1)
        return;
    if (SheddingSeat* seat = _samSeat(m_table._getPlayer(userName))) {
        if (seat->avatar)
            seat->avatar->setSamState(true);
    }
}

void SamTienLenPlay::excuteSamOneCardNotify(const Message& message) {
    std::string userName;
    MpNoticeOneCardNotifyMessage::Reader(message).getUsername(userName);
    SheddingSeat* seat = _samSeat(m_table._getPlayer(userName));
    if (!seat)
        return;
    for (CardItem* card : seat->cards) {
        card->setVisible(true);
        card->runOpacityFadeInOut(0.1f, true);
        card->setRotation(0);
        const double pause = engine::Random::nextInt(5, 10) / 10.0;
        engine::Action* wiggle = engine::RepeatForever::create(
            engine::Sequence::create({engine::DelayTime::create(pause), engine::RotateTo::create(0.1, -5),
                                      engine::RotateTo::create(0.1, 5), engine::RotateTo::create(0.1, 0)}));
        wiggle->setTag(kWiggleTag);
        card->runAction(wiggle);
    }
    if (WSprite* sign = seat->announce) {
        sign->setFrame("img_sam_bao.png");
        sign->setVisible(true);
        sign->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::DelayTime::create(1.0), engine::ScaleTo::create(0.2, 1.2f),
             engine::ScaleTo::create(0.1, 0.9f), engine::ScaleTo::create(0.05, 1.0f)})));
    }
}

void SamTienLenPlay::restore(const SheddingRunningGame& game) {
    const bool sam = _samIsSam();
    _samRestoreLead(game);
    _samRestorePile(game.lastCard);
    if (sam)
        _samRestoreDeclaration(game);
    m_table._placementCardUser(0, true);
    m_table._sortCardOtherUser(0, false);
    m_table._sortCardOtherUser(-1, false);
    const std::vector<StructCard> pile = SheddingScene::_getStructCard(m_tablePile);
    const int code = sam ? SamAlgorithm::create()->getTypeForListCard(pile)
                         : TLMNAlgorithm::create()->getTypeForListCard(pile);
    _showEffect(m_state.currentSeat, code, true, 0);
    if (sam)
        _restoreOneCardWarnings();
}

// Whether the player to move leads freely, and on the own turn the play and pass buttons.
void SamTienLenPlay::_samRestoreLead(const SheddingRunningGame& game) {
    const bool sam = _samIsSam();
    if (sam && game.currentPlayer.empty()) {
        m_state.freeLead = true;
        return;
    }
    if (m_state.currentSeat != 0) {
        m_state.freeLead = false;
        return;
    }
    (sam ? m_screen.left : m_screen.right)->setVisible(true);
    _samPassButton()->setVisible(!game.lastCard.empty());
    if (!game.lastCard.empty()) {
        m_state.freeLead = false;
        return;
    }
    // Nobody has played yet while every player holds all his dealt cards.
    size_t held = 0;
    for (const StructTaLaPlayer& player : game.players)
        held += player.cards.size();
    if (held == (sam ? kSamDealt : kTienLenDealt) * m_inGame.size())
        m_state.freeLead = true;
}

// The last play's cards on the table pile, face up.
void SamTienLenPlay::_samRestorePile(const std::vector<StructCard>& lastCard) {
    for (const StructCard& card : lastCard) {
        if (m_cardPool.empty())
            break;
        CardItem* item = m_cardPool.back();
        m_cardPool.pop_back();
        item->setCardNumber(card.number);
        item->setCardType(card.suit);
        item->upCard();
        item->setColor(engine::Color3::white());
        item->setVisible(true);
        if (_samIsSam()) {
            m_table._scaleItem(item, -1);
            item->setScale(kSamPileScale);
        }
        m_tablePile.push_back(item);
    }
}

// Sam: the own state from the room state (the declaration window's captions while it runs).
void SamTienLenPlay::_samRestoreDeclaration(const SheddingRunningGame& game) {
    if (m_state.roomState == RoomState::Dealt) {
        m_state.ownState = OwnState::Dealt;
    } else if (m_state.roomState == RoomState::Declaring) {
        m_state.ownState = OwnState::Declaring;
        m_state.freeLead = true;
    } else if (m_state.roomState == RoomState::Running) {
        m_state.ownState = OwnState::NotInGame;
    }
    if (m_state.roomState == RoomState::Dealt || m_state.roomState == RoomState::Declaring) {
        m_screen.leftCaption->setString(WXmlReader::getInstance()->getNodeTextByTagName("txt_sam_samcall"));
        m_screen.rightCaption->setString(WXmlReader::getInstance()->getNodeTextByTagName("txt_sam_sambreak"));
    }
    for (const StructTaLaPlayer& player : game.players) {
        if (m_table._getPlayer(player.userName) == 0 && player.state != 0) {
            m_state.ownState = OwnState::Playing;
            break;
        }
    }
    // The table runs the declaration window and the play alike in room state 3 (the deal sets it
    // so), the own state telling them apart: left at 2 or 4, the turn buttons of the play that
    // follows would never show.
    m_state.roomState = RoomState::Running;
}

void SamTienLenPlay::_restoreOneCardWarnings() {
    // The warning the table shows when a player is announced down to one card.
    for (size_t i = 0; i < m_sortedPlayers.size(); ++i) {
        const SheddingSeat* seat = m_table.seatAt(m_table.screenSeatAt(i));
        if (!seat || seat->cards.size() != 1)
            continue;
        MpNoticeOneCardNotifyMessage notify;
        notify.setUsername(m_sortedPlayers[i].userName);
        excuteSamOneCardNotify(notify);
    }
}

void SamTienLenPlay::_startTienLenNotify(const Message& message) {
    m_table._startCommon(message);
    std::vector<StructCard> cards;
    std::vector<StructPlayerGaming> players;
    readStart<MpTLMNStartGameNotifyMessage>(message, cards, players);
    const bool tlmn = m_variant.readyMarksGoFirst;
    if (!tlmn) {
        for (SheddingSeat& seat : m_seats)
            seat.moneyLabels = 0;
    }
    _samClearSeatCards();
    for (SheddingSeat& seat : m_seats) {
        if (tlmn)
            stopAndHide(seat.readyMark);
        stopAndHide(seat.rankSign);
        stopAndHide(seat.passMark);
    }
    m_screen.ready->setVisible(false);
    m_table._dealReturnFloatingNodes();
    m_state.firstPlay = false;
    m_state.dealing = true;
    m_inGame = players;
    m_state.roomState = RoomState::Running;
    m_state.ownState = OwnState::Playing;
    m_table._dealCard(cards, players);
    m_state.watching = false;
    m_state.freeLead = true;
    if (!tlmn) {
        for (SheddingSeat& seat : m_seats)
            stopAndHide(seat.readyMark);
    }
    m_table._startTail(message);
}

// The table pile and the cards of every seat with a widget back to the pool.
void SamTienLenPlay::_samClearSeatCards() {
    m_table._removeAllCardUser(-1);
    for (int s = 0; s < m_variant.seats; ++s) {
        if (m_table.seatAt(s) && m_seats[static_cast<size_t>(s)].avatar)
            m_table._removeAllCardUser(s);
    }
}

// The clocks of the listed players' seats run for `time` seconds.
void SamTienLenPlay::_samRunSeatClocks(const std::vector<StructPlayerGaming>& players, float time) {
    for (const StructPlayerGaming& p : players) {
        if (SheddingSeat* seat = m_table.seatAt(m_table._getPlayer(p.userName))) {
            if (seat->avatar)
                seat->avatar->runTime(time);
        }
    }
}

void SamTienLenPlay::_startSamNotify(const Message& message) {
    m_table._startCommon(message);
    SamStart start;
    start.hasCards = readStart<MpSamStartGameNotifyMessage>(message, start.cards, start.players);
    uint32_t seconds = 0;
    MpSamStartGameNotifyMessage::Reader(message).getTime(seconds);
    start.time = static_cast<float>(seconds);
    message.getUInt8(kSamDeclaredTag, start.declared);
    WXmlReader::getInstance()->setTextOf(m_screen.leftCaption, "txt_sam_samcall");
    WXmlReader::getInstance()->setTextOf(m_screen.rightCaption, "txt_sam_sambreak");
    // A tournament table answers the declared tag first; a watcher there is not dealt twice.
    const bool tournament = m_table.isTournament();
    if (tournament)
        _samStartOrDeclared(start);
    if (m_table.isSeated() && !start.hasCards) {
        // The declaration window: the dealt cards stay.
        m_state.ownState = OwnState::Declaring;
        m_state.roomState = RoomState::Running;
        _samRunSeatClocks(m_inGame, start.time);
        _samOpenDeclaration(start.time);
        return;
    }
    if (m_table.isSeated())
        _samSeatedStart(start);
    else if (!tournament)
        _samStartOrDeclared(start);
    if (start.declared == 0 && tournament)
        m_table._startMatchesLeft(message);
}

void SamTienLenPlay::_samStartOrDeclared(const SamStart& start) {
    if (start.declared != 0)
        m_state.ownState = OwnState::Dealt;
    else
        _samWatchingStart(start);
}

// The start of a game the own player watches: the last game goes, the cards are dealt face down
// and the players' clocks run; neither the gate nor the room state changes.
void SamTienLenPlay::_samWatchingStart(const SamStart& start) {
    m_state.afterResult = false;
    for (SheddingSeat& seat : m_seats) {
        stopAndHide(seat.rankSign);
        if (seat.avatar)
            seat.avatar->setSamState(false);
    }
    _samClearSeatCards();
    for (SheddingSeat& seat : m_seats)
        stopAndHide(seat.passMark);
    m_table._dealReturnFloatingNodes();
    if (WSprite* centre = m_table.centreSign()) {
        centre->setOpacity(0);
        centre->setVisible(false);
    }
    for (SheddingSeat& seat : m_seats)
        stopAndHide(seat.readyMark);
    m_table._dealCard(start.cards, start.players);
    _samRunSeatClocks(start.players, start.time);
}

// The own seated player's game starts with his cards: dealt behind the gate.
void SamTienLenPlay::_samSeatedStart(const SamStart& start) {
    m_state.ownState = OwnState::Dealt;
    m_state.dealing = true;
    m_state.firstPlay = false;
    m_inGame = start.players;
    for (SheddingSeat& seat : m_seats)
        stopAndHide(seat.rankSign);
    m_table._removeAllCardUser(-1);
    for (int s = 0; s < m_variant.seats; ++s) {
        SheddingSeat* seat = m_table.seatAt(s);
        if (!seat || !seat->avatar || !seat->avatar->isVisible())
            continue;
        m_table._removeAllCardUser(s);
        seat->avatar->runTime(start.time);
    }
    m_screen.ready->setVisible(false);
    m_state.roomState = RoomState::Running;
    m_table._dealCard(start.cards, start.players);
    for (SheddingSeat& seat : m_seats)
        stopAndHide(seat.readyMark);
    m_state.watching = false;
    m_state.freeLead = true;
    if (SheddingAvatar* own = m_table.ownAvatar())
        own->enableTouch(false);
}
