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

void toast(const char* key) {
    ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(key));
}

}  // namespace

SheddingRunningGame SheddingScene::_readRunningGame(const Message& reply) const {
    SheddingRunningGame game;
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
    for (size_t i = 0; i < m_order.players.size(); ++i) {
        const int s = screenSeatAt(i);
        if (!seatAt(s))
            continue;
        const StructTaLaPlayer& player = m_order.players[i];
        std::vector<StructCard> cards = player.cards;
        // The hand first, then the eaten cards, the discards and the melds.
        if (eight)
            TaLa8CardAlgorithm::getInstance()->sortCardByType(cards);
        else if (taLa)
            TalaAlgorithm::create()->sortCardByType(cards);
        for (const StructCard& card : cards)
            _restoreCard(s, card);
        const int seat = _getPlayer(player.userName);
        if (taLa)
            _placementCardUser(seat, true);
        _sortCardOtherUser(seat, false);
        if (taLa)
            _sortDownOtherUser(seat, false);
    }
}

// The in-game list from the players holding cards; whether the own player is one of them.
bool SheddingScene::_restoreInGame(const std::vector<StructTaLaPlayer>& players) {
    const std::string own = UserInfo::getInstance()->getUserName();
    m_inGame.clear();
    bool taking = false;
    for (const StructTaLaPlayer& player : players) {
        if (player.cards.empty())
            continue;
        m_inGame.push_back(StructPlayerGaming{player.userName, 0});
        taking = taking || player.userName == own;
    }
    return taking;
}

// One card of a seat by its flag byte: in the hand, on the discard pile or among the melds. An
// empty pool leaves the card out: there is no sprite to move on.
void SheddingScene::_restoreCard(int s, const StructCard& card) {
    const bool taLa = family() == SheddingFamily::TaLa;
    CardItem* item = taLa ? _addUserExecute(s, card.number, card.suit, card.flag, false)
                          : _addUserExecute(s, card.number, card.suit, false);
    if (!item)
        return;
    if (card.flag == 2) {
        _addUserDropCard(s, card.number, card.suit);
    } else if (taLa && (card.flag == 3 || (m_variant.rules == CardRules::TaLaEight && card.flag == 4))) {
        _addUserDownCard(s, card.number, card.suit, card.flag == 4 ? 1 : 0);
        seatAt(s)->laidDownFlag = true;
    }
}

void SheddingScene::_restoreRunningGame(const Message& reply, bool sitAnswer) {
    const SheddingRunningGame game = _readRunningGame(reply);
    if (_restoreInGame(game.players)) {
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
    m_play->restore(game);
}
