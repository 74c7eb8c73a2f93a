// The Mau Binh game: the start, the deal from the pool, arranging by swaps against the clock with
// the arrangement check drawn on the own hand, finishing, reopening and declaring, the others'
// finishes, the result's minimum and the check of the card pool. Every delayed step of a deal
// carries its deal's number and does nothing once that deal is over or replaced.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "mplib/MpViews.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/common/MessageFields.h"

namespace {

// Runs a deal from the start notice to the finished arrangement. excuteStartGameNotify hands the
// cards to _dealCard, which moves sprites from the shared pool into the seats' hands and leads to
// finishDealCard, where the arrangement is first checked. After that, taps go through
// chooseCardSwap, which reports the swap, applies it to sprites and record, lays the hand out
// again and rechecks it. The sprite list and the record's cards must stay in the same order, since
// checkGroupCard judges the record and tints the sprites by position. Its verdict in m_state
// decides whether finishing asks first and whether declaring is offered.
constexpr const char* kClick = "snd_click.mp3";
constexpr const char* kSwapSound = "snd_dealcard2.mp3";
constexpr int kPoolZ = 10;
constexpr int kBannerZ = 160;
constexpr float kPoolScale = 0.15f;
constexpr float kOwnScale = 0.25f;
constexpr float kWatchedScale = 0.2f;
constexpr double kCardGap = 0.1;
constexpr double kGlide = 0.5;
constexpr double kDealTail = 1.3;
constexpr double kRelayout = 0.25;
constexpr float kFanStep = 6;
constexpr float kRise = 5;
constexpr int kTableNumberTag = 32;
constexpr int kRawStateTag = 34;
constexpr int kMatchesLeftTag = 178;
constexpr int kMatchStartTag = 107;
constexpr int kDoneTag = 54;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kDeclareTint(255, 102, 0);

using message_fields::u32Of;
using message_fields::u8Of;

engine::Color3 tint(const uint8_t (&rgb)[3]) {
    return engine::Color3(rgb[0], rgb[1], rgb[2]);
}

// The pattern is a plain prefix, not a format string: "img_txt_maubinh" with 3 gives
// "img_txt_maubinh3.png".
std::string numbered(const char* pattern, int n) {
    return std::string(pattern) + std::to_string(n) + ".png";
}

}  // namespace

// ---- the pool ----

void MauBinhScene::_resetPool() {
    const engine::Size& size = getVisibleSize();
    // The hands are emptied before the pool is refilled; a card left in a hand would lie in two
    // lists, which checkCardPool reports.
    for (MauBinhAvatar* avatar : m_seats) {
        if (avatar)
            avatar->clearCard();
    }
    m_pool.clear();
    // Refills from the full list of the table's cards, so a card comes back whichever list it was
    // in.
    for (MauBinhCard* card : m_allCards) {
        // Actions stop first, because a glide or fade still running would overwrite the values set
        // below.
        card->stopAllActions();
        // reSortMyCard names cards by their place; an old name left here could make two cards
        // answer to the same place.
        card->setName("");
        card->setIndex(-1);
        card->downCard();
        card->setColor(kWhite);
        card->setFade(255);
        card->setScale(kPoolScale);
        card->setVisible(false);
        card->setPosition(size.width / 2, size.height / 2);
        card->setZOrder(kPoolZ);
        m_pool.push_back(card);
    }
}

void MauBinhScene::_returnHand(int seat) {
    MauBinhAvatar* avatar = avatarAt(seat);
    if (!avatar)
        return;
    const engine::Size& size = getVisibleSize();
    // The same clean-up as in _resetPool, for one seat's cards, which are appended to what the
    // pool already holds.
    for (MauBinhCard* card : avatar->getCards()) {
        card->stopAllActions();
        card->setName("");
        card->setIndex(-1);
        card->downCard();
        card->setColor(kWhite);
        card->setFade(255);
        card->setScale(kPoolScale);
        card->setVisible(false);
        card->setPosition(size.width / 2, size.height / 2);
        card->setZOrder(kPoolZ);
        m_pool.push_back(card);
    }
    // Cleared after the loop, which walks this very list by reference.
    avatar->clearCard();
}

MauBinhCard* MauBinhScene::_takeFromPool() {
    // Null tells _dealCard to stop filling the hand. Taking a card moves a pointer from one list
    // to another; the sprite stays a child of the table, as checkCardPool expects.
    if (m_pool.empty())
        return nullptr;
    MauBinhCard* card = m_pool.back();
    m_pool.pop_back();
    return card;
}

bool MauBinhScene::checkCardPool() const {
    // The rule checked here is that the table's kPool cards each lie in exactly one list, the pool
    // or one hand. The count alone would not show it: one card listed twice and another lost still
    // add up, but the repeated insert into seen gives them away.
    std::set<const MauBinhCard*> seen;
    const std::set<const MauBinhCard*> known(m_allCards.begin(), m_allCards.end());
    size_t listed = 0;
    // A repeated pointer in m_allCards makes the set smaller than kPool, so the full list is
    // itself checked for duplicates.
    bool intact = known.size() == static_cast<size_t>(kPool);
    auto visit = [&](const std::vector<MauBinhCard*>& list, const char* where) {
        for (const MauBinhCard* card : list) {
            ++listed;
            if (!seen.insert(card).second) {
                engine::Log::print("card pool: a card lies twice, again in %s\n", where);
                intact = false;
            }
            if (!known.count(card) || card->getParent() != this) {
                engine::Log::print("card pool: a card in %s is not the table's\n", where);
                intact = false;
            }
        }
    };
    visit(m_pool, "the pool");
    for (const MauBinhAvatar* avatar : m_seats)
        visit(avatar->getCards(), "a seat's hand");
    if (listed != static_cast<size_t>(kPool)) {
        engine::Log::print("card pool: %zu cards listed, %d expected\n", listed, kPool);
        intact = false;
    }
    return intact;
}

// ---- the start and the deal ----

void MauBinhScene::_markPlaying(const Message& message) {
    std::vector<StructPlayerGaming> listed;
    mp::views::readAs<MpMauBinhStartGameNotifyMessage>(message).getLstPlayer(listed);
    // Has to run before _dealCard, which passes over players in state 0. Names without a record at
    // this table are skipped, and players not listed keep their state.
    for (const StructPlayerGaming& entry : listed) {
        if (StructTaLaPlayer* player = _player(entry.userName))
            player->state = 1;
    }
}

void MauBinhScene::excuteStartGameNotify(const Message& message) {
    _stopAutoReady();
    m_chrome.countdown->setVisible(false);
    m_betBox->setVisible(false);
    m_betBox->setBet(m_betBox->getBetByHost());
    TopLayer::getInstance()->dialogHidden(-1);
    TopLayer::getInstance()->visibleBlackLayer(false);
    const auto start = mp::views::readAs<MpMauBinhStartGameNotifyMessage>(message);
    std::vector<StructCard> cards;
    start.getLstCard(cards);
    const uint8_t raw = u8Of(message, kRawStateTag);
    // Raised even when no deal follows, so the delayed steps of the previous deal stop acting from
    // here on.
    ++m_state.dealNumber;
    // Three cases: a seated player with cards gets a dealt hand; a seated player without cards, or
    // a nonzero raw state, goes straight to arranging with no deal; a watcher at raw state 0 sees
    // a deal without card values.
    if (m_state.seated && !cards.empty()) {
        setStateGame(kDealing);
        _markPlaying(message);
        if (StructTaLaPlayer* own = _player(_own()))
            own->cards = cards;
        _dealCard(cards, false);
    } else if (m_state.seated || raw != 0) {
        setStateGame(kArranging);
    } else {
        for (int g = 0; g < 3; ++g) {
            m_screen.markers[g]->runAction(engine::FadeTo::create(0.2, 0));
            m_screen.groupLabels[g]->runAction(engine::FadeTo::create(0.2, 0));
        }
        // Clears the flag for the whole table; _dealCard does so only for the seats it deals to.
        for (StructTaLaPlayer* player : m_players)
            player->ready = 0;
        setStateGame(kDealing);
        _markPlaying(message);
        _dealCard({}, false);
    }
    uint32_t time = 0;
    if (start.getTime(time)) {
        m_state.arrangeTime = static_cast<float>(time);
        // No whole second equals -1, so the next updateGame writes the label even if the new time
        // starts at the second last shown.
        m_state.clockShown = -1;
    }
    if (uint32_t number = 0; message.getUInt32(kTableNumberTag, number))
        m_chrome.setTableNumber(number);
    // The count of matches left is drawn for a tournament start with raw state 0. A missing or
    // zero count swaps in the final picture instead of a number.
    if (m_state.tournament && raw == 0 && m_chrome.matchesLeftNumber) {
        const uint32_t left = u32Of(message, kMatchesLeftTag);
        if (left != 0) {
            m_chrome.matchesLeftNumber->setString(std::to_string(left));
            m_chrome.matchesLeftNumber->setOpacity(0);
            m_chrome.matchesLeftNumber->setVisible(true);
            m_chrome.matchesLeftNumber->runAction(
                engine::Spawn::create({engine::FadeIn::create(0.2),
                                       engine::Sequence::create({engine::ScaleTo::create(0.2, 1.8f),
                                                                 engine::ScaleTo::create(0.1, 1.2f)})}));
        } else {
            m_chrome.matchesLeftNumber->setVisible(false);
            m_chrome.matchesLeft->setFrame(TableChrome::kFinalPicture);
        }
    }
}

// Beside a seat: a column by the side seats, a row under the top seat and right of seat 0.
engine::Vec2 MauBinhScene::_fanPoint(int seat, int i) const {
    const MauBinhAvatar* avatar = avatarAt(seat);
    const engine::Vec2 at = avatar->getPosition();
    const engine::Size size = avatar->getContentSize();
    // Centres the fan on the seventh card: i = 0 gives -36, i = 6 gives 0 and i = 12 gives 36. The
    // side seats subtract it, so their first card is the topmost.
    const float spread = (i - 6) * kFanStep;
    switch (seat) {
        case 1:
            return engine::Vec2(at.x - size.width / 2 - 8, at.y - spread);
        case 3:
            return engine::Vec2(at.x + size.width / 2 + 8, at.y - spread);
        case 2:
            return engine::Vec2(at.x + spread, at.y - size.height / 2 - 30);
        default:
            // The fan's centre is 60 right of the frame, which puts its leftmost card at 60 - 36 =
            // 24 from the frame's edge.
            return engine::Vec2(at.x + size.width / 2 + 60 + spread, at.y);
    }
}

void MauBinhScene::_dealCard(const std::vector<StructCard>& cards, bool immediate) {
    // The new number is copied into the callbacks below. Cards are reused from deal to deal, so a
    // late callback without this test could move or turn a card that now belongs to another hand.
    const unsigned deal = ++m_state.dealNumber;
    const engine::Size& size = getVisibleSize();
    int order = 0;
    for (int s = 0; s < kSeats; ++s) {
        StructTaLaPlayer* player = playerAt(s);
        MauBinhAvatar* avatar = avatarAt(s);
        // A seat passed over here takes no turn in order either, so the delays of the following
        // seats close up.
        if (!player || player->state == 0)
            continue;
        player->ready = 0;
        // The old hand goes back before new cards are drawn, so repeated deals do not drain the
        // pool.
        _returnHand(s);
        const bool own = s == 0 && m_state.seated;
        if (own)
            player->cards = cards;
        // The own hand gets as many cards as the message brought, cut at kHand. Other seats get a
        // full hand whose numbers and suits are not set here.
        const int count = own ? std::min(static_cast<int>(cards.size()), kHand) : kHand;
        for (int i = 0; i < count; ++i) {
            MauBinhCard* card = _takeFromPool();
            if (!card)
                break;
            avatar->pushCard(card);
            card->stopAllActions();
            card->setColor(kWhite);
            card->setFade(255);
            if (own) {
                card->setCardNumber(cards[static_cast<size_t>(i)].number);
                card->setCardType(cards[static_cast<size_t>(i)].suit);
                // Indexes start at 1 in a fresh deal; chooseCardSwap subtracts 1 to get back to
                // the place.
                card->setIndex(i + 1);
                card->downCard();
                card->setVisible(true);
            } else {
                card->downCard();
                card->setVisible(false);
                // Other seats' cards travel unseen and fade in after landing, so they start at
                // opacity 0.
                if (s != 0)
                    card->setFade(0);
            }
            // Puts the cards in their end state without the travelling actions. The own cards get
            // no position here; the reSizeBoxCard call after the loop lays out a complete hand.
            if (immediate) {
                card->setVisible(true);
                card->setFade(255);
                if (own) {
                    card->upCard();
                    card->setScale(kOwnScale);
                } else if (s == 0) {
                    card->setScale(kWatchedScale);
                    // Integer division makes the rows: cards 0 to 4 stand at y 40, 5 to 9 at 85
                    // and 10 to 12 at 130. The animated deal uses the same formula, so the two
                    // must change together.
                    card->setPosition(handPoint(i, false, size.width).x, 40 + (i / 5) * 45.0f);
                } else {
                    card->setPosition(_fanPoint(s, i));
                }
                card->setZOrder(own ? handDepth(i) : kPoolZ + i);
                continue;
            }
            // Other seats' cards land kRise below their place, and the MoveBy in their finishing
            // step lifts them by the same amount while they fade in.
            const engine::Vec2 place = _fanPoint(s, i) - (s == 0 ? engine::Vec2() : engine::Vec2(0, kRise));
            card->setZOrder(own ? handDepth(i) : kPoolZ + i);
            engine::Action* finish = nullptr;
            if (own) {
                const bool last = i == count - 1;
                finish = engine::CallFunc::create([this, card, i, last, deal] {
                    if (deal != m_state.dealNumber)
                        return;
                    // The first glide ended at the fan beside the seat. From there the card turns
                    // up and travels to its place in the small layout, which the enlargement then
                    // starts from.
                    card->upCard();
                    // The last card enlarges the hand once it has landed, when every glide is over.
                    card->runAction(engine::Sequence::create(
                        {engine::Spawn::create(
                             {engine::MoveTo::create(kGlide, handPoint(i, false, getVisibleSize().width)),
                              engine::ScaleTo::create(kGlide, kOwnScale)}),
                         engine::CallFunc::create([this, last, deal] {
                             // Asked a second time because another half second has passed since
                             // the outer test, long enough for a new deal to have begun.
                             if (last && deal == m_state.dealNumber)
                                 reSizeBoxCard(true);
                         })}));
                });
            } else if (s == 0) {
                const engine::Vec2 grid(handPoint(i, false, size.width).x, 40 + (i / 5) * 45.0f);
                finish = engine::CallFunc::create([this, card, grid, deal] {
                    if (deal != m_state.dealNumber)
                        return;
                    card->setPosition(grid);
                    card->setScale(kWatchedScale);
                    // The watched hand is placed on its grid while invisible and then fades in, so
                    // the jump from the fan is not seen.
                    card->setFade(0);
                    card->setVisible(true);
                    card->fadeTo(kGlide, 255);
                });
            } else {
                finish = engine::CallFunc::create([this, card, deal] {
                    if (deal != m_state.dealNumber)
                        return;
                    card->setVisible(true);
                    card->fadeTo(kGlide, 255);
                    card->runAction(engine::MoveBy::create(kGlide, engine::Vec2(0, kRise)));
                });
            }
            // Cards of one seat follow each other by 0.1 seconds, and each further seat starts 0.1
            // later. Card 5 of the third seat dealt therefore leaves after 0.5 + 0.2 = 0.7
            // seconds.
            card->runAction(
                engine::Sequence::create({engine::DelayTime::create(kCardGap * i + kCardGap * order),
                                          engine::MoveTo::create(kGlide, place), finish}));
        }
        ++order;
    }
    if (immediate) {
        if (m_state.seated && avatarAt(0)->countCard() == kHand)
            reSizeBoxCard(true);
        finishDealCard(deal);
        return;
    }
    // With four seats dealt this fires after 0.4 + 1.3 = 1.7 seconds, when the last card of the
    // first seat dealt lands (1.2 + 0.5). The check need not wait for the glides that follow,
    // because it reads the record and the sprite list, both filled before a card moves.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCardGap * order + kDealTail),
                                        engine::CallFunc::create([this, deal] { finishDealCard(deal); })}));
}

void MauBinhScene::finishDealCard(unsigned deal) {
    if (deal != m_state.dealNumber)
        return;
    const StructTaLaPlayer* first = playerAt(0);
    if (first && first->state != 0) {
        // The room may have gone on to arranging while the cards were still flying; a seated
        // player's hand still needs its first check then.
        if (m_state.roomState == kDealing || (m_state.roomState == kArranging && m_state.seated))
            checkGroupCard();
        if (m_state.seated)
            _showHandParts(true, 0.5f);
    }
    // Refreshing after the deal gives the new sprites the numbers and suits of their records.
    for (int s = 0; s < kSeats; ++s) {
        if (playerAt(s))
            avatarAt(s)->refresh();
    }
}

void MauBinhScene::_showHandParts(bool shown, float fade) {
    const uint8_t opacity = shown ? 255 : 0;
    std::vector<engine::Node*> parts = {m_screen.handBox, m_screen.badge, m_screen.specialLabel};
    for (int g = 0; g < 3; ++g) {
        parts.push_back(m_screen.markers[g]);
        parts.push_back(m_screen.groupLabels[g]);
    }
    for (engine::Node* part : parts) {
        // The fades use a tag next to kMoveTag, not the same one, so a relayout does not cancel
        // them. reSortMyCard looks for this tag before it sets an opacity itself.
        part->stopActionByTag(kMoveTag + 1);
        if (fade <= 0) {
            part->setOpacity(opacity);
            continue;
        }
        engine::Action* action = engine::FadeTo::create(fade, opacity);
        action->setTag(kMoveTag + 1);
        part->runAction(action);
    }
    // Visibility follows the seat, not the shown argument; hiding is done through the opacity.
    m_screen.handBox->setVisible(m_state.seated);
}

// ---- arranging ----

void MauBinhScene::updateGame(float dt) {
    // Taken before the subtraction, so the frame in which the time runs out still shows the clock
    // with 0, and the next frame hides it.
    const bool left = m_state.arrangeTime > 0;
    if (left) {
        m_state.arrangeTime = std::max(0.0f, m_state.arrangeTime - dt);
        const int whole = static_cast<int>(std::floor(m_state.arrangeTime));
        // The label is rewritten only when the whole second changes: going from 12.9 to 12.4
        // leaves 12 standing.
        if (whole != m_state.clockShown) {
            m_state.clockShown = whole;
            m_screen.clockLabel->setString(std::to_string(whole));
        }
    }
    m_screen.clock->setVisible(left);
    m_screen.clockLabel->setVisible(left);
}

void MauBinhScene::chooseCardSwap(MauBinhCard* card) {
    MauBinhAvatar* own = avatarAt(0);
    if (m_state.roomState != kArranging || !m_screen.main->isVisible() || !card || !own)
        return;
    // The first tap stores the card's index and waits; -1 stands for no card picked.
    if (m_state.selected == -1) {
        card->setColor(tint(kPickedTint));
        m_state.selected = card->getIndex();
        return;
    }
    // Turns the 1-based indexes into places: picking index 3 and then index 8 swaps places 2 and
    // 7.
    const int a = m_state.selected - 1;
    const int b = card->getIndex() - 1;
    // Reset before the redraws below, since checkGroupCard leaves the card with the selected index
    // out of its whitening.
    m_state.selected = -1;
    const int cards = own->getInfo() ? static_cast<int>(own->getInfo()->cards.size()) : 0;
    // The places must exist in both the sprites and the record. A refused pair sends nothing, and
    // redrawing the hand takes the picked tint away.
    const int bound = std::min({own->countCard(), cards, kHand});
    if (a < 0 || b < 0 || a >= bound || b >= bound) {
        engine::Log::print("MauBinhScene: no swap of positions %d and %d in a hand of %d\n", a, b, bound);
        reSortMyCard();
        checkGroupCard();
        return;
    }
    // The swap is applied right after sending, without waiting for an answer. Both places are
    // below kHand, so they fit the byte.
    sendRequest<MpSwapCardRequestMessage>([&](auto& request) {
        request.setPositionCard1(static_cast<uint8_t>(a));
        request.setPositionCard2(static_cast<uint8_t>(b));
    });
    playEffect(kSwapSound);
    own->swapCard(a, b);
    // The order matters: reSortMyCard whitens the whole hand, and checkGroupCard then tints the
    // combinations. The other way round the tints would be lost.
    reSortMyCard();
    checkGroupCard();
}

void MauBinhScene::reSortMyCard() {
    const float width = getVisibleSize().width;
    const bool enlarged = m_state.enlarged;
    MauBinhAvatar* own = avatarAt(0);
    if (own && m_state.seated && own->countCard() == kHand) {
        for (int p = 0; p < kHand; ++p) {
            MauBinhCard* card = own->getCardatPositon(p);
            // Named by its place, for the script driver's taps.
            card->setName("maubinh_card_" + std::to_string(p));
            card->setColor(kWhite);
            card->setZOrder(handDepth(p));
            // Stops just an earlier relayout, so two moves do not pull at the card while its fade
            // runs on.
            card->stopActionByTag(kMoveTag);
            engine::Action* move = engine::MoveTo::create(kRelayout, handPoint(p, enlarged, width));
            move->setTag(kMoveTag);
            card->runAction(move);
        }
    }
    // The markers and labels stand right of each row's last five-card column.
    const float markerScale = enlarged ? 1.3f : 0.8f;
    const float labelScale = enlarged ? 1.3f : 0.9f;
    const float badgeScale = enlarged ? 1.4f : 1.0f;
    const float cardHalf = 130 * kOwnScale;
    auto place = [&](engine::Node* node, const engine::Vec2& at, float scale) {
        node->stopActionByTag(kMoveTag);
        engine::Action* action = engine::Spawn::create(
            {engine::MoveTo::create(kRelayout, at), engine::ScaleTo::create(kRelayout, scale)});
        action->setTag(kMoveTag);
        node->runAction(action);
    };
    for (int g = 0; g < 3; ++g) {
        // The third row would end at place 14, so it is held at 12. Only the height is taken from
        // here; the x comes from place 4, which lines up the markers of all three rows.
        const engine::Vec2 last = handPoint(g * 5 + 4 > 12 ? 12 : g * 5 + 4, enlarged, width);
        const float rowRight = handPoint(4, enlarged, width).x + cardHalf;
        const float markerHalf = m_screen.markers[g]->getContentSize().width * markerScale / 2;
        const float labelHalf = m_screen.groupLabels[g]->getContentSize().width * labelScale / 2;
        // Each part is set off by 4 plus its scaled half width. With the row ending at 400, a
        // marker 40 wide at scale 0.8 stands at 400 + 4 + 16 = 420, and a label 100 wide at 0.9 at
        // 420 + 16 + 4 + 45 = 485.
        const engine::Vec2 marker(rowRight + 4 + markerHalf, last.y);
        place(m_screen.markers[g], marker, markerScale);
        place(m_screen.groupLabels[g], engine::Vec2(marker.x + markerHalf + 4 + labelHalf, last.y),
              labelScale);
        const uint8_t opacity = m_state.seated ? 255 : 0;
        // Setting the opacity during a fade from _showHandParts would make it jump, so a running
        // fade is left to finish. One test does for both parts because they are faded together.
        if (!m_screen.markers[g]->getActionByTag(kMoveTag + 1)) {
            m_screen.markers[g]->setOpacity(opacity);
            m_screen.groupLabels[g]->setOpacity(opacity);
        }
    }
    // The badge and its label stand where the markers and labels stand (they hide while it shows).
    const float badgeHalf = m_screen.badge->getContentSize().width * badgeScale / 2;
    const engine::Vec2 badgeAt(handPoint(4, enlarged, width).x + cardHalf + 4 + badgeHalf,
                               handPoint(12, enlarged, width).y);
    place(m_screen.badge, badgeAt, badgeScale);
    place(m_screen.specialLabel, engine::Vec2(badgeAt.x, handPoint(5, enlarged, width).y), badgeScale);
}

void MauBinhScene::reSizeBoxCard(bool enlarged) {
    // Stored first because reSortMyCard reads it to choose positions and scales.
    m_state.enlarged = enlarged;
    m_screen.handBox->stopActionByTag(kMoveTag);
    engine::Action* scale =
        enlarged ? engine::ScaleTo::create(kRelayout, 1.5f, 2.1f) : engine::ScaleTo::create(kRelayout, 1.0f);
    scale->setTag(kMoveTag);
    m_screen.handBox->runAction(scale);
    m_screen.handBox->setVisible(m_state.seated);
    // Shrinking ends arranging, so a card picked for a half-made swap is dropped.
    if (!enlarged)
        m_state.selected = -1;
    if (m_state.seated)
        reSortMyCard();
}

void MauBinhScene::checkGroupCard() {
    MauBinhAvatar* own = avatarAt(0);
    const StructTaLaPlayer* record = own ? own->getInfo() : nullptr;
    // Without a whole hand in both lists nothing is redrawn, and m_state keeps the last verdict.
    if (!m_state.seated || !record || own->countCard() != kHand ||
        record->cards.size() != static_cast<size_t>(kHand))
        return;
    m_arrangement = MauBinhAlgorithm::checkArrangement(record->cards);
    if (!m_arrangement.checked)
        return;
    m_state.valid = m_arrangement.valid;
    m_screen.badge->setVisible(false);
    for (int g = 0; g < 3; ++g) {
        // The groups begin at 0, 5 and 10; the last has three cards, so its range ends at place
        // 12.
        const int from = g * 5;
        const int count = g == 2 ? 3 : 5;
        const std::vector<StructCard> group(record->cards.begin() + from,
                                            record->cards.begin() + from + count);
        for (int p = 0; p < count; ++p) {
            MauBinhCard* card = own->getCardatPositon(from + p);
            if (card->getIndex() != m_state.selected)
                card->setColor(kWhite);
        }
        // The positions returned count within the group, so from is added to reach the sprite:
        // position 2 of the middle group is place 7.
        for (int p : MauBinhAlgorithm::checkSmallCard(group)) {
            if (p >= 0 && p < count)
                own->getCardatPositon(from + p)->setColor(tint(kCombinationTint));
        }
        m_screen.markers[g]->setFrame(m_arrangement.inOrder[g] ? "img_mb_check2.png" : "img_mb_check1.png");
        m_screen.groupLabels[g]->setFrame(numbered("img_txt_maubinh", m_arrangement.levels[g]));
    }
    const int d = m_arrangement.handLevel;
    m_state.handLevel = d;
    // A valid hand of level 8 to 11 gets its banner even after finishing, one above 11 only
    // before. Level 9 shows it in both cases, level 13 not once done is set.
    if (m_state.valid && ((d >= 8 && d <= 11) || (d > 11 && !m_state.done)))
        showTextGroup(d);
    // Display levels end at 11, so a larger hand level can come only from a special hand, and
    // declaring is offered for that alone.
    const bool offer = m_state.valid && !m_state.done && m_state.seated && d > 11;
    m_screen.declare->stopActionByTag(kDeclareBlinkTag);
    // Stopping the blink can leave the button between its two colours, so the starting one is put
    // back.
    m_screen.declare->setColor(kDeclareTint);
    if (offer) {
        m_screen.badge->setScale(1);
        m_screen.badge->setVisible(true);
        // The two pictures count differently: special hand 12 takes text 1 and 16 takes text 5,
        // while the label uses the level itself.
        m_screen.badgeText->setFrame(numbered("img_text_special_maubinh", d - 11));
        m_screen.specialLabel->setFrame(numbered("img_txt_maubinh", d));
        m_screen.specialLabel->setVisible(true);
        m_screen.declare->setVisible(m_state.roomState != kResult);
        _setMain(MauBinhMain::Finish, "txt_maubinh_sortcomplete1");
        _parkButtons(true, true);
        engine::Action* blink = engine::RepeatForever::create(engine::Sequence::create(
            {engine::TintTo::create(1, kWhite), engine::TintTo::create(1, kDeclareTint)}));
        blink->setTag(kDeclareBlinkTag);
        m_screen.declare->runAction(blink);
        for (int g = 0; g < 3; ++g) {
            m_screen.markers[g]->setVisible(false);
            m_screen.groupLabels[g]->setVisible(false);
        }
        return;
    }
    m_screen.specialLabel->setVisible(false);
    for (int g = 0; g < 3; ++g) {
        m_screen.markers[g]->setVisible(m_state.seated);
        m_screen.groupLabels[g]->setVisible(m_state.seated);
    }
    // A button that already reads as reopen keeps that meaning; a recheck must not turn it back
    // into finish.
    if (m_mainMode == MauBinhMain::Finish)
        _setMain(MauBinhMain::Finish, "txt_maubinh_sortcomplete");
    _parkButtons(false, false);
}

// The level banner. Up to level 3 it slides up fading in; levels 4 to 7 take one of three
// entrances by the engine's random source (the slide, a bouncing jump, an elastic grow); from
// level 8 it grows and pulses ten times.
int MauBinhScene::showTextGroup(int level) {
    const engine::Size& size = getVisibleSize();
    const std::string picture = numbered("img_level_group_maubinh", level);
    // Created at the first banner and reused afterwards, with its anchor on the lower edge so that
    // it grows upwards.
    if (!m_screen.banner) {
        m_screen.banner = WSprite::create(picture);
        m_screen.banner->setAnchorPoint(engine::Vec2(0.5f, 0));
        addChild(m_screen.banner, kBannerZ);
    }
    WSprite* banner = m_screen.banner;
    // A new level can interrupt a running entrance halfway, so opacity, scale and position are all
    // put back before the next one starts.
    banner->stopAllActions();
    banner->setFrame(picture);
    const engine::Vec2 at(size.width / 2 - (m_state.seated ? 40 : 0), 15);
    banner->setVisible(true);
    banner->setOpacity(255);
    banner->setScale(1);
    banner->setPosition(at);
    if (level >= 8) {
        banner->setScale(0.2f);
        // One grow, ten pairs of shrinking and growing, then the hide: 0.2 + 10 x 0.4 = 4.2
        // seconds on screen.
        std::vector<engine::Action*> steps = {engine::ScaleTo::create(0.2, 1.2f)};
        for (int i = 0; i < 10; ++i) {
            steps.push_back(engine::ScaleTo::create(0.2, 0.9f));
            steps.push_back(engine::ScaleTo::create(0.2, 1.1f));
        }
        steps.push_back(engine::Hide::create());
        banner->runAction(engine::makeAction<engine::Sequence>(steps));
        return kBannerPulses;
    }
    // The random range runs from kBannerSlide to kBannerGrow, so the entrance numbers have to stay
    // consecutive. Each of the three entrances lasts 5 seconds in all: 0.5 + 4.5, 1.5 + 3.5 or 1 +
    // 4.
    const int entrance = level <= 3 ? kBannerSlide : engine::Random::nextInt(kBannerSlide, kBannerGrow);
    if (entrance == kBannerJump) {
        const float height = banner->getContentSize().height;
        banner->setPosition(at.x, -height / 2);
        banner->runAction(engine::Sequence::create({engine::JumpTo::create(1.5, at, height, 1),
                                                    engine::DelayTime::create(3.5), engine::Hide::create()}));
    } else if (entrance == kBannerGrow) {
        banner->setScale(0.2f);
        banner->runAction(engine::Sequence::create(
            {engine::Ease::create(engine::ScaleTo::create(1, 1.2f), engine::Easing::ElasticOut),
             engine::DelayTime::create(4), engine::Hide::create()}));
    } else {
        banner->setPosition(at.x, 0);
        banner->setOpacity(0);
        banner->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::MoveTo::create(0.5, at), engine::FadeIn::create(0.5)}),
             engine::DelayTime::create(4.5), engine::Hide::create()}));
    }
    return entrance;
}

void MauBinhScene::sendSwapDone() {
    // Relies on the verdict of the last checkGroupCard. A hand out of order is finished only after
    // the player confirms; declining changes nothing.
    if (m_state.valid) {
        finishArranging();
        return;
    }
    TopLayer::getInstance()->notificationInClient(
        kAskUnordered, [this] { finishArranging(); }, [] {});
}

void MauBinhScene::finishArranging() {
    _setMain(MauBinhMain::Reopen, "txt_box_resort_mb");
    _parkButtons(false, false);
    playEffect(kClick);
    // From here checkGroupCard makes no offer to declare and shows no banner for a special hand
    // until reopenArranging clears the flag.
    m_state.done = true;
    m_screen.declare->stopActionByTag(kDeclareBlinkTag);
    m_screen.declare->setVisible(false);
    m_screen.badge->setVisible(false);
    m_screen.specialLabel->setVisible(false);
    // An offer to declare hides the markers and labels, so they are made visible again as the
    // badge goes.
    for (int g = 0; g < 3; ++g) {
        for (engine::Node* part : {static_cast<engine::Node*>(m_screen.markers[g]),
                                   static_cast<engine::Node*>(m_screen.groupLabels[g])}) {
            part->setVisible(true);
            part->setOpacity(0);
            part->runAction(engine::FadeIn::create(0.2));
        }
    }
    // The same request serves both directions: 0 reports the hand finished, 1 asks to reopen it,
    // matching the flag excuteSwapDone reads.
    sendRequest<MpSwapDoneRequestMessage>([](auto& request) { request.addUInt8(kDoneTag, 0); });
    reSizeBoxCard(false);
}

void MauBinhScene::reopenArranging() {
    m_state.done = false;
    sendRequest<MpSwapDoneRequestMessage>([](auto& request) { request.addUInt8(kDoneTag, 1); });
    // chooseCardSwap takes taps only while this button is visible. excuteSwapDone shows it again
    // when the notice reopens the own seat, and it also enlarges the hand.
    m_screen.main->setVisible(false);
    _setMain(MauBinhMain::Finish, "txt_maubinh_sortcomplete");
}

void MauBinhScene::sendBingoRequest() {
    // Asks no question about the order, because checkGroupCard brings up the declare button only
    // for a valid hand above level 11. The message type, not the flag, marks it as a declaration.
    _setMain(MauBinhMain::Reopen, "txt_box_resort_mb");
    _parkButtons(false, false);
    playEffect(kClick);
    m_state.done = false;
    m_screen.declare->stopActionByTag(kDeclareBlinkTag);
    m_screen.declare->setVisible(false);
    sendRequest<MpSwapDoneWithBingoRequestMessage>([](auto& request) { request.addUInt8(kDoneTag, 0); });
    reSizeBoxCard(false);
}

void MauBinhScene::excuteSwapDone(const Message& message) {
    std::string userName;
    mp::views::readAs<MpSwapDoneNotifyMessage>(message).getUsername(userName);
    const uint8_t flag = u8Of(message, kDoneTag);
    const int s = seatOf(userName);
    if (s < 0)
        return;
    // Flag 0 needs the mark alone: for the own seat finishArranging has already changed the hand
    // and buttons when it sent the request.
    if (flag == 0) {
        avatarAt(s)->sortComplete(true);
        return;
    }
    avatarAt(s)->sortComplete(false);
    // Another player's reopening ends with the mark taken off; the steps below restore the own
    // hand for arranging.
    if (userName != _own() || !m_state.seated)
        return;
    // Enlarging lays the cards out and whitens them, so the check that tints the combinations has
    // to come after it.
    reSizeBoxCard(true);
    checkGroupCard();
    m_screen.main->setVisible(true);
    m_mainMode = MauBinhMain::Finish;
    for (int g = 0; g < 3; ++g) {
        WSprite* label = m_screen.groupLabels[g];
        label->setOpacity(0);
        // The wait of 0.25 seconds equals kRelayout, so the labels fade in once they have reached
        // their new places.
        label->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.25), engine::FadeIn::create(0.1)}));
    }
}
