// The jackpot popup of the card tables, with two faces: the jackpot rules of a game (one picture
// a game) and the latest winners (a grid of ten rows of five columns). The overlay makes it on
// demand, runs its opening and closing and removes it when it closes; the box sends nothing and
// only swallows the touches that begin on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"

class BoxHuInGame : public WButtonSprite {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 5;

    static BoxHuInGame* create();

    virtual std::function<void()> getFuncClose() const { return m_funcClose; }
    virtual void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }
    // The rules face of the game id.
    void showHelp(unsigned char game);
    // The winners face: records split at '!', the last one in the first row; fields split at
    // '|'. Records past the tenth and fields past the fifth are ignored.
    void showArchievement(const std::string& list);
    // The pieces between separators, in order; a separator at the very end adds no empty piece.
    static std::vector<std::string> split(const std::string& text, char separator);
    // A whole number at the start of a list field (after blanks), held to [lo, hi]; a field that
    // does not start with one reads as 0. The mini games' top list reads its fields so too.
    static int64_t readClamped(const std::string& field, int64_t lo, int64_t hi);
    // A field of seconds since 1970 as the lists show it in local time: "  day/month  -  hh:mm".
    static std::string stampText(const std::string& field);

    WSprite* getTabPicture() const { return m_tab; }
    WSprite* getRulesPicture() const { return m_rules; }
    WButtonSprite* getCloseButton() const { return m_close; }
    engine::Label* getWinnerLabel(int row, int column) const { return m_labels[row][column]; }

    BoxHuInGame() = default;

private:
    void initBox();

    std::function<void()> m_funcClose;
    WButtonSprite* m_close = nullptr;
    WSprite* m_tab = nullptr;
    WSprite* m_listBackground = nullptr;
    WSprite* m_rules = nullptr;
    std::vector<std::vector<engine::Label*>> m_labels;
};
