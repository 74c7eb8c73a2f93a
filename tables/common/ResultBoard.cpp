// The Sam result board: pictures, rows, names and the left-over cards.
#include "tables/common/ResultBoard.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Label.h"
#include "engine/Log.h"
#include "kit/Avatar.h"
#include "kit/WSupport.h"
#include "tables/common/CardItem.h"

namespace {

// Builds a five-row board once and refills it for every result. init creates the rows with picture
// and name, and one amount label per row; showResult then hides the old content row by row and
// fills in what the new result provides. Cards are made when a place is first needed and found
// again by tag, so the tags tie one call to the next. init must have run before showResult, which
// counts on the rows and labels being there.
constexpr int kAvatarTag = 1;
constexpr int kNameTag = 2;
constexpr float kRowX = 28;
constexpr float kFirstRowY = 331;
constexpr float kRowStep = 73;
constexpr float kFirstCardX = 184;
constexpr float kCardStep = 43;
constexpr float kCardScale = 0.15f;
// A row's amount ends at the list's right edge; its cards close up to end before it.
constexpr float kAmountRight = 590;
constexpr float kLastCardX = 470;
const engine::Color3 kGain(120, 240, 120);
const engine::Color3 kLoss(255, 140, 120);

}  // namespace

ResultBoard* ResultBoard::create() {
    return engine::makeNode<ResultBoard>();
}

bool ResultBoard::init() {
    if (!WSprite::init())
        return false;
    setFrame("box_result_sam.png");
    const engine::Size& size = getContentSize();

    WSprite* list = WSprite::create("img_box_list_result_player.png");
    list->setAnchorPoint(engine::Vec2(0, 0));
    list->setPosition(engine::Vec2(18, 33));
    addChild(list);

    m_close = WButtonSprite::create("btn_close_box-changeavatar.png", "");
    m_close->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_close->setEffect(2, 1.0f);
    m_close->setPosition(engine::Vec2(590, 434));
    m_close->setOnTouchFunc([this] { setVisible(false); });
    m_close->registerTouch();
    addChild(m_close);

    WSprite* title = WSprite::create("img_title_result_game.png");
    title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    title->setPosition(engine::Vec2(size.width / 2, 430));
    addChild(title);

    for (int d = 0; d < kRows; ++d) {
        WSprite* row = WSprite::create("img_bg_ava.png");
        row->setAnchorPoint(engine::Vec2(0, 0));
        row->setPosition(engine::Vec2(kRowX, kFirstRowY - kRowStep * static_cast<float>(d)));
        // Row tags are 1 to 5 because getRow looks for d + 1. Card tags run from 100 (row 0, card
        // 0) to 512 (row 4, card 12), so the two cannot collide among the board's children.
        addChild(row, 0, d + 1);
        const engine::Size& rowSize = row->getContentSize();
        Avatar* avatar = Avatar::create();
        avatar->setPosition(engine::Vec2(rowSize.width / 2, rowSize.height / 2 + 10));
        avatar->setScale(0.65f);
        row->addChild(avatar, 0, kAvatarTag);
        engine::Label* name = engine::Label::createWithBMFont("font.fnt", "noname");
        name->setAnchorPoint(engine::Vec2(0.5f, 0));
        name->setPosition(engine::Vec2(rowSize.width / 2, 1));
        name->setScale(0.4f);
        row->addChild(name, 0, kNameTag);
        engine::Label* amount = engine::Label::createWithBMFont("font.fnt", "");
        amount->setAnchorPoint(engine::Vec2(1, 0.5f));
        amount->setScale(0.6f);
        amount->setPosition(engine::Vec2(kAmountRight, row->getPositionY() + rowSize.height / 2));
        amount->setVisible(false);
        // The amount is a child of the board, not of its row, so hiding the row does not hide it;
        // showResult has to switch it separately.
        addChild(amount);
        m_amounts[static_cast<size_t>(d)] = amount;
    }
    return true;
}

void ResultBoard::showResult(const std::vector<StructTaLaPlayer>& players, const RecordOf& recordOf,
                             const std::vector<StructPlayerResult>& money) {
    setVisible(true);
    if (players.size() > static_cast<size_t>(kRows))
        engine::Log::print("ResultBoard: %zu players in the result, the first %d shown\n", players.size(),
                           kRows);
    for (int d = 0; d < kRows; ++d) {
        engine::Node* row = getRow(d);
        row->setVisible(false);
        m_amounts[static_cast<size_t>(d)]->setVisible(false);
        for (int i = 0; i < kCardsPerRow; ++i) {
            // Cards of a row are created from index 0 upwards without gaps, so the first missing
            // one ends the loop.
            engine::Node* card = getCard(d, i);
            if (!card)
                break;
            card->setVisible(false);
        }
        // Comes after the hiding, so a row without a player this time still loses what the last
        // result left there.
        if (static_cast<size_t>(d) >= players.size())
            continue;
        const StructTaLaPlayer& player = players[static_cast<size_t>(d)];
        // An empty function is accepted: the name and picture then come from a default record, the
        // cards and amount from the result as usual.
        const StructTaLaPlayer record = recordOf ? recordOf(player.userName) : StructTaLaPlayer();
        if (player.cards.size() > static_cast<size_t>(kCardsPerRow))
            engine::Log::print("ResultBoard: %zu cards for %s, the first %d shown\n", player.cards.size(),
                               player.userName.c_str(), kCardsPerRow);
        const float middle = row->getPositionY() + row->getContentSize().height / 2;
        const size_t shown = std::min(player.cards.size(), static_cast<size_t>(kCardsPerRow));
        // Up to seven cards keep the full step of 43, the seventh standing at 184 + 6 * 43 = 442.
        // From eight on the step shrinks, to 286 / 12 = 23.8 for thirteen, so the last card stands
        // at 470. A single card has no gap to divide by.
        const float step =
            shown > 1 ? std::min(kCardStep, (kLastCardX - kFirstCardX) / static_cast<float>(shown - 1))
                      : kCardStep;
        for (size_t i = 0; i < shown; ++i) {
            const int tag = cardTag(d, static_cast<int>(i));
            auto* card = dynamic_cast<CardItem*>(getChildByTag(tag));
            if (!card) {
                card = CardItem::create();
                card->setScale(kCardScale);
                addChild(card, 0, tag);
            }
            card->setVisible(true);
            card->setCardType(player.cards[i].suit);
            card->setCardNumber(player.cards[i].number);
            card->setPosition(engine::Vec2(kFirstCardX + step * static_cast<float>(i), middle));
        }
        // Matched by user name, not by position, so the two lists may differ in order and length;
        // the first match counts.
        const auto change = std::find_if(money.begin(), money.end(), [&](const StructPlayerResult& r) {
            return r.userName == player.userName;
        });
        if (change != money.end()) {
            engine::Label* amount = m_amounts[static_cast<size_t>(d)];
            // Widened before the sign is dropped: the magnitude of the lowest int, 2147483648,
            // does not fit an int but fits the unsigned that is printed.
            const long long magnitude = std::llabs(static_cast<long long>(change->change));
            amount->setString(std::string(change->change < 0 ? "-" : "+") +
                              WSupport::convertMoneyAndAddDot(static_cast<unsigned>(magnitude)));
            // A change of 0 counts as a gain and shows as a green "+0".
            amount->setColor(change->change < 0 ? kLoss : kGain);
            amount->setVisible(true);
        }
        static_cast<engine::Label*>(row->getChildByTag(kNameTag))->setString(record.fullName);
        row->setVisible(true);
        static_cast<Avatar*>(row->getChildByTag(kAvatarTag))
            ->setAvatarId(record.avatarId, record.facebookId, "");
    }
}
