// The game detail box of the floating Tai Xiu: one finished game's number, its dice, the side that
// won, and every bet on each side with its time, the player's own in green, and the columns'
// totals. The overlay makes it on the first detail answer, fills it on each, and binds its close.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "kit/WButtonSprite.h"

class BoxHistoryTaiXiuMini : public WButtonSprite {
public:
    static constexpr float kRowHeight = 23;
    static constexpr float kListWidth = 610;
    static constexpr float kListHeight = 217;
    // The columns' totals: Tai first and second amounts, Xiu first and second amounts.
    enum Total { kTaiFirst = 0, kTaiSecond = 1, kXiuFirst = 2, kXiuSecond = 3 };

    // One bet of a side's list: "full name,first amount,second amount,seconds".
    struct Record {
        std::string name;
        uint64_t first = 0;
        uint64_t second = 0;
        uint64_t seconds = 0;
    };
    // A side's list, records ";"-separated; a record with fewer than four fields is skipped, and
    // an amount or time that does not read counts as 0.
    static std::vector<Record> readRecords(const std::string& text);
    // The minutes and seconds within the hour of a count of seconds: 3725 is "02:05".
    static std::string timeText(uint64_t seconds);
    // "%02d".
    static std::string itos(int n);

    static BoxHistoryTaiXiuMini* create();

    virtual std::function<void()> getFuncClose() const { return m_funcClose; }
    virtual void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }

    // Fills the box with one game; winningSide 1 is Xiu, anything else Tai.
    void showHistory(unsigned int gameNumber, const std::string& diceText, unsigned char winningSide,
                     const std::string& taiText, const std::string& xiuText);

    WButtonSprite* getCloseButton() const { return m_close; }
    engine::Label* getGameNumberLabel() const { return m_gameNumber; }
    WSprite* getSidePicture(int side) const { return m_sides[side]; }
    const std::vector<WSprite*>& getDice() const { return m_dice; }
    engine::ScrollView* getList() const { return m_list; }
    engine::Label* getTotal(Total which) const { return m_totals[which]; }
    // The rows' nodes as the list holds them: for each row drawn, its Tai and Xiu parts (null for
    // a side without a record in that row).
    struct RowPart {
        WSprite* background = nullptr;
        engine::Label* time = nullptr;
        engine::Label* name = nullptr;
        engine::Label* first = nullptr;
        engine::Label* second = nullptr;
    };
    const std::vector<RowPart>& rows(int side) const { return m_rows[side]; }
    float listHeight() const { return m_height; }

    BoxHistoryTaiXiuMini() = default;

private:
    void initBox();
    void clearRows();
    RowPart addRow(int side, int index, const Record& record);

    WButtonSprite* m_close = nullptr;
    engine::Label* m_gameNumber = nullptr;
    WSprite* m_sides[2] = {nullptr, nullptr};
    std::vector<WSprite*> m_dice;
    engine::ScrollView* m_list = nullptr;
    engine::Label* m_totals[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<RowPart> m_rows[2];
    float m_height = kListHeight;
    std::function<void()> m_funcClose;
};
