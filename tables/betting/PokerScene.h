// The Poker table: the betting template with its own record, two hole cards a seat, the five
// community cards turned in rounds, the dealer and blinds badges, the shown hands and the best
// category of each hand at the result.
#pragma once

#include <vector>

#include "mplib/views/JoinReplies.h"
#include "tables/betting/BettingScene.h"
#include "tables/betting/PokerAlgorithm.h"

class PokerScene : public BettingScene {
public:
    using JoinReply = MpJoinTablePokerResponseMessage::Reader;
    static constexpr int kHoleCards = 12;
    static constexpr int kCommunityCards = 5;

    static PokerScene* scene() { return engine::makeNode<PokerScene>(); }

    PokerScene() : BettingScene(kPokerVariant) {}

    void initScene() override;
    void excuteStartGame(const Message& message) override;
    void distributionCard(const std::vector<StructCard>& ownCards,
                          const std::vector<StructPlayerGaming>& inGame) override;
    void executeBetsNotify(const Message& message) override;
    // 271 and 264.
    void executeGameNotify(const Message& message) override;
    // 271: the community cards to turn now.
    void executeDealCardNotify(const Message& message);
    // 264: a player's two cards shown.
    void executeDownCardNotify(const Message& message);
    void drawCardsWhenResumeGame(const std::string& currentUser, uint64_t pot) override;
    // Every player in the game shows his regency badge.
    void loadPlayerRegency();
    // The category of a hand on its seat: the picture sliding out, the seat's text.
    void showMarkResult(int screenSeat, const PokerMark& mark);

    // Where the r-th hole card (1, 2) of a screen seat lies.
    engine::Vec2 holeTarget(int screenSeat, int r) const;
    // The home of community card i (0..4).
    engine::Vec2 communityHome(int i) const;
    const std::vector<CardItem*>& holeCards() const { return m_holes; }
    const std::vector<CardItem*>& communityCards() const { return m_board; }
    int communityCount() const { return m_communityCount; }
    bool checkLabel() const { return m_checkLabel; }
    // The hole sprites dealt to a screen seat, in sprite order.
    std::vector<CardItem*> holesOf(int screenSeat) const;

protected:
    void revealHands(const std::vector<StructTaLaPlayer>& hands) override;
    void foldCards(int screenSeat) override;
    void resetCards() override;
    void releaseCardsOf(int screenSeat) override;
    void readRunningGame(const Message& reply) override;
    std::string ownTurnCaption(bool named) const override;

private:
    std::vector<CardItem*> m_holes;
    std::vector<CardItem*> m_board;
    int m_communityCount = 0;
    bool m_checkLabel = false;
    // A running game's community cards from its join reply, laid by the restore.
    std::vector<StructCard> m_runningBoard;
};
