// The top-list popup of the floating mini games: the big wins the server lists, ten rows of five
// columns under a header by currency. The overlay makes it on demand, feeds it the lists and
// binds its close.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"

class BoxTopMiniGame : public WButtonSprite {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 5;

    static BoxTopMiniGame* create();

    virtual std::function<void()> getFuncClose() const { return m_funcClose; }
    virtual void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }
    virtual std::function<void()> getFuncJoinGamePoker() const { return m_joinPoker; }
    virtual void setFuncJoinGamePoker(std::function<void()> fn) { m_joinPoker = std::move(fn); }
    virtual std::function<void()> getFuncJoinGameBaCay() const { return m_joinBaCay; }
    virtual void setFuncJoinGameBaCay(std::function<void()> fn) { m_joinBaCay = std::move(fn); }

    // The top list of the Poker (game 2) or Ba Cay (game 3) mini game, as the server sends it:
    // the last record of the text in the top row.
    void showTop(const std::string& list, unsigned char currency, unsigned char gameId);
    // The Tai Xiu list, in the order of the text.
    void showTopTaiXiu(const std::string& list, unsigned char currency);
    static std::vector<std::string> split(const std::string& text, char separator);

    WSprite* getHeader() const { return m_header; }
    WButtonSprite* getCloseButton() const { return m_close; }
    engine::Label* getLabel(int row, int column) const { return m_labels[row][column]; }

    BoxTopMiniGame() = default;

private:
    void initBox();
    // Shows the records, each record's fields through `field` (column, text) -> shown text.
    void fill(const std::vector<std::string>& records,
              const std::function<std::string(int, const std::string&)>& field);

    WSprite* m_header = nullptr;
    WButtonSprite* m_close = nullptr;
    std::vector<std::vector<engine::Label*>> m_labels;
    std::function<void()> m_funcClose;
    std::function<void()> m_joinPoker;
    std::function<void()> m_joinBaCay;
};
