// The card-check screen.
#include "tables/common/HomeScene.h"

#include <algorithm>

#include "kit/WButtonSprite.h"
#include "tables/common/CardItem.h"
#include "tables/common/TalaAlgorithm.h"

namespace {

// Lays out a hand of nine cards, a candidate and an answer row, and lets touches edit them. The
// card sprites themselves hold the state: touching a card makes it the chosen one and opens the
// number picker, while the buttons under it change its suit and eaten mark. The two check buttons
// read the sprites back into plain cards, refuse duplicates, run the meld search and write the
// joined result into the answer row. The search's last element is taken as the leftovers, and the
// ones before it as melds.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kEdited(102, 255, 102);
const engine::Color3 kCandidateTint(160, 160, 160);
constexpr float kPickerScale = 0.16f;
constexpr float kCardScale = 0.2f;
constexpr float kHandY = 400;
constexpr float kPickerY = 320;
constexpr float kAnswerY = 100;
constexpr float kCandidateX = 690;
// Press effect 7: tinted grey while held.
constexpr int kTintEffect = 7;

WButtonSprite* button(const char* picture, const engine::Vec2& at, float scaleX) {
    WButtonSprite* b = WButtonSprite::create(picture, "");
    b->setAnchorPoint(kCentre);
    b->setEffect(kTintEffect, 1.0f);
    b->setScaleX(scaleX);
    b->setPosition(at);
    return b;
}

}  // namespace

HomeScene* HomeScene::scene() {
    HomeScene* screen = engine::makeNode<HomeScene>();
    screen->scheduleUpdate();
    return screen;
}

bool HomeScene::init() {
    if (!WScene::init())
        return false;
    _buildPicker();
    _buildItems();
    // Must follow _buildItems() and come before nothing that reads it; _buildButtons() also needs
    // the item list filled, as it places the label by the fifth card.
    _buildAnswerRow();
    _buildButtons();
    return true;
}

// Does nothing per frame: the screen changes only from its touch handlers.
void HomeScene::update(float) {}

void HomeScene::_buildPicker() {
    for (int i = 0; i < kPickerCount; ++i) {
        CardItem* card = CardItem::create();
        card->setCardNumber(i + 1);
        card->setCardType(1);
        card->setScale(kPickerScale);
        // Card 0 stands at 1.5 * 50 + 10 = 85 and card 12 at 13.5 * 50 + 10 = 685.
        card->setPosition(engine::Vec2((static_cast<float>(i) + 1.5f) * 50 + 10, kPickerY));
        card->setVisible(false);
        // A copy for the lambda to capture by value, since it runs long after the loop has ended.
        const int number = i + 1;
        card->setOnTouchFunc([this, number] { _pick(number); });
        card->registerTouch();
        addChild(card);
        _listChoose.push_back(card);
    }
}

void HomeScene::_buildItems() {
    for (int i = 0; i < kItemCount; ++i) {
        CardItem* card = CardItem::create();
        card->setCardNumber(1);
        card->setCardType(1);
        card->setScale(kCardScale);
        if (i == kCandidate) {
            card->setPosition(engine::Vec2(kCandidateX, kHandY));
            card->setColor(kCandidateTint);
        } else {
            // The hand runs from 90 to 9.5 * 60 = 570, which leaves a gap before the candidate at
            // 690.
            card->setPosition(engine::Vec2((static_cast<float>(i) + 1.5f) * 60, kHandY));
        }
        card->setOnTouchFunc([this, i] { _choose(i); });
        card->registerTouch();
        addChild(card);
        _listItem.push_back(card);

        const engine::Vec2 at = card->getPosition();
        WButtonSprite* suit = button("img_btn_2.png", at - engine::Vec2(0, 155), 0.4f);
        suit->setOnTouchFunc([this, i] { _nextSuit(i); });
        addChild(suit);
        m_suitButtons.push_back(suit);
        WButtonSprite* eaten = button("img_btn_3.png", at - engine::Vec2(0, 205), 0.4f);
        eaten->setOnTouchFunc([this, i] { _flipEaten(i); });
        addChild(eaten);
        m_eatButtons.push_back(eaten);
    }
}

void HomeScene::_buildAnswerRow() {
    for (int i = 0; i < kItemCount; ++i) {
        CardItem* card = CardItem::create();
        card->setScale(kCardScale);
        // The hand's places run from 60 to 540 and the tenth follows at 600, so the row is evenly
        // spaced.
        const float x = i == kCandidate ? 600 : (static_cast<float>(i) + 1) * 60;
        card->setPosition(engine::Vec2(x, kAnswerY));
        addChild(card);
        _listShow.push_back(card);
    }
}

void HomeScene::_buildButtons() {
    m_label = engine::Label::createWithSystemFont("", "Arial", 25);
    m_label->setAnchorPoint(kCentre);
    // The fifth hand card stands at 5.5 * 60 = 330, the middle of the hand.
    m_label->setPosition(engine::Vec2(_listItem[4]->getPositionX(), 170));
    addChild(m_label);
    m_meldButton = button("img_btn_1.png", engine::Vec2(kCandidateX, 150), 1);
    m_meldButton->setOnTouchFunc([this] { _showMelds(); });
    addChild(m_meldButton);
    m_eatCheckButton = button("img_btn_2.png", engine::Vec2(kCandidateX, 95), 1);
    m_eatCheckButton->setOnTouchFunc([this] { _checkEat(); });
    addChild(m_eatCheckButton);
}

// --- Editing ---

void HomeScene::_choose(int index) {
    // Clears every tint first, the candidate's grey included, so that only the card being edited
    // is green.
    for (CardItem* card : _listItem)
        card->setColor(engine::Color3::white());
    choosedCard = _listItem[static_cast<size_t>(index)];
    choosedCard->setColor(kEdited);
    for (CardItem* card : _listChoose) {
        // The picker takes the chosen card's suit, so it shows the very cards a pick would give.
        card->setCardType(choosedCard->getCardType());
        card->setColor(kEdited);
        card->setVisible(true);
    }
}

void HomeScene::_pick(int number) {
    // Nothing is chosen until the first touch on an item card.
    if (!choosedCard)
        return;
    // Only the number changes. choosedCard stays set afterwards, so later suit changes to this
    // card still reach the hidden picker.
    choosedCard->setCardNumber(number);
    choosedCard->setColor(engine::Color3::white());
    for (CardItem* card : _listChoose)
        card->setVisible(false);
}

void HomeScene::_nextSuit(int index) {
    CardItem* card = _listItem[static_cast<size_t>(index)];
    // Cycles 1, 2, 3, 4 and back: 3 % 4 + 1 = 4, then 4 % 4 + 1 = 1.
    const int suit = card->getCardType() % 4 + 1;
    card->setCardType(suit);
    // The picker mirrors the chosen card alone; other cards change suit without touching it.
    if (card != choosedCard)
        return;
    for (CardItem* picker : _listChoose)
        picker->setCardType(suit);
}

void HomeScene::_flipEaten(int index) {
    CardItem* card = _listItem[static_cast<size_t>(index)];
    const bool eaten = !card->getCardEat();
    card->setCardEat(eaten);
    // The marks show only on main cards, so the main mark has to follow the eaten one.
    card->setCardMain(eaten);
}

// --- Questions to the meld search ---

StructCard HomeScene::_cardOf(CardItem* card) {
    return StructCard(static_cast<uint8_t>(card->getCardNumber()), static_cast<uint8_t>(card->getCardType()),
                      card->getCardEat() ? 1 : 0);
}

// Cards come in screen order from left to right, without the candidate, which _checkEat() adds
// itself.
std::vector<StructCard> HomeScene::getListcard() {
    std::vector<StructCard> cards;
    for (int i = 0; i < kHandCount; ++i)
        cards.push_back(_cardOf(_listItem[static_cast<size_t>(i)]));
    return cards;
}

int HomeScene::getCountCardSame(const StructCard& card, const std::vector<StructCard>& list) {
    return static_cast<int>(std::count(list.begin(), list.end(), card));
}

bool HomeScene::isDuplicates(const std::vector<StructCard>& list) {
    // Each card also counts itself, so a count above 1 means a second equal card.
    return std::any_of(list.begin(), list.end(),
                       [&list](const StructCard& card) { return getCountCardSame(card, list) > 1; });
}

void HomeScene::_showAnswer(const std::vector<StructCard>& cards, size_t melded) {
    // The smaller of the two sizes keeps both indexes in range.
    const size_t shown = std::min(cards.size(), _listShow.size());
    for (size_t i = 0; i < shown; ++i) {
        CardItem* card = _listShow[i];
        card->setCardNumber(cards[i].number);
        card->setCardType(cards[i].suit);
        card->setCardEat(cards[i].flag != 0);
        const bool inMeld = i < melded;
        // Set after the eaten mark, which raises the deck mark by itself, so that membership of a
        // meld decides the final state.
        card->setCardDeck(inMeld);
        card->setCardMain(inMeld);
    }
}

void HomeScene::_showMelds() {
    m_label->setString("");
    const std::vector<StructCard> hand = getListcard();
    // Stops before the search and leaves the answer row as it was.
    if (isDuplicates(hand)) {
        m_label->setString("Co quan trung");
        return;
    }
    TalaAlgorithm* search = TalaAlgorithm::create();
    const TalaAlgorithm::MeldList answer = search->calculatorMultiCardDeck(hand);
    // An empty answer counts the whole hand as leftovers, so no card gets marked and back() is not
    // called on an empty list.
    const size_t leftovers = answer.empty() ? hand.size() : answer.back().size();
    // The melds come first in the joined list: nine cards with three leftovers mark the first six.
    // The min keeps the unsigned subtraction from wrapping.
    _showAnswer(search->_merge(answer), hand.size() - std::min(leftovers, hand.size()));
}

void HomeScene::_checkEat() {
    std::vector<StructCard> cards = getListcard();
    // The candidate goes in with the eaten flag its sprite carries at this moment; the check does
    // not set it.
    const StructCard candidate = _cardOf(_listItem[kCandidate]);
    cards.push_back(candidate);
    if (isDuplicates(cards)) {
        m_label->setString("Co quan trung");
        return;
    }
    TalaAlgorithm* search = TalaAlgorithm::create();
    const TalaAlgorithm::MeldList answer = search->calculatorMultiCardDeck(cards);
    // Must come before back(), which is undefined on an empty list.
    if (answer.empty())
        return;
    // An eaten card the search cannot place comes back among the leftovers; when it is the only
    // eaten card, the whole answer is that one element of leftovers, which must still say no.
    const TalaAlgorithm::Cards& leftovers = answer.back();
    // Any eaten card among the leftovers gives the refusal, a hand card as well as the candidate.
    if (std::any_of(leftovers.begin(), leftovers.end(), [](const StructCard& c) { return c.flag != 0; })) {
        m_label->setString("Ko an duoc");
        return;
    }
    // A single element is the leftovers alone, so there is no meld to look through.
    if (answer.size() < 2)
        return;
    // Stopping at end() - 1 leaves the leftovers out of the search.
    const bool inMeld =
        std::any_of(answer.begin(), answer.end() - 1, [&candidate](const TalaAlgorithm::Cards& meld) {
            return std::find(meld.begin(), meld.end(), candidate) != meld.end();
        });
    // The text stays blank when a candidate without the eaten flag ends up among the leftovers.
    m_label->setString(inMeld ? "An duoc" : "");
    // Ten cards with one leftover mark the first nine.
    _showAnswer(search->_merge(answer), cards.size() - std::min(leftovers.size(), cards.size()));
}
