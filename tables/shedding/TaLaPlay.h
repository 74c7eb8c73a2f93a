// The play of the two Ta La tables: draw, eat, discard, lay down and send, the checks that refuse
// a move before anything is sent, the results and their effects, the eight-card table's U
// declaration and seat swap, and the turn of a running game a join reply restores.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tables/shedding/SheddingPlay.h"
#include "tables/shedding/SheddingScene.h"

class TaLaPlay : public SheddingPlay {
public:
    using Message = BaseGameScene::Message;

    explicit TaLaPlay(SheddingScene& table);

    // The left and right buttons of the turn mode.
    void actionLeft() override;
    void actionRight() override;
    void frameButtons() override;
    const std::vector<SheddingRoute>& routes() const override;
    void restore(const SheddingRunningGame& game) override;

    // 260: a game starts; the table is cleared and the cards are dealt behind the dealing gate.
    void _startTaLaNotify(const Message& message);
    void excuteGetCardNotify(const Message& message);
    void excuteEatCardNotify(const Message& message);
    void _taLaPutCardNotify(const Message& message);
    void _taLaDownCardNotify(const Message& message);
    void excuteSendCardNotify(const Message& message);
    void _taLaResultNotify(const Message& message);
    // The checks that refuse a move before anything is sent; each asks the table's meld search.
    bool _isEatCardUser(CardItem* card);
    bool _isPutCardUser(CardItem* card);
    bool _isSendCardUser(CardItem* card);
    bool _isSendCardUser(CardItem* card, std::vector<CardItem*> laidDown);
    bool _isSendCardUser(StructCard card, std::vector<StructCard> meld);
    // Discards the first raised own card, or says why not.
    void _putCardMainUser();
    // Moves one sent card from a seat's hand onto another seat's laid-down cards.
    void _addUserSendCard(int from, int to, int number, int suit);
    // After an eat: one card moves to the pile of the player whose discard was eaten.
    void _sortDropCardEquilibrate(std::string name);
    std::vector<CardItem*> _getListDropCardByName(const std::string& name);
    // The own cards the send suggestion finds (a card may come twice: for two seats).
    std::vector<CardItem*> _taLaSendSuggestion();
    // Raises the best melds of the own hand when the lay-down turn begins (or lays down nothing).
    void _taLaPreselect(bool afterDiscard);
    void _taLaRaise(CardItem* card);
    void _taLaLower(CardItem* card);
    // The Ta La money label, rank sign and effect picture of a seat (Sam and Tien len have theirs).
    void _taLaShowMoneyAdd(int seat, int change, unsigned int balance, bool animate);
    void _taLaShowRank(int seat, int code, int flip);
    void _taLaShowEffect(int seat, int code, bool autoHide);
    // The melds of a lay-down, each card once: a meld that repeats a card of an earlier one (or
    // of itself) is left out, and repeated tells so.
    static std::vector<std::vector<StructCard>> _taLaMeldsSentOnce(
        const std::vector<std::vector<StructCard>>& melds, bool& repeated);

    // ---- The eight-card table: the U declaration, its outcome and the seat swap (Tala8U.cpp) ----
    // 281: two players trade seat bytes; the seats follow at the next sort.
    void excuteSwapPosition(const Message& message);
    // The result types 10 (the call to declare), 11 and 18 (the declared level's outcome), after
    // the result's common steps; the caller runs the tail.
    void _tala8UResult(const Message& message, int resultType);
    // The waiting animation on a seat while another player names his level.
    void _showWaitBinGo(int seat);
    // The ripple over a seat's hand and laid-down cards (3 for any seat but 0 to 2), then the
    // callback; a seat without a card runs it at once.
    void _showEffectCheckCard(int seat, std::function<void()> callback);

private:
    // The meld search of this table.
    std::vector<std::vector<StructCard>> _taLaSplit(std::vector<StructCard> cards) const;
    std::vector<StructCard> _taLaHandCards() const;
    bool _taLaMayAct() const;
    void _taLaPutCard(bool sendNothingFirst);
    void _taLaLayDown();
    void _taLaSend();
    void _taLaNextGame();
    void _taLaSendNothing();
    void _taLaResultCards(int seat, const std::vector<StructTaLaPlayer>& shown, const std::string& name);
    void _taLaResultCommon(const Message& message, uint8_t& type, std::vector<StructPlayerResult>& records,
                           std::vector<StructTaLaPlayer>& shown);
    // The screen seat of a user who has a seat on screen, else -1.
    int _taLaSeatOf(const std::string& name) const;
    void _taLaReadyClock(bool match);
    void _taLaCentreRank(WSprite* sign, int code, int flip);
    void _taLaSeatRank(WSprite* sign, const SheddingAvatar& avatar, int seat, int code, int flip);
    // The play notifies' steps.
    void _taLaRunClock(int seat, uint32_t time);
    void _taLaDiscard(int from, uint8_t number, uint8_t suit);
    void _taLaOfferEat(int from);
    void _taLaEatMoney(const StructPlayerResult& giver, const StructPlayerResult& eater, int g, int e,
                       uint8_t type);
    bool _taLaMoveEaten(int g, int e, uint8_t number, uint8_t suit);
    void _taLaTakeEaten(CardItem* card, int e);
    void _taLaLayMelds(int seat, SheddingSeat& laying, const std::vector<std::vector<StructCard>>& groups);
    void _taLaSendAfterLayDown();
    // The result's steps.
    void _taLaResultPlaces(uint8_t type, const std::vector<StructPlayerResult>& records,
                           const std::vector<StructTaLaPlayer>& shown);
    void _taLaStopSeats(bool clearCards);
    void _taLaResultCancelled(const std::vector<StructPlayerResult>& records);
    void _taLaResultTail(uint8_t type);
    // The own turn's lay-down phase: the melds of the hand raised, or an empty lay-down.
    void _restoreLayDownTurn();
    size_t _taLaEatenHeld() const;
    void _taLaSendableTo(std::vector<CardItem*> working, std::vector<CardItem*>& found);
    void _taLaClearForStart();
    void _taLaResetRules(const std::vector<StructPlayerGaming>& players);
    void _restoreEatOffer(const std::string& currentPlayer);
    std::vector<CardItem*>* _taLaPileOf(const std::string& user);
    bool _taLaPilesEven(const std::vector<StructTaLaPlayer>& players);
    std::string _taLaDonor(const std::vector<StructTaLaPlayer>& players, const std::string& name);
    // The own turn's send phase: the sendable cards raised, or an empty send.
    void _restoreSendTurn();

    // The five buttons a U fades out: ready, right, left, bet, sort.
    void _fadeUButtons();
    void _tala8UCall(const Message& message, int declarer, bool own);
    void _tala8UOutcome(const Message& message, int resultType, int declarer);
    // The outcome shown once the ripple is over, from copies of the notify's lists.
    void _showUOutcome(const std::vector<StructPlayerResult>& results,
                       const std::vector<StructTaLaPlayer>& players, int resultType, int declarer, int level);
    // The declarer's sign put where the waiting holder stood: it jumps away with a bouncing end,
    // then bursts into stars or turns over to `flip`.
    void _showRankOverHolder(int seat, int code, int flip);
    // A one-shot burst of stars at `at` on the table.
    void _starBurst(const engine::Vec2& at, const engine::Vec2& gravity, float life, int z);
};
