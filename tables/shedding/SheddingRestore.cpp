// Restoring a game in progress: a player who enters a table while a game runs there, or who comes
// back to his own game after a lost connection, sees the game as it stands (the hands, the table
// pile or the discards and melds, whose turn it is) and takes up his turn where it stands.
#include <algorithm>
#include <string>
#include <vector>

#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/common/SamAlgorithm.h"
#include "tables/common/TLMNAlgorithm.h"
#include "tables/common/TaLa8CardAlgorithm.h"
#include "tables/common/TalaAlgorithm.h"
#include "tables/shedding/SheddingScene.h"

namespace {

// Cards dealt to each player at the start of a game.
constexpr size_t kSamDealt = 10;
constexpr size_t kTienLenDealt = 13;
// The table pile's scale at the Sam table.
constexpr float kSamPileScale = 0.15f;
// How far a card of a restored lay-down or send phase is raised, and the raised tag.
constexpr float kLayDownRaise = 25;
constexpr float kSendRaise = 40;

// The readers of the join replies that carry these fields; the others leave them as they are.
template <class R>
auto readLastCard(const R& r, std::vector<StructCard>& out, int) -> decltype(r.getLastCard(out), void()) {
    r.getLastCard(out);
}
template <class R>
void readLastCard(const R&, std::vector<StructCard>&, long) {}
template <class R>
auto readStateOfPlayer(const R& r, uint8_t& out, int) -> decltype(r.getStateOfPlayer(out), void()) {
    r.getStateOfPlayer(out);
}
template <class R>
void readStateOfPlayer(const R&, uint8_t&, long) {}
template <class R>
auto readMaxCard(const R& r, std::string& out, int) -> decltype(r.getPlayerHaveMaxCard(out), void()) {
    r.getPlayerHaveMaxCard(out);
}
template <class R>
void readMaxCard(const R&, std::string&, long) {}

template <class View, class Game>
void readReply(const BaseGameScene::Message& message, Game& game) {
    const typename View::Reader reply(message);
    reply.getLstPlayer(game.players);
    reply.getCurrentPlayer(game.currentPlayer);
    readLastCard(reply, game.lastCard, 0);
    readStateOfPlayer(reply, game.stateOfPlayer, 0);
    readMaxCard(reply, game.playerHaveMaxCard, 0);
}

std::vector<StructCard> recordsOf(const std::vector<CardItem*>& cards, bool eaten) {
    std::vector<StructCard> records;
    for (CardItem* card : cards)
        records.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                             static_cast<uint8_t>(card->getCardType()),
                             static_cast<uint8_t>(eaten && card->getCardEat() ? 1 : 0));
    return records;
}

// The melds of a hand by the table's meld search: its answer less the leftovers (the last group).
std::vector<std::vector<StructCard>> meldsOf(bool eight, const std::vector<StructCard>& hand) {
    std::vector<std::vector<StructCard>> groups =
        eight ? TaLa8CardAlgorithm::getInstance()->calculatorMultiCardDeck(hand)
              : TalaAlgorithm::create()->calculatorMultiCardDeck(hand);
    if (!groups.empty())
        groups.pop_back();
    return groups;
}

void raise(CardItem* card, float dy) {
    if (card->isRaised())
        return;
    card->setPositionPrivate(card->getPositionPrivate() + engine::Vec2(0, dy));
    card->setRaised(true);
}

void toast(const char* key) {
    ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(key));
}

}  // namespace

SheddingScene::RunningGame SheddingScene::_readRunningGame(const Message& reply) const {
    RunningGame game;
    switch (m_variant.replies) {
        case TableReplies::Sam:
            readReply<MpJoinTableSamResponseMessage>(reply, game);
            break;
        case TableReplies::Tlmn:
            readReply<MpJoinTableTLMNResponseMessage>(reply, game);
            break;
        case TableReplies::Tlmn123:
            readReply<MpJoinTableTLMN1234ResponseMessage>(reply, game);
            break;
        case TableReplies::TaLa:
            readReply<MpJoinTableTalaResponseMessage>(reply, game);
            break;
        default:
            readReply<MpJoinTableTaLa8CardResponseMessage>(reply, game);
            break;
    }
    return game;
}

void SheddingScene::_restorePlayerCards() {
    const bool taLa = family() == SheddingFamily::TaLa;
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    for (size_t i = 0; i < m_sortedPlayers.size(); ++i) {
        const int s = screenSeatAt(i);
        if (!seatAt(s))
            continue;
        const StructTaLaPlayer& player = m_sortedPlayers[i];
        std::vector<StructCard> cards = player.cards;
        // The hand first, then the eaten cards, the discards and the melds.
        if (eight)
            TaLa8CardAlgorithm::getInstance()->sortCardByType(cards);
        else if (taLa)
            TalaAlgorithm::create()->sortCardByType(cards);
        for (const StructCard& card : cards) {
            CardItem* item = taLa ? _addUserExecute(s, card.number, card.suit, card.flag, false)
                                  : _addUserExecute(s, card.number, card.suit, false);
            // An empty pool leaves the card out: there is no sprite to move on.
            if (!item)
                continue;
            if (card.flag == 2) {
                _addUserDropCard(s, card.number, card.suit);
            } else if (taLa && (card.flag == 3 || (eight && card.flag == 4))) {
                _addUserDownCard(s, card.number, card.suit, card.flag == 4 ? 1 : 0);
                seatAt(s)->laidDownFlag = true;
            }
        }
        const int seat = _getPlayer(player.userName);
        if (taLa) {
            _placementCardUser(seat, true);
            _sortCardOtherUser(seat, false);
            _sortDownOtherUser(seat, false);
        } else {
            _sortCardOtherUser(seat, false);
        }
    }
}

void SheddingScene::_restoreRunningGame(const Message& reply, bool sitAnswer) {
    const RunningGame game = _readRunningGame(reply);
    const std::string own = UserInfo::getInstance()->getUserName();
    m_inGame.clear();
    bool taking = false;
    for (const StructTaLaPlayer& player : game.players) {
        if (player.cards.empty())
            continue;
        m_inGame.push_back(StructPlayerGaming{player.userName, 0});
        taking = taking || player.userName == own;
    }
    if (taking) {
        // Watching an earlier game ends once the reply lists him in this one: his turn's
        // buttons and touches follow the flag.
        m_state.watching = false;
        UserInfo::getInstance()->setLstPlayer(game.players);
    } else {
        m_state.watching = true;
        const bool toastsOnJoin = m_variant.toastsWatcherOnJoin;
        if (sitAnswer || toastsOnJoin)
            toast("txt_gaming_playing");
    }
    const int current = _getPlayer(game.currentPlayer);
    m_state.currentSeat = seatAt(current) ? current : -1;
    if (family() == SheddingFamily::TaLa)
        _restoreTaLa(game);
    else
        _restoreSamTienLen(game);
}

void SheddingScene::_restoreSamTienLen(const RunningGame& game) {
    const bool sam = m_variant.rules == CardRules::Sam;
    WButtonSprite* play = sam ? m_screen.left : m_screen.right;
    WButtonSprite* pass = sam ? m_screen.right : m_screen.left;
    engine::Label* playCaption = sam ? m_screen.leftCaption : m_screen.rightCaption;
    engine::Label* passCaption = sam ? m_screen.rightCaption : m_screen.leftCaption;
    if (sam && game.currentPlayer.empty()) {
        m_state.freeLead = true;
    } else if (m_state.currentSeat == 0) {
        play->setVisible(true);
        pass->setVisible(!game.lastCard.empty());
        if (!game.lastCard.empty()) {
            m_state.freeLead = false;
        } else {
            size_t held = 0;
            for (const StructTaLaPlayer& player : game.players)
                held += player.cards.size();
            if (held == (sam ? kSamDealt : kTienLenDealt) * m_inGame.size())
                m_state.freeLead = true;
        }
    } else {
        m_state.freeLead = false;
    }

    for (const StructCard& card : game.lastCard) {
        if (m_cardPool.empty())
            break;
        CardItem* item = m_cardPool.back();
        m_cardPool.pop_back();
        item->setCardNumber(card.number);
        item->setCardType(card.suit);
        item->upCard();
        item->setColor(engine::Color3::white());
        item->setVisible(true);
        if (sam) {
            _scaleItem(item, -1);
            item->setScale(kSamPileScale);
        }
        m_tablePile.push_back(item);
    }

    if (sam) {
        const std::string call = WXmlReader::getInstance()->getNodeTextByTagName("txt_sam_samcall");
        const std::string breakText = WXmlReader::getInstance()->getNodeTextByTagName("txt_sam_sambreak");
        if (m_state.roomState == RoomState::Dealt) {
            m_state.ownState = OwnState::Dealt;
        } else if (m_state.roomState == RoomState::Declaring) {
            m_state.ownState = OwnState::Declaring;
            m_state.freeLead = true;
        } else if (m_state.roomState == RoomState::Running) {
            m_state.ownState = OwnState::NotInGame;
        }
        if (m_state.roomState == RoomState::Dealt || m_state.roomState == RoomState::Declaring) {
            playCaption->setString(call);
            passCaption->setString(breakText);
        }
        for (const StructTaLaPlayer& player : game.players) {
            if (_getPlayer(player.userName) == 0 && player.state != 0) {
                m_state.ownState = OwnState::Playing;
                break;
            }
        }
        // The table runs the declaration window and the play alike in room state 3 (the deal
        // sets it so), the own state telling them apart: left at 2 or 4, the turn buttons of the
        // play that follows would never show.
        m_state.roomState = RoomState::Running;
    }

    _placementCardUser(0, true);
    _sortCardOtherUser(0, false);
    _sortCardOtherUser(-1, false);

    const std::vector<StructCard> pile = _getStructCard(m_tablePile);
    const int code = sam ? SamAlgorithm::create()->getTypeForListCard(pile)
                         : TLMNAlgorithm::create()->getTypeForListCard(pile);
    _showEffect(m_state.currentSeat, code, true, 0);

    if (sam)
        _restoreOneCardWarnings();
}

void SheddingScene::_restoreOneCardWarnings() {
    // The warning the table shows when a player is announced down to one card.
    for (size_t i = 0; i < m_sortedPlayers.size(); ++i) {
        const SheddingSeat* seat = seatAt(screenSeatAt(i));
        if (!seat || seat->cards.size() != 1)
            continue;
        MpNoticeOneCardNotifyMessage notify;
        notify.setUsername(m_sortedPlayers[i].userName);
        excuteSamOneCardNotify(notify);
    }
}

void SheddingScene::_restoreTaLa(const RunningGame& game) {
    // The reply's meld slots and deck count are not read: the melds and discards are those of the
    // players' card lists, and the deck count follows the card pool.
    m_state.startingPlayer = game.playerHaveMaxCard;
    m_state.lastDiscarder = game.currentPlayer;
    // Only the own player's turn is taken up. A watcher's seat 0 is another player's, whose turn
    // the table neither prepares nor answers for him (no empty lay-down or send in his name).
    if (m_state.currentSeat != 0 || !_ownInGame())
        return;
    switch (game.stateOfPlayer) {
        case 3:
            m_state.ownState = OwnState::MustDiscard;
            m_state.drawn = true;
            break;
        case 0: {
            m_state.ownState = OwnState::Waiting;
            m_state.drawn = false;
            const std::string own = UserInfo::getInstance()->getUserName();
            std::string previous;
            for (const StructTaLaPlayer& player : m_sortedPlayers) {
                const bool inGame =
                    std::any_of(m_inGame.begin(), m_inGame.end(),
                                [&](const StructPlayerGaming& g) { return g.userName == player.userName; });
                if ((inGame || player.userName == game.currentPlayer) && player.userName != own)
                    previous = player.userName;
            }
            const int seat = previous.empty() ? -1 : _getPlayer(previous);
            const SheddingSeat* slot = seat >= 1 && seat <= 3 ? seatAt(seat) : nullptr;
            if (slot && !slot->discards.empty() && _isEatCardUser(slot->discards.back()))
                m_state.ownState = OwnState::MayEat;
            break;
        }
        case 1:
            m_state.ownState = OwnState::LayDownTurn;
            _restoreLayDownTurn();
            break;
        case 2:
            m_state.ownState = OwnState::MaySend;
            _restoreSendTurn();
            break;
        default:
            break;
    }
}

void SheddingScene::_restoreLayDownTurn() {
    const bool eight = m_variant.rules == CardRules::TaLaEight;
    const std::vector<std::vector<StructCard>> melds = meldsOf(eight, recordsOf(m_ownHand, true));
    const std::vector<StructCard> cards = eight ? TaLa8CardAlgorithm::getInstance()->getBestList(melds)
                                                : TalaAlgorithm::create()->_merge(melds);
    // Each meld card is one of the own cards.
    for (const StructCard& card : cards) {
        if (CardItem* item = _getCardItem(0, card.number, card.suit))
            raise(item, kLayDownRaise);
    }
    if (!cards.empty() || !(eight || isSeated()))
        return;
    m_state.layDown = false;
    toast("txt_gaming_user_havent_deck");
    sendRequest<MpDownCardRequestMessage>(
        [](auto& message) { message.setLstDownCard(std::vector<std::vector<StructCard>>()); });
}

void SheddingScene::_restoreSendTurn() {
    const std::vector<CardItem*> collected = _taLaSendSuggestion();
    if (collected.empty()) {
        m_state.send = false;
        m_state.sendPhase = false;
        sendRequest<MpSentCardRequestMessage>(
            [](auto& message) { message.setLstCardSent(std::vector<StructCard>()); });
        return;
    }
    m_state.sendPhase = true;
    for (CardItem* card : collected)
        raise(card, kSendRaise);
}
