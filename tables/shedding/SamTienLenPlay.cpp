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
#include "tables/shedding/SheddingScene.h"

namespace {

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

std::vector<StructCard> SheddingScene::_getStructCard(const std::vector<CardItem*>& cards) {
    std::vector<StructCard> out;
    out.reserve(cards.size());
    for (CardItem* card : cards)
        out.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                         static_cast<uint8_t>(card->getCardType()));
    return out;
}

bool SheddingScene::_isSameVector(const std::vector<StructCard>& a, const std::vector<StructCard>& b) {
    return a == b;
}

void SheddingScene::_removeCardInListCard(std::vector<StructCard>& list, const StructCard& card) {
    auto it = std::find(list.begin(), list.end(), card);
    if (it != list.end())
        list.erase(it);
}

SheddingSeat* SheddingScene::_samSeat(int seat) {
    return seat < 0 ? nullptr : seatAt(seat);
}

WButtonSprite* SheddingScene::_samPassButton() const {
    return _samIsSam() ? m_screen.right : m_screen.left;
}

engine::Label* SheddingScene::_samCaption(bool left) const {
    return left ? m_screen.leftCaption : m_screen.rightCaption;
}

void SheddingScene::_samActionLeft() {
    _samTurnButton(true);
}

void SheddingScene::_samActionRight() {
    _samTurnButton(false);
}

// Sam plays on the left and passes on the right, Tien len the other way round; in Sam's
// declaration window the left button declares and the right one declines.
void SheddingScene::_samTurnButton(bool left) {
    if (!isSeated())
        return;
    if (_samIsSam() && m_state.ownState == OwnState::Declaring) {
        playEffect(kClickSound);
        if (left) {
            TopLayer::getInstance()->notificationInClient(
                kDeclareQuestion, [this] { progressBaoSam(); }, [] {});
            return;
        }
        _samDeclarationClosed();
        sendRequest<MpNoticeSamRequestMessage>([](auto& message) { message.setType(0); });
        return;
    }
    if (m_state.dealing)
        return;
    if (left == _samIsSam())
        _samPlay();
    else
        _samPass();
}

void SheddingScene::_samPlay() {
    playEffect(kClickSound);
    std::vector<CardItem*> selected;
    for (CardItem* card : m_ownHand) {
        if (card->isRaised())
            selected.push_back(card);
    }
    if (selected.empty()) {
        toast("txt_gaming_please_choose_card");
        return;
    }
    const std::vector<StructCard> cards = _getStructCard(selected);
    const std::vector<StructCard> table = _getStructCard(m_tablePile);
    const int id = _samIsSam() ? SamAlgorithm::create()->analyzeTwoListCard(cards, table)
                               : TLMNAlgorithm::create()->analyzeTwoListCard(cards, table);
    if (id == 0) {
        toast("txt_gaming_cannot_putcard");
        return;
    }
    std::vector<StructCard> sent;
    for (const StructCard& c : cards)
        sent.emplace_back(c.number, c.suit, 0);
    sendRequest<MpPutCardRequestMessage>([&](auto& message) { message.setLstCard(sent); });
}

void SheddingScene::_samPass() {
    playEffect(kClickSound);
    sendRequest<MpDownCardRequestMessage>([this](auto& message) {
        if (m_state.messageId != kNoMessageId)
            message.setMessageId(m_state.messageId);
    });
}

void SheddingScene::_samDeclarationClosed() {
    m_state.ownState = OwnState::Playing;
    WXmlReader::getInstance()->setTextOf(m_screen.rightCaption, "txt_gaming_cancel_turn");
    WXmlReader::getInstance()->setTextOf(m_screen.leftCaption, "txt_gaming_put_card");
    unschedule(kDeclareTimer);
    if (m_screen.turnNumber)
        m_screen.turnNumber->setVisible(false);
    // The turn buttons take the window's place: no pass on a free lead, none off the own turn.
    _samPassButton()->setVisible(m_state.currentSeat == 0 && !m_state.freeLead && isSeated());
}

float SheddingScene::_windowSecondsLeft(float seconds) {
    float left = seconds;
    if (m_state.declareArrival >= 0)
        left -= static_cast<float>(m_state.clock - m_state.declareArrival);
    m_state.declareArrival = -1;
    return std::max(left, 0.0f);
}

void SheddingScene::_samOpenDeclaration(float seconds) {
    m_state.declareLeft = _windowSecondsLeft(seconds);
    if (m_screen.turnNumber) {
        // Above the two declaration buttons, which stand in the bottom right corner meanwhile.
        m_screen.turnNumber->setPosition(getVisibleSize().width - kDeclareSecondsInset,
                                         kDeclareSecondsHeight);
        m_screen.turnNumber->setColor(kDeclareSecondsColour);
        m_screen.turnNumber->stopAllActions();
        m_screen.turnNumber->setScale(0.7f);
        m_screen.turnNumber->setOpacity(255);
        m_screen.turnNumber->setVisible(true);
    }
    _samDeclarationTick(0);
    if (m_state.ownState == OwnState::Declaring)
        schedule(
            kDeclareTimer, [this](float dt) { _samDeclarationTick(dt); }, 0);
}

void SheddingScene::_samDeclarationTick(float dt) {
    if (m_state.ownState != OwnState::Declaring) {
        unschedule(kDeclareTimer);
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

void SheddingScene::_samDeclarationLapsed() {
    if (m_state.ownState != OwnState::Declaring)
        return;
    TopLayer::getInstance()->dialogHidden(kDeclareQuestion);
    _samDeclarationClosed();
}

bool SheddingScene::_samPressOutlivedWindow() {
    const bool outlived = m_state.pressedInWindow && m_state.ownState != OwnState::Declaring;
    m_state.pressedInWindow = false;
    return outlived;
}

void SheddingScene::progressBaoSam() {
    // A confirmation that outlived the window is not sent: the server declined for the player.
    if (m_state.ownState != OwnState::Declaring) {
        toast("txt_sam_call_over");
        return;
    }
    _samDeclarationClosed();
    sendRequest<MpNoticeSamRequestMessage>([](auto& message) { message.setType(1); });
}

void SheddingScene::processQuickUp() {
    if (m_state.currentSeat != 0)
        return;
    const std::string& own = UserInfo::getInstance()->getUserName();
    _sortPlayer();
    std::vector<StructTaLaPlayer> players = m_sortedPlayers;
    players.erase(
        std::remove_if(players.begin(), players.end(),
                       [this](const StructTaLaPlayer& p) { return _getListCardByName(p.userName).empty(); }),
        players.end());
    if (m_inGame.empty()) {
        for (auto it = players.rbegin(); it != players.rend(); ++it)
            m_inGame.push_back(StructPlayerGaming{it->userName, 0});
    }
    // The player after the own one must have a seat.
    if (_getPlayer(_nextUser(players, own)) == -1)
        return;
    bool oneCard = m_ownHand.size() == 1;
    for (int s = 0; s < m_variant.seats; ++s) {
        if (m_seats[static_cast<size_t>(s)].cards.size() == 1)
            oneCard = true;
    }
    const std::vector<StructCard> hand = _getStructCard(m_ownHand);
    const std::vector<StructCard> table = _getStructCard(m_tablePile);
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

bool SheddingScene::_isMustIgnoreTurn() {
    const std::vector<StructCard> table = _getStructCard(m_tablePile);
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

void SheddingScene::_samStartTurnCountdown() {
    m_state.turnCountdown = kTurnSeconds;
    m_screen.turnNumber->setPosition(m_screen.passHint->getPosition() +
                                     engine::Vec2(kTurnNumberDx, m_variant.countdownDy));
    m_screen.turnNumber->setColor(engine::Color3::white());
    m_screen.turnNumber->setString(std::to_string(kTurnSeconds));
    m_screen.turnNumber->setVisible(true);
    m_screen.passHint->setVisible(true);
    unschedule(kAutoReadyTimer);
    schedule(
        kAutoReadyTimer, [this](float dt) { autoReadyCountDown(dt); }, 1.0);
}

void SheddingScene::_samStopTurnCountdown() {
    if (m_screen.turnNumber)
        m_screen.turnNumber->setVisible(false);
    if (m_screen.passHint)
        m_screen.passHint->setVisible(false);
    unschedule(kAutoReadyTimer);
}

void SheddingScene::_samPutCardNotify(const Message& message) {
    const bool sam = _samIsSam();
    if (m_state.dealing)
        _endDeal(true);
    if (sam) {
        _samDeclarationLapsed();
        for (SheddingSeat& seat : m_seats) {
            if (seat.avatar)
                seat.avatar->stopTime();
        }
    }
    m_screen.left->setTag(kNoArt);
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
    // A beat that moved money names the two players concerned; a list of one shows that one.
    if (!results.empty()) {
        const size_t shown = std::min<size_t>(results.size(), 2);
        int ownChange = 0;
        bool ownFound = false;
        for (size_t i = 0; i < shown; ++i) {
            const int seat = _getPlayer(results[i].userName);
            _showMoneyAdd(seat, results[i].change, results[i].balance, true);
            if (seat == 0 && !ownFound) {
                ownFound = true;
                ownChange = results[i].change;
            }
        }
        if (ownChange > 0)
            playEffect("snd_anbai.mp3");
        else if (ownChange < 0)
            playEffect("snd_bianbai.mp3");
    }
    if (!m_state.firstPlay) {
        m_state.firstPlay = true;
        if (sam) {
            for (SheddingSeat& seat : m_seats) {
                if (seat.avatar && seat.avatar->getName() != nextUser)
                    seat.avatar->setSamState(false);
            }
        }
    }
    _removeAllCardUser(-1);
    if (m_state.currentSeat != -1) {
        if (sam)
            playEffect("snd_deal_card.mp3");
        const int from = _getPlayer(player);
        if (SheddingSeat* seat = _samSeat(from)) {
            for (const StructCard& card : cards)
                _addUserDropCard(from, card.number, card.suit);
            if (seat->avatar)
                seat->avatar->stopTime();
            _sortCardOtherUser(from, true);
        }
    }
    m_state.currentSeat = _getPlayer(nextUser);
    if (SheddingSeat* seat = _samSeat(m_state.currentSeat)) {
        if (seat->avatar)
            seat->avatar->runTime(static_cast<float>(time));
        if (!sam && seat->passMark)
            seat->passMark->setVisible(false);
        if (!sam || isSeated()) {
            // A play lies on the table now, so the next player does not lead freely: the flag
            // goes first, or the player after the game's first play could not pass.
            m_state.freeLead = false;
            WButtonSprite* pass = _samPassButton();
            pass->setVisible(m_state.currentSeat == 0 && !m_state.freeLead && isSeated());
            if (m_variant.turnCountdown) {
                if (pass->isVisible() && _isMustIgnoreTurn() && isSeated())
                    _samStartTurnCountdown();
                else
                    _samStopTurnCountdown();
            }
        }
    }
    _sortCardOtherUser(-1, true);
    const std::vector<StructCard> table = _getStructCard(m_tablePile);
    const int id = sam ? SamAlgorithm::create()->getTypeForListCard(table)
                       : TLMNAlgorithm::create()->getTypeForListCard(table);
    _showEffect(m_state.currentSeat, id, true, 0);
}

void SheddingScene::_samDownCardNotify(const Message& message) {
    const bool sam = _samIsSam();
    if (sam) {
        m_screen.left->setTag(kNoArt);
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
        m_screen.left->setTag(kNoArt);
    TopLayer::getInstance()->dialogHidden(kWaitDialog);
    if (newTurn == 0) {
        if (SheddingSeat* passed = _samSeat(m_state.currentSeat)) {
            if (passed->passMark)
                passed->passMark->setVisible(true);
        }
    } else {
        for (SheddingSeat& seat : m_seats) {
            if (seat.passMark)
                seat.passMark->setVisible(false);
        }
    }
    m_state.currentSeat = _getPlayer(nextUser);
    if (SheddingSeat* current = _samSeat(m_state.currentSeat)) {
        for (SheddingSeat& seat : m_seats) {
            if (seat.avatar && &seat != current)
                seat.avatar->stopTime();
        }
        if (current->avatar)
            current->avatar->runTime(static_cast<float>(time));
        if (!sam && current->passMark)
            current->passMark->setVisible(false);
    }
    const bool ownTurn = m_state.currentSeat == 0 && isSeated();
    if (ownTurn)
        _samPassButton()->setVisible(newTurn == 0);
    if (m_variant.turnCountdown) {
        // Only the own turn counts down: the countdown passes for the own player.
        if (ownTurn && newTurn == 0 && _isMustIgnoreTurn())
            _samStartTurnCountdown();
        else
            _samStopTurnCountdown();
    }
    if (newTurn == 1)
        _removeAllCardUser(-1);
}

void SheddingScene::excuteSamNotify(const Message& message) {
    const MpNoticeSamNotifyMessage::Reader notify(message);
    std::string userName;
    uint8_t type = 0;
    notify.getUsername(userName);
    notify.getType(type);
    // The server's word on the own answer, a decline for silence too, ends the own window.
    if (_getPlayer(userName) == 0 && isSeated())
        _samDeclarationLapsed();
    if (type != 1)
        return;
    if (SheddingSeat* seat = _samSeat(_getPlayer(userName))) {
        if (seat->avatar)
            seat->avatar->setSamState(true);
    }
}

void SheddingScene::excuteSamOneCardNotify(const Message& message) {
    std::string userName;
    MpNoticeOneCardNotifyMessage::Reader(message).getUsername(userName);
    SheddingSeat* seat = _samSeat(_getPlayer(userName));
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
