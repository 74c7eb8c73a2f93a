// What every card table draws around its game alike: the felt by room level and money kind with the
// game's centre picture, the exit button, the balance panel with the stake and the table number,
// the add-balance button, the settings and chat buttons with the chat's unread notice, the
// countdown panel, the tournament's matches-left badge and the jackpot icon with its poll. A table
// builds it in its own order (the top first, the countdown panel later) and keeps the differences
// in a TableChromeLook.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class BaseGameScene;
class IconHuInGame;

struct TableChromeLook {
    // The picture the felt is made from before it takes its frame.
    const char* backdrop = "img_table_bg_1.png";
    // The felt at room level 1 (and 5 with `levelFiveAsOne`), and at the other levels by the
    // table's money kind (1 chips, else coins).
    const char* feltLevelOne = "img_table_bg_1.png";
    const char* feltChips = "img_table_bg_3.png";
    const char* feltCoins = "img_table_bg_2.png";
    bool levelFiveAsOne = false;
    // The depth of the buttons and the panel.
    int z = 990;
    // Whether the chat button carries the unread notice.
    bool chatNotice = true;
    // The countdown panel: how far under the centre, and its depth.
    float countdownDrop = 50;
    int countdownZ = 0;
};

class TableChrome {
public:
    // The match countdown's panel picture, the badge's and the final's.
    static constexpr const char* kCountdownPicture = "img_autoready_ingame.png";
    static constexpr const char* kMatchCountdownPicture = "img_autoready_ingame_for_match.png";
    static constexpr const char* kMatchesLeftPicture = "img_match_number_left.png";
    static constexpr const char* kFinalPicture = "img_match_new_chungket.png";
    // The notice shows this many lines at most, and "99+" above.
    static constexpr unsigned kUnreadShown = 99;

    // The felt with the centre picture of the game, then the exit, the balance panel and the
    // add-balance button (the first half of the top bar): buildTop does both, a table that puts
    // something of its own on the felt first calls the two.
    void buildTop(BaseGameScene& table, const TableChromeLook& look, int gameId);
    void buildFelt(BaseGameScene& table, const TableChromeLook& look, int gameId);
    // The table and the look without the felt, for a table that draws its own board and takes
    // only some parts of the chrome (buildFelt does this first).
    void attach(BaseGameScene& table, const TableChromeLook& look);
    void buildBalance();
    // The settings and chat buttons with the notice (the second half).
    void buildTopRight();
    // The countdown panel with its number, hidden.
    void buildCountdown();

    // The felt's picture for a room level and money kind.
    static const char* feltFor(const TableChromeLook& look, int roomLevel, int moneyKind);

    // The stake label: the dotted stake, never drawn wider than 225 x 0.425 units.
    void setStake(unsigned stake);
    static float stakeScale(float width);
    // "#123".
    void setTableNumber(uint32_t number);
    // A match countdown's text, minutes and seconds two digits each: 125 reads "02:05".
    static std::string matchClock(int seconds);

    // A chat line from `sender`: one from the own player or from someone at the table
    // (`fromTable`) counts nothing; else, with the chat panel closed, it sounds and is counted on
    // the notice, and with the panel open the notice hides.
    void newMessage(const std::string& sender, bool fromTable);
    // The chat button: the notice hidden and the count back to 0, then the panel toggled.
    void chatClicked();
    unsigned unread() const { return m_unread; }

    // The matches-left badge drops in from the top with its number; with `finalSign` a 0 shows the
    // final's picture in its place.
    void showMatchesLeft(uint32_t left, bool finalSign);
    // The jackpot icon with the amount, at its place by the settings; the table polls it from then.
    IconHuInGame* showJackpot(unsigned amount);

    // The exit button's touch, after its click sound: asks to leave unless `allowed` says no (then
    // neither the sound nor the request).
    void setExitAllowed(std::function<bool()> allowed) { m_exitAllowed = std::move(allowed); }

    WSprite* background = nullptr;
    WSprite* centre = nullptr;
    WButtonSprite* exit = nullptr;
    WSprite* stakePlate = nullptr;
    WButtonSprite* addMoney = nullptr;
    engine::Label* stakeLabel = nullptr;
    engine::Label* tableNumber = nullptr;
    WButtonSprite* setting = nullptr;
    WButtonSprite* chat = nullptr;
    WSprite* chatBadge = nullptr;
    engine::Label* chatCount = nullptr;
    WSprite* countdown = nullptr;
    engine::Label* countdownNumber = nullptr;
    WSprite* matchesLeft = nullptr;
    engine::Label* matchesLeftNumber = nullptr;
    IconHuInGame* jackpot = nullptr;

private:
    BaseGameScene* m_table = nullptr;
    TableChromeLook m_look;
    unsigned m_unread = 0;
    std::function<bool()> m_exitAllowed;
};
