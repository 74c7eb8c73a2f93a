// The look of a table whose game is not drawn in full yet: its game's name, the players seated at
// it (from its join reply and the seat pushes), a leave button, the chat button with the count of
// lines not yet seen, and the table's jackpot and top-up buttons where its game has them.
#pragma once

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "kit/WButtonSprite.h"
#include "mplib/views/JoinReplies.h"
#include "overlay/TopLayer.h"
#include "state/GameCatalogue.h"
#include "tables/common/BaseGameScene.h"

class TableStandInLook : public BaseGameScene {
public:
    // The most seats the look lists.
    static constexpr size_t kMaxSeats = 9;

    // The base's initScene, then the felt, the rail, the title and the buttons.
    void initScene() override;
    // Keeps the seats of 256 and 257 up to date and drops the rest.
    void executePacket(std::unique_ptr<Message> message) override;
    StructTaLaPlayer getInfoByUserName(std::string userName) override;
    void updateChangeBalance(std::string userName, unsigned int gold, unsigned int free,
                             int vipLevel) override;
    bool isHost() const override;
    // The seat label's point of a listed player; (0, 0) for a name not listed.
    engine::Vec2 getPositionByUserName(const std::string& userName) const override;
    // A line of another player while the chat panel is closed sounds and is counted.
    void newMessageEffect(const std::string& userName) override;
    // The chat button: the count back to 0, the panel opened or closed with its slide.
    void chatClicked();

    // The seated players, in the server's seat order.
    const std::vector<StructTaLaPlayer>& getPlayers() const { return m_players; }
    // The widgets (tests).
    engine::Label* getTitleLabel() const { return m_title; }
    const std::vector<engine::Label*>& getSeatLabels() const { return m_seatLabels; }
    WButtonSprite* getLeaveButton() const { return m_leave; }
    WButtonSprite* getTopUpButton() const { return m_topUp; }
    unsigned int getUnreadChatCount() const { return m_unreadChatCount; }
    WButtonSprite* getChatButton() const { return m_chatButton; }

protected:
    // The table of a game: its name, and the top-up button and the jackpot icon where the game's
    // catalogue row has them.
    explicit TableStandInLook(games::GameId game) : m_game(*games::find(game)) {}

    // The seats of a join reply or a seat push.
    void setPlayers(std::vector<StructTaLaPlayer> players);
    // A line under the seats (a table without a player list shows its count there).
    void setNote(const std::string& text);
    // The jackpot icon with the join reply's amount, and its poll, where the game has a jackpot
    // and the reply carries one.
    void showJackpotOf(const Message& reply);

private:
    void showSeats();

    const games::GameInfo& m_game;
    std::vector<StructTaLaPlayer> m_players;
    engine::Label* m_title = nullptr;
    engine::Label* m_note = nullptr;
    std::vector<engine::Label*> m_seatLabels;
    WButtonSprite* m_leave = nullptr;
    WButtonSprite* m_topUp = nullptr;
    WButtonSprite* m_chatButton = nullptr;
    unsigned int m_unreadChatCount = 0;
};

// A stand-in table that lays out the players of its join reply.
template <class Table, class JoinView>
class TableStandIn : public TableStandInLook {
public:
    using JoinReply = typename JoinView::Reader;

    static Table* scene() { return engine::makeNode<Table>(); }

    // Called once, right after scene() and before the table becomes the running scene.
    void executeJoinTable(const JoinReply& reply) {
        std::vector<StructTaLaPlayer> players;
        reply.getLstPlayer(players);
        setPlayers(std::move(players));
        showJackpotOf(reply.message());
        // The join request's waiting indicator ends with the table laid out.
        TopLayer::getInstance()->dialogHidden(-1);
    }

protected:
    explicit TableStandIn(games::GameId game) : TableStandInLook(game) {}
};
