// The result board that a Sam table shows at the end of a game: one row per player with the
// player's picture, full name and the cards left in hand. It is built once and shown again for
// every result; rows and cards of an earlier result that the new one does not fill stay hidden.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"

class ResultBoard : public WSprite {
public:
    // The rows the board has and the cards a row has room for; a result with more players or
    // cards shows these and logs what it left out.
    static constexpr int kRows = 5;
    static constexpr int kCardsPerRow = 13;
    // The board's place among the table's children: over the table's cards, under Sam's centre
    // sign of the same result and, like that sign, under the floating money labels and the
    // overlay (the labels stand beside the seats, the board in the middle).
    static constexpr int kZOrder = 988;

    // The seated record of a player of the result, for the full name and the picture.
    using RecordOf = std::function<StructTaLaPlayer(const std::string& userName)>;

    static ResultBoard* create();
    bool init() override;

    // Shows the board with one row per player of the result, in order, each with the change of
    // his money record ("+1.500", "-1.500") at its right end; no record, no amount.
    void showResult(const std::vector<StructTaLaPlayer>& players, const RecordOf& recordOf,
                    const std::vector<StructPlayerResult>& money = {});

    // Row d (0 to 4) and its card i, null when absent; the tag a card of row d has.
    engine::Node* getRow(int d) const { return getChildByTag(d + 1); }
    engine::Node* getCard(int d, int i) const { return getChildByTag(cardTag(d, i)); }
    engine::Label* getAmount(int d) const { return m_amounts[static_cast<size_t>(d)]; }
    static int cardTag(int d, int i) { return (d + 1) * 100 + i; }
    WButtonSprite* getCloseButton() const { return m_close; }

private:
    WButtonSprite* m_close = nullptr;
    std::array<engine::Label*, kRows> m_amounts{};
};
