// The play of the Sam and Tien len tables: the turn buttons, quick play, the put and pass
// notifies, the turn countdown, the Sam declaration, the results and their effects, and the turn
// of a running game a join reply restores.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tables/shedding/SheddingPlay.h"
#include "tables/shedding/SheddingScene.h"

class SamTienLenPlay : public SheddingPlay {
public:
    using Message = BaseGameScene::Message;

    explicit SamTienLenPlay(SheddingScene& table);

    // Sam plays on the left and passes on the right, Tien len the other way round.
    void actionLeft() override;
    void actionRight() override;
    void frameButtons() override;
    const std::vector<SheddingRoute>& routes() const override;
    void restore(const SheddingRunningGame& game) override;

    // 260: a game starts (the route table's choice for each family); the table is cleared and the
    // cards are dealt behind the dealing gate.
    void _startSamNotify(const Message& message);
    void _startTienLenNotify(const Message& message);
    void processQuickUp();
    void _samPutCardNotify(const Message& message);
    void _samDownCardNotify(const Message& message);
    void excuteSamNotify(const Message& message);
    void excuteSamOneCardNotify(const Message& message);
    void _samResultNotify(const Message& message);
    // Sam: OK of the declaration question; sends the declaration.
    void progressBaoSam();
    // Sam and TLMN: whether nothing in the own hand can beat the table, by the game's rules.
    bool _isMustIgnoreTurn();
    // A seat's new balance, and its change floating over the seat widget.
    void _showMoneyAdd(int seat, int change, unsigned balance, bool duringPlay);
    // Pops the seat's rank sign; `second` is ignored.
    void _showRank(int seat, int rank, int second);
    // An effect picture for a seat; `order` (TLMN123) staggers several effects of one seat.
    void _showEffect(int seat, int code, bool autoRemove, int order = 0);
    // Sam and TLMN: marks the losers still holding twos.
    void _showThoiHai(const std::vector<StructTaLaPlayer>& players);
    // TLMN123: marks what each listed player was caught holding (mode 2 for result type 2).
    void _showThoiAnything(const std::vector<StructTaLaPlayer>& players, const int& mode);

private:
    // What a result notify says.
    struct Result {
        std::vector<StructPlayerResult> results;
        std::vector<StructTaLaPlayer> players;
        uint8_t type = 0;
        // Sam: the best change of the game.
        int topChange = 0;
    };

    // What a Sam start notify says.
    struct SamStart {
        std::vector<StructCard> cards;
        std::vector<StructPlayerGaming> players;
        bool hasCards = false;
        float time = 0;
        uint8_t declared = 0;
    };
    // The start's steps.
    void _samClearSeatCards();
    void _samRunSeatClocks(const std::vector<StructPlayerGaming>& players, float time);
    void _samStartOrDeclared(const SamStart& start);
    void _samWatchingStart(const SamStart& start);
    void _samSeatedStart(const SamStart& start);

    // The put and pass notifies' steps.
    void _samBeatMoney(const std::vector<StructPlayerResult>& results);
    void _samFirstPlay(const std::string& nextUser);
    void _samPlayToPile(const std::string& player, const std::vector<StructCard>& cards);
    void _samNextTurn(const std::string& nextUser, uint32_t time);
    void _samPassMarks(bool newTurn);
    void _samOwnTurnAfterPass(bool mayPass);
    void _samPlayBegins();
    void _samPileEffect();
    void _samTurnClocks(uint32_t time);

    // The restore's steps.
    void _samRestoreLead(const SheddingRunningGame& game);
    void _samRestorePile(const std::vector<StructCard>& lastCard);
    void _samRestoreDeclaration(const SheddingRunningGame& game);

    // The rank sign's and the effect picture's animations.
    void _samCentreRank(WSprite* sign, SheddingAvatar* avatar, double delay);
    void _samSeatRank(WSprite* sign, const SheddingAvatar& avatar, int seat, double delay);
    void _samCentreEffect(WSprite* sprite);
    void _samSeatEffect(WSprite* sprite, const SheddingAvatar& avatar, int seat);
    void _samStackedEffect(WSprite* sprite, const SheddingAvatar& avatar, int seat, int order);

    engine::Vec2 _samMoneyPlace(SheddingSeat& slot, int seat, const engine::Size& l);
    void _samShowTwos(SheddingSeat& slot, int seat, const std::vector<StructCard>& twos);

    void _samTurnButton(bool left);
    void _samPlay();
    void _samPass();
    void _samDeclarationClosed();
    // Sam: the declaration window opens for `seconds`; it shows the seconds left and closes by
    // itself when they run out, as the server takes silence for a decline.
    void _samOpenDeclaration(float seconds);
    void _samDeclarationTick(float dt);
    // Sam: the window closed without an answer from this client (its time ran out, or the server
    // said the play began): the question goes and nothing is sent.
    void _samDeclarationLapsed();
    // Sam: a tap on a turn button that was pressed down in the declaration window and let go
    // after it closed, when the button had become another (it is dropped); clears the mark.
    bool _samPressOutlivedWindow();
    void _samStartTurnCountdown();
    void _samStopTurnCountdown();
    // The play and pass buttons of the table (Sam plays on the left, Tien len on the right).
    WButtonSprite* _samPassButton() const;
    engine::Label* _samCaption(bool left) const;
    bool _samIsSam() const { return m_variant.rules == CardRules::Sam; }
    // The seat of a screen seat number; null without a log line for -1 (no seat).
    SheddingSeat* _samSeat(int seat);
    void _samReveal(int seat, const std::vector<StructTaLaPlayer>& players, const std::string& userName,
                    bool fullHandMark);
    void _samCentreSign(int seat, const char* picture);
    void _samResultCountdown();
    // The steps of a result: the notify read (and the tournament's match countdown start), the
    // table reset, and what each result type shows for each seat.
    Result _samReadResult(const Message& message);
    void _samResetForResult();
    void _samHideAnnounceSigns();
    void _samLowerOwnHand();
    bool _samWinner(const Result& result, const StructPlayerResult& r) const;
    void _samStopSeatTimers();
    void _samClearSeats(int count);
    void _samResultSound(int seat, bool won, bool seatedOnly);
    void _samRank(int seat, bool won);
    // Each record of a player with a screen seat, in list order.
    void _samEachSeat(const Result& result, const std::function<void(const StructPlayerResult&, int)>& step);
    void _samShowSamResult(const Result& result);
    void _samPlayedOut(const Result& result, bool soundSeatedOnly);
    void _samSamFinished(const Result& result);
    void _samSamWhiteWin(const Result& result);
    void _samSamStopped(const Result& result);
    void _samSamDeclared(const Result& result, bool made);
    void _samShowTienLenResult(const Result& result);
    void _samPlacesFinished(const Result& result);
    void _samTienLenFinished(const Result& result);
    void _samTienLenCancelled(const Result& result);
    void _samTienLenWhiteWin(const Result& result);
    std::vector<StructTaLaPlayer> _samLosers(const Result& result) const;
    // Sam's art of the left and right buttons: the declaration, with or without quick play.
    void _frameSamArt();
    // Sam: the seats left with one card: the card wiggles and the announce sign pulses.
    void _restoreOneCardWarnings();
};
