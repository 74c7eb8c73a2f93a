// The reward set's card and item reward pages, with their claims, and its agents and history pages.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "account/ExchangeScreen.h"
#include "account/ExchangeScreenParts.h"
#include "account/RewardItem.h"
#include "kit/TextFormat.h"
#include "kit/WClock.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

using exchange_parts::centred;
using exchange_parts::kYellow;
using exchange_parts::label;
using exchange_parts::text;

namespace {

// The reward pages' list area; the agents and history lists under their headers.
const engine::Rect kRewardArea(0, 10, 800, 310);
// Its top edge is at y 270, 50 below the reward area's 320, which leaves the header picture its
// strip at the top of the page.
const engine::Rect kListArea(0, 10, 800, 260);
constexpr float kPageTop = 310;
// Rows of the reward grids: four to a row, 180 high for cards, 230 for items.
constexpr size_t kPerRow = 4;
constexpr float kCardRowHeight = 180;
constexpr float kItemRowHeight = 230;
// The step from cell to cell is this many times the cell's drawn width, so the columns follow the
// width of the cell itself.
constexpr float kCardSpread = 1.2f;
constexpr float kItemSpread = 1.5f;
// The cells are drawn a little smaller than in the shop, so that four to a row fit the page.
constexpr float kCardScale = 0.9f;
constexpr float kItemScale = 0.85f;
constexpr float kAgentRowHeight = 70;
constexpr float kHistoryRowHeight = 60;
constexpr float kRowScale = 0.4f;
// The client message that asks to confirm a card claim.
constexpr int kConfirmCard = 51;
// A card's value travels in thousands.
constexpr uint32_t kThousand = 1000;

// Makes a scroll view inside a clip of the same area and hangs both on the page. The returned
// pointer is for filling the list later; the node tree holds the view.
engine::ScrollView* clippedList(engine::Node* page, const engine::Rect& area, bool bounce) {
    engine::ClippingRect* clip = engine::ClippingRect::create(area);
    page->addChild(clip);
    engine::ScrollView* view = engine::ScrollView::create(area.size);
    view->setPosition(area.origin);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setBounceable(bounce);
    // The content starts as large as the window, so a list that has not been filled has nothing to
    // scroll. _resetList enlarges it when rows come.
    view->setContentSize(area.size);
    clip->addChild(view);
    return view;
}

engine::Label* rowLabel(const std::string& shown) {
    engine::Label* made = label(shown, kRowScale);
    made->setColor(kYellow);
    return made;
}

}  // namespace

// Needs m_pages filled first, as each view is hung on its page here. The methods that fill these
// lists test their view for null before drawing.
void ExchangeScreen::_buildRewardPages() {
    m_cardRewardView = clippedList(m_pages[kCardRewardTab], kRewardArea, false);
    m_itemRewardView = clippedList(m_pages[kItemRewardTab], kRewardArea, false);
    m_agentsView = _buildListPage(m_pages[kAgentsTab], "img_agent_header.png");
    m_historyView = _buildListPage(m_pages[kHistoryTab], "img_history_header.png");
}

// The header's top edge lands 5 above kPageTop: a picture 40 high gets its centre at 310 - 20 + 5
// = 295 and so reaches up to 315. Order 2 draws it over the list, which is added without an order.
engine::ScrollView* ExchangeScreen::_buildListPage(engine::Node* page, const char* header) {
    WSprite* top = centred(header);
    top->setPosition(getVisibleSize().width / 2, kPageTop - top->getContentSize().height / 2 + 5);
    page->addChild(top, 2);
    return clippedList(page, kListArea, true);
}

// Gives a copy of the list of rows, empty for a null view. The rows themselves still belong to the
// container, so the pointers must not be kept past the next _resetList.
std::vector<engine::Node*> ExchangeScreen::_listRows(engine::ScrollView* view) {
    std::vector<engine::Node*> rows;
    if (view)
        rows = view->getContainer()->getChildren();
    return rows;
}

// Empties a list and sizes it for new rows. The content never gets lower than the window, and the
// offset comes last because the smallest offset depends on the size just set; it brings the top of
// the content, where the first row lies, into view.
void ExchangeScreen::_resetList(engine::ScrollView* view, float height) {
    view->getContainer()->removeAllChildren();
    view->setContentSize(
        engine::Size(view->getViewSize().width, std::max(height, view->getViewSize().height)));
    view->setContentOffset(view->minContainerOffset());
}

// --- Card and item rewards ---

void ExchangeScreen::showCardsReward(std::vector<StructRewardVIP> offers) {
    note("showCardsReward(" + std::to_string(offers.size()) + ")");
    // The offers are kept because a cell's callback carries an index alone, and rewardItemClicked
    // looks the offer up in this member.
    m_cardRewards = std::move(offers);
    _showRewardGrid(m_cardRewardView, m_cardRewards, true);
}

void ExchangeScreen::showItemsReward(std::vector<StructRewardVIP> offers) {
    note("showItemsReward(" + std::to_string(offers.size()) + ")");
    m_itemRewards = std::move(offers);
    _showRewardGrid(m_itemRewardView, m_itemRewards, false);
}

// Replaces the grid's cells, filling rows from the left and from the top down. The cards flag
// picks row height, spread, scale and the kind of cell, and goes on into the callback so that the
// click searches the matching list.
void ExchangeScreen::_showRewardGrid(engine::ScrollView* view, const std::vector<StructRewardVIP>& offers,
                                     bool cards) {
    if (!view)
        return;
    const float rowHeight = cards ? kCardRowHeight : kItemRowHeight;
    const float spread = cards ? kCardSpread : kItemSpread;
    // Counted in full width: every offer gets its cell, however many come.
    const size_t rows = (offers.size() + kPerRow - 1) / kPerRow;
    // Nine card offers make (9 + 3) / 4 = 3 rows and a height of 540. A single row of 180 is
    // raised to 310, so that it still starts at the top of the window.
    const float H = std::max(static_cast<float>(rows) * rowHeight, kRewardArea.size.height);
    _resetList(view, H);
    for (size_t k = 0; k < offers.size(); ++k) {
        // Offer 6 falls into row 1 and column 2: the third cell of the second row.
        const size_t b = k / kPerRow;
        const size_t i = k % kPerRow;
        RewardItem* cell = RewardItem::create(cards ? 0 : 1, offers[k]);
        cell->setScale(cards ? kCardScale : kItemScale);
        // Measured after setScale, since the columns are spaced by the width as drawn.
        const float width = cell->getContentSize().width * cell->getScaleX();
        // A card 150 wide is drawn 135 wide, which makes the step 135 * 1.2 = 162: the first
        // column stands at 162 + 10 - 75 = 97 and the second at 259.
        cell->setPosition(static_cast<float>(i + 1) * width * spread + 10 - 75,
                          H - static_cast<float>(b) * rowHeight - rowHeight / 2 + 20);
        // The index is one byte: from the 256th offer on it stays at its top value.
        const auto index = static_cast<unsigned char>(std::min<size_t>(k, 255));
        cell->setOnTouchFunc([this, index, cards] { rewardItemClicked(index, cards); });
        view->getContainer()->addChild(cell);
    }
}

// Handles a tap on either grid. An item goes straight to the reward box with its details; a card
// must be affordable and then be confirmed before performRewardCard sends the claim.
void ExchangeScreen::rewardItemClicked(unsigned char index, bool isCard) {
    const std::vector<StructRewardVIP>& offers = isCard ? m_cardRewards : m_itemRewards;
    // The list may have been replaced by a shorter one since the index was given out.
    if (index >= offers.size())
        return;
    const StructRewardVIP& offer = offers[index];
    if (!isCard) {
        m_priceItemChoosed = offer.price;
        m_boxReward->showItemDetail(offer);
        return;
    }
    _click();
    m_priceItemChoosed = offer.price;
    m_itemChoosed = index;
    // The value is widened before it is multiplied: 5,000,000 thousands are 5,000,000,000, more
    // than 32 bits hold.
    const std::string message =
        TextFormat::fill(text("txt_box_reward_confirm_reward_card"),
                         WSupport::convertMoneyAndAddDot64(static_cast<uint64_t>(offer.value) * kThousand),
                         WSupport::convertMoneyAndAddDot(offer.price));
    // A balance equal to the price is enough. With less, the player gets a toast and the
    // confirmation is not asked for.
    if (UserInfo::getInstance()->getBalanceGold() < offer.price) {
        ToastLayer::getInstance()->push_back(text("txt_box_reward_not_enought_gem_for_card"));
        return;
    }
    TopLayer::getInstance()->notificationInClient(
        kConfirmCard, message, [this] { performRewardCard(); }, nullptr);
}

// Runs when the player confirms, some time after the tap, and takes the card from m_itemChoosed.
// The index is checked again because showCardsReward may have put in a shorter list meanwhile.
void ExchangeScreen::performRewardCard() {
    if (m_itemChoosed >= m_cardRewards.size())
        return;
    StructTakeReward claim;
    claim.rewardId = m_cardRewards[m_itemChoosed].code;
    if (m_FuncTakeReward)
        m_FuncTakeReward(0, claim);
}

// --- Agents and history ---

std::vector<std::string> ExchangeScreen::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t from = 0;
    // An empty piece between two separators is kept, but a separator at the end adds none: "a;;b;"
    // gives "a", "" and "b". Empty text gives no pieces at all.
    while (from < text.size()) {
        const size_t end = text.find(separator, from);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(from));
            break;
        }
        pieces.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return pieces;
}

// Rows are parted by ';' and their fields by ','. The first three fields fill the columns, the
// first also serves as the transfer's receiver, and the fourth is the social page.
void ExchangeScreen::showListAgents(std::string agents) {
    note("showListAgents(" + agents + ")");
    if (!m_agentsView)
        return;
    const std::vector<std::string> rows = split(agents, ';');
    const float W = getVisibleSize().width;
    // The minimum is applied here too, because the rows are placed downwards from H: two agents
    // need 140, yet with H at 260 the first row stands at 190, near the top of the window.
    const float H = std::max(static_cast<float>(rows.size()) * kAgentRowHeight, kListArea.size.height);
    _resetList(m_agentsView, H);
    for (size_t d = 0; d < rows.size(); ++d) {
        std::vector<std::string> fields = split(rows[d], ',');
        // An agent of fewer fields shows empty labels for the missing ones.
        fields.resize(std::max<size_t>(fields.size(), 4));
        WSprite* row = centred("img_underlinebg_top.png");
        row->setPosition(W / 2, H - kAgentRowHeight - static_cast<float>(d) * kAgentRowHeight);
        m_agentsView->getContainer()->addChild(row);

        WSprite* area = centred("img_bgtopitem.png");
        area->setPosition(W / 2, 35);
        // At opacity 1 the picture is practically unseen; it is there as the row's touch target.
        area->setOpacity(1);
        area->enableOpacity(true);
        area->registerTouch();
        // The touch is not swallowed, so that the list beneath can still be dragged by its rows.
        area->enableSwallow(false);
        // Copied for the callback, which outlives the fields of this pass.
        const std::string receiver = fields[0];
        area->setOnTouchFunc([this, receiver] {
            _click();
            showTab(kTransferTab);
            m_receiverBox->setText(receiver);
        });
        row->addChild(area);

        WSprite* rank = centred("icon_topnormal.png");
        rank->setPosition(m_columns[0].x - 60, m_columns[0].y);
        engine::Label* number = label(TextFormat::fill("%d", static_cast<int>(d + 1)), 0.4f);
        number->setPosition(rank->getContentSize().width / 2, rank->getContentSize().height / 2);
        rank->addChild(number);
        row->addChild(rank);
        for (size_t c = 0; c < 3; ++c) {
            engine::Label* field = rowLabel(fields[c]);
            field->setPosition(m_columns[c]);
            row->addChild(field);
        }
        // Without an address there is no social page to open.
        const std::string page = fields[3];
        if (!page.empty()) {
            WButtonSprite* social = WButtonSprite::create("img_facebook_agent.png", "");
            social->setAnchorPoint(exchange_parts::kCentre);
            social->setPosition(m_columns[3]);
            social->setOnTouchFunc([this, page] {
                _click();
                WHelper::getInstance()->openFanpage(page);
            });
            row->addChild(social);
        }
    }
}

std::string ExchangeScreen::historyTime(uint32_t seconds) {
    // The month in std::tm counts from 0, hence the + 1 below. The 7th of March at 9:05 is shown
    // as "07/03  -  09:05" after two leading spaces.
    const std::tm at = WClock::convertIntToTime(static_cast<int>(seconds));
    char shown[48];
    std::snprintf(shown, sizeof shown, "  %02d/%02d  -  %02d:%02d", at.tm_mday, at.tm_mon + 1, at.tm_hour,
                  at.tm_min);
    return shown;
}

void ExchangeScreen::showHistoryReward(std::vector<StructHistoryExchange> history) {
    note("showHistoryReward(" + std::to_string(history.size()) + ")");
    if (!m_historyView)
        return;
    const float W = getVisibleSize().width;
    const float H = std::max(static_cast<float>(history.size()) * kHistoryRowHeight, kListArea.size.height);
    _resetList(m_historyView, H);
    // Read once before the loop, as each row shows the same text in its last column.
    const std::string done = text("txt_history_reward_success");
    for (size_t b = 0; b < history.size(); ++b) {
        const StructHistoryExchange& entry = history[b];
        WSprite* row = centred("img_underlinebg_top.png");
        row->setPosition(W / 2, H - kHistoryRowHeight - static_cast<float>(b) * kHistoryRowHeight);
        m_historyView->getContainer()->addChild(row);
        // The order here is the order of the columns: text c is placed at m_columns[c], so the two
        // must be changed together.
        const std::string shown[4] = {entry.secondText, WSupport::convertMoneyAndAddDot(entry.first),
                                      historyTime(entry.last), done};
        for (size_t c = 0; c < 4; ++c) {
            engine::Label* field = rowLabel(shown[c]);
            field->setPosition(m_columns[c]);
            row->addChild(field);
        }
    }
}
