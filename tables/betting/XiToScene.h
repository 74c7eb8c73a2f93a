// The Xi To table: five-card stud on the betting template. Two cards face down to every player in
// the hand, of which each shows one (the own pick through a dimmed panel over the table), three
// more face up with a betting round after each, and at the result every hole card turned and the
// category of each seat's five cards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "engine/Ref.h"
#include "mplib/views/JoinReplies.h"
#include "tables/betting/BettingScene.h"

class XiToScene : public BettingScene {
public:
    using JoinReply = MpJoinTableXiToResponseMessage::Reader;
    static constexpr int kPoolCards = 30;
    static constexpr int kLastPoolIndex = kPoolCards - 1;
    // The own cards' tag until the own pick notify: pool index + this.
    static constexpr int kOwnTagBase = 100;
    static constexpr int kPanelZ = 994;
    static constexpr int kOfferedZ = 995;
    static constexpr float kOfferedScale = 0.4f;
    static constexpr float kOfferedGap = 70;
    static constexpr float kCaptionRise = 120;
    // The hole card's tint on the own seat.
    static constexpr uint8_t kHoleTint[3] = {255, 204, 102};

    static XiToScene* scene() { return engine::makeNode<XiToScene>(); }

    XiToScene() : BettingScene(kXiToVariant) {}

    void initScene() override;
    void executePacket(std::unique_ptr<Message> message) override;
    void excuteStartGame(const Message& message) override;
    // The first deal: two passes over the players in the hand, then the ante and the pick.
    void distributionCard(const std::vector<StructCard>& ownCards,
                          const std::vector<StructPlayerGaming>& inGame) override;
    void executeBetsNotify(const Message& message) override;
    // 270 and 271.
    void executeGameNotify(const Message& message) override;
    // Opens the pick panel over the own two cards, or lays them out (a restore past the pick).
    void showCardToPick();
    // The pick request: the card the own player shows.
    void sendShowCardMessage(uint8_t number, uint8_t suit);
    // 270: a player's shown card.
    void executePickCardNotify(const Message& message);
    // 271: one more card, face up, for each listed player.
    void executeDealCardNotify(const Message& message);
    void drawCardsWhenResumeGame(const std::string& currentUser, uint64_t pot) override;

    // Where the r-th card (1 nearest) of a screen seat lies.
    engine::Vec2 cardTarget(int screenSeat, int r) const;
    // Where the own card at position p (1 the hole card, 2 the shown one) lies after the pick.
    engine::Vec2 ownPlace(int p) const;
    // Where a seat's category picture comes to stand at the result: beside its row of five cards.
    engine::Vec2 markPlace(int screenSeat) const;
    // The pool sprites held by a screen seat (tag), in pool order.
    std::vector<CardItem*> poolOf(int tag) const;

    const std::vector<CardItem*>& pool() const { return m_pool; }
    const std::vector<CardItem*>& ownHand() const { return m_ownHand; }
    int nextPoolCard() const { return m_nextCard; }
    int dealCount() const { return m_dealCount; }
    int handPlayerCount() const { return m_handPlayers; }
    bool pickGate() const { return m_pickGate; }
    bool checkLabel() const { return m_checkLabel; }
    engine::LayerColor* pickPanel() const { return m_panel; }
    engine::Label* pickCaption() const { return m_caption; }
    // The panel stands over the table (at x = 0, shown).
    bool pickPanelShown() const;

protected:
    void revealHands(const std::vector<StructTaLaPlayer>& hands) override;
    void foldCards(int screenSeat) override;
    void resetCards() override;
    void releaseCardsOf(int screenSeat) override;
    std::string ownTurnCaption(bool named) const override;

private:
    void _makePickPanel();
    void _closePickPanel();
    // The own card offered for the pick: its tap sends the request.
    void _offer(CardItem* card);
    // The own two cards after the pick: the shown one at position 2, the hole card tinted at 1.
    void _layOwnPick(CardItem* shown, bool animate);
    // The pool sprite of index k, or null past the pool (with a log line naming `what`).
    CardItem* _poolCard(int k, const char* what);
    void _resetPoolCard(CardItem* card);

    std::vector<CardItem*> m_pool;
    std::vector<CardItem*> m_ownHand;
    int m_nextCard = 0;
    int m_dealCount = 0;
    int m_handPlayers = 0;
    bool m_pickGate = true;
    bool m_checkLabel = false;
    engine::LayerColor* m_panel = nullptr;
    engine::Label* m_caption = nullptr;
    engine::RefPtr<engine::TouchListener> m_panelListener;
};
