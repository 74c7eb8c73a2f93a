// A developer screen for trying the Ta La meld search by hand: nine hand cards and one candidate
// are set up with a number picker and suit and eaten buttons, then the screen shows the meld
// arrangement of the hand or whether the candidate may be eaten. Reached only through the
// desktop program's start option, never from another screen.
#pragma once

#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WScene.h"
#include "mplib/StructCard.h"

class CardItem;
class WButtonSprite;

class HomeScene : public WScene {
public:
    static constexpr int kPickerCount = 13;
    static constexpr int kHandCount = 9;
    // The hand and the candidate card after it.
    static constexpr int kItemCount = 10;
    static constexpr int kCandidate = 9;

    // The screen, built, with its per-frame update started.
    static HomeScene* scene();
    bool init() override;
    void update(float dt) override;

    // The nine hand cards: number, suit and eaten flag read from the sprites.
    std::vector<StructCard> getListcard();
    static int getCountCardSame(const StructCard& card, const std::vector<StructCard>& list);
    static bool isDuplicates(const std::vector<StructCard>& list);

    // The parts, for tests.
    const std::vector<CardItem*>& getListChoose() const { return _listChoose; }
    const std::vector<CardItem*>& getListItem() const { return _listItem; }
    const std::vector<CardItem*>& getListShow() const { return _listShow; }
    CardItem* getChoosedCard() const { return choosedCard; }
    WButtonSprite* getSuitButton(int i) const { return m_suitButtons[static_cast<size_t>(i)]; }
    WButtonSprite* getEatButton(int i) const { return m_eatButtons[static_cast<size_t>(i)]; }
    WButtonSprite* getMeldButton() const { return m_meldButton; }
    WButtonSprite* getEatCheckButton() const { return m_eatCheckButton; }
    engine::Label* getLabel() const { return m_label; }

    HomeScene() = default;

private:
    void _buildPicker();
    void _buildItems();
    void _buildAnswerRow();
    void _buildButtons();
    void _choose(int index);
    void _pick(int number);
    void _nextSuit(int index);
    void _flipEaten(int index);
    void _showMelds();
    void _checkEat();
    // The joined answer in the answer row; the first `melded` cards carry the meld and main marks.
    void _showAnswer(const std::vector<StructCard>& cards, size_t melded);
    static StructCard _cardOf(CardItem* card);

    // The cards belong to this screen: a second screen builds its own.
    std::vector<CardItem*> _listChoose;
    std::vector<CardItem*> _listItem;
    std::vector<CardItem*> _listShow;
    CardItem* choosedCard = nullptr;
    std::vector<WButtonSprite*> m_suitButtons;
    std::vector<WButtonSprite*> m_eatButtons;
    WButtonSprite* m_meldButton = nullptr;
    WButtonSprite* m_eatCheckButton = nullptr;
    engine::Label* m_label = nullptr;
};
