// The seat widget of the tables whose seats show a hand of cards (Mau Binh, Xi Dzach, Tom Cua
// Ca): the common seat face with the ready and arranged marks, the add-player button of an empty
// seat, the same-address icon and the hand's card sprites. Its Xi Dzach form adds a points board
// with its mark, a countdown ring and a room-master entrance drawn by two light streaks.
//
// The widget owns neither its record nor its cards: the table keeps each record where it does
// not move and unbinds a seat (setStructTaLaPlayer(nullptr)) before the record goes; the cards
// belong to the table's pool.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"
#include "tables/betting/MauBinhCard.h"
#include "tables/common/SeatFace.h"

class MauBinhAvatar : public engine::Node, public SeatFace {
public:
    static constexpr float kLabelScale = 17.0f / 45.0f;
    static constexpr const char* kPointsBoard = "background_threetreeavatar.png";
    static constexpr const char* kReadyMark = "img_ready_status.png";
    static constexpr const char* kAddPlayer = "btn_game_adduser.png";
    static constexpr const char* kArrangedMark = "img_sort_complete.png";
    static constexpr const char* kSameIp = "img_invite_on.png";
    static constexpr const char* kLight = "img_light.png";
    static constexpr const char* kStar = "img_star1.png";
    // The two light streaks of the room-master entrance and their step a frame.
    static constexpr int kStreakUp = 10;
    static constexpr int kStreakLeft = 11;
    static constexpr float kStreakStep = 8;
    // The corners the streaks start from and meet at, and where the star burst plays.
    static constexpr float kRight = 51;
    static constexpr float kLeft = -51;
    static constexpr float kBottom = -48;
    static constexpr float kTop = 48;
    static constexpr float kStarX = -46;
    // The action tag of the room-master icon's shrink.
    static constexpr int kShrinkTag = 0x5A1;
    // getPositionRoom of an empty seat.
    static constexpr uint8_t kNoSeat = 0xFF;

    static MauBinhAvatar* create();
    bool init() override;
    void initAvatar();
    // Adds the Xi Dzach parts to a created widget and starts its per-frame update.
    void initXidzachAvatar();
    ~MauBinhAvatar() override;

    // Binds a record (null for an empty seat) and shows it; the hand's sprites take the record's
    // numbers and suits by position and keep their side.
    void setStructTaLaPlayer(StructTaLaPlayer* player);
    void refresh() { setStructTaLaPlayer(m_player); }
    StructTaLaPlayer* getInfo() const { return m_player; }

    void setName(const std::string& userName) { m_userName = userName; }
    const std::string& getName() const { return m_userName; }
    void setLevel(int) {}
    // The Xi Dzach form brings the icon in along the streaks and takes it out by shrinking.
    void setRoomMaster(bool master);
    // The bound record's seat byte; kNoSeat for an empty seat.
    uint8_t getPositionRoom() const { return m_player ? m_player->position : kNoSeat; }
    // 0 or 1 hides or shows the same-address icon; other values do nothing.
    void setIsSameIp(int flag);
    // The player has finished arranging; with a record bound the arranged mark follows.
    void sortComplete(bool arranged);
    bool isSortComplete() const { return m_arranged; }
    void setOnTouch(std::function<void()> callback);
    void setOnTouchAvatar(std::function<void()> callback);

    // --- The hand (the sprites stay where they are: the table lays them out) ---
    void pushCard(MauBinhCard* card) { m_cards.push_back(card); }
    void clearCard() { m_cards.clear(); }
    int countCard() const { return static_cast<int>(m_cards.size()); }
    // Null outside 0 to countCard() - 1.
    MauBinhCard* getCardatPositon(int i) const;
    // Exchanges the two sprites' places in the hand, the record's cards, the indexes and the
    // depths; a position outside the hand or the record's cards does nothing but log a line.
    void swapCard(int a, int b);
    // Orders the hand after the record's cards (a whole hand of 13 only) and numbers the sprites
    // it finds by their record position.
    void reSortCard();
    const std::vector<MauBinhCard*>& getCards() const { return m_cards; }

    // --- Xi Dzach ---
    // The hand's points: 0 hides the board, else a text of the points on it.
    void showMark(int mark);
    bool isShowMark() const;
    // The board stands out under the frame instead of above it (a seat at the top of the screen).
    void setMarkBelow(bool below);
    void countDown(float seconds);
    void stopCount();
    void effectStar(const engine::Vec2& position);
    void clear() {}

    void update(float dt) override;
    const engine::Size& getContentSize() const override;

    virtual int64_t getChangeMoney() const { return m_changeMoney; }
    virtual void setChangeMoney(int64_t money) { m_changeMoney = money; }
    virtual uint32_t getNewBalance() const { return m_newBalance; }
    virtual void setNewBalance(uint32_t balance) { m_newBalance = balance; }
    virtual int getStatusCard() const { return m_statusCard; }
    virtual void setStatusCard(int status) { m_statusCard = status; }

    bool isXidzach() const { return m_xidzach; }
    WSprite* getFrame() const { return m_frame; }
    WSprite* getPointsBoard() const { return m_pointsBoard; }
    engine::Label* getMarkLabel() const { return m_markLabel; }
    WSprite* getReadyMark() const { return m_readyMark; }
    WButtonSprite* getAddPlayer() const { return m_addPlayer; }
    WSprite* getArrangedMark() const { return m_arrangedMark; }
    WSprite* getSameIpIcon() const { return m_sameIp; }
    engine::ProgressTimer* getCountDownRing() const { return m_countDownRing; }

    MauBinhAvatar() = default;

private:
    void _moveStreaks();
    void _roomMasterArrives();

    int64_t m_changeMoney = 0;
    uint32_t m_newBalance = 0;
    int m_statusCard = 0;
    engine::ProgressTimer* m_countDownRing = nullptr;
    WSprite* m_frame = nullptr;
    WSprite* m_pointsBoard = nullptr;
    WSprite* m_readyMark = nullptr;
    WButtonSprite* m_addPlayer = nullptr;
    WSprite* m_arrangedMark = nullptr;
    WSprite* m_sameIp = nullptr;
    engine::Label* m_markLabel = nullptr;
    std::string m_userName;
    StructTaLaPlayer* m_player = nullptr;
    std::vector<MauBinhCard*> m_cards;
    bool m_xidzach = false;
    bool m_arranged = false;
};
