// The Mau Binh settlement played back in timed stages: the hands turned to display order, the
// special hands, the back, middle and front groups, the sweeps and the mis-sets, each with its
// result boxes, floating labels and level banner, then the totals and the next game's countdown.
// Every stage carries the number of its result and does nothing once a start replaced it.
#include <algorithm>
#include <cstdlib>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WSupport.h"
#include "mplib/MpViews.h"
#include "overlay/BoxParts.h"
#include "overlay/TopLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/betting/ComparingSeat.h"
#include "tables/betting/MauBinhScene.h"
#include "tables/betting/MoneyLabelFit.h"
#include "tables/common/MessageFields.h"

namespace {

// Field number read straight from the raw message through u32Of. Its value becomes autoReadyFrom,
// the start of the tournament countdown.
constexpr int kMatchStartTag = 107;
// The three layers are ordered 175, 180, 185 among the scene's children, so a seat's money label
// draws over a result box and the seated player's floating label draws over both.
constexpr int kMoneyLabelZ = 180;
constexpr int kBoxZ = 175;
constexpr int kFloatZ = 185;
constexpr uint8_t kBoxOpacity = 188;
constexpr double kFirstStage = 1.5;
// Equal to the time a result box stays up in showBoxresult, 1 second rising plus 2 seconds still,
// so one stage's boxes end about when the next stage starts. Changing one without the other makes
// stages overlap or leaves a pause.
constexpr double kStageGap = 3.0;
constexpr double kWaitAfterTotals = 0.5;
constexpr float kShownScale = 0.2f;
const engine::Color3 kGrey(204, 204, 204);
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kGainColour(255, 255, 0);
const engine::Color3 kLossColour(42, 179, 218);

using message_fields::u32Of;

// The stage's 32-bit change is widened before the addition, so the running total is summed in 64
// bits.
int64_t sumOf(int64_t a, int32_t b) {
    return a + static_cast<int64_t>(b);
}

}  // namespace

std::string MauBinhScene::moneyText(int64_t change) {
    // Negating the lowest int64_t would overflow, so one is added before the negation and given
    // back in unsigned arithmetic. For -500: -(-499) is 499, plus 1 is 500. Zero takes the second
    // branch and prints with a plus sign.
    const uint64_t magnitude =
        change < 0 ? static_cast<uint64_t>(-(change + 1)) + 1 : static_cast<uint64_t>(change);
    return std::string(change < 0 ? "-" : "+") + ComparingSeat::dotted(magnitude);
}

// The group level of positions 5g.. of a 13-card hand, raised for display to 10 for a full house
// in the middle and 11 for three of a kind in front.
int MauBinhScene::_groupLevel(const std::vector<StructCard>& cards, int group, bool display) {
    // Any other hand size gives level 0, which also keeps the iterators below inside the vector.
    if (cards.size() != static_cast<size_t>(kHand))
        return 0;
    const auto from = cards.begin() + group * 5;
    // Groups 0 and 1 take five cards, positions 0-4 and 5-9. Group 2 has only positions 10-12, so
    // it must stop at the end of the hand instead of five further on.
    const std::vector<StructCard> cardsOfGroup(from, group == 2 ? cards.end() : from + 5);
    const int level = MauBinhAlgorithm::getLevelByPoint(MauBinhAlgorithm::getPointCard(cardsOfGroup));
    if (display && group == 1 && level == 7)
        return 10;
    if (display && group == 2 && level == 4)
        return 11;
    return level;
}

// Gives every seat a hidden gain label and a hidden loss label, each with its own font. They are
// kept and reused, with showTextNumResult choosing between them by the sign of the change.
void MauBinhScene::_makeMoneyLabels() {
    for (int s = 0; s < kSeats; ++s) {
        for (auto [labels, font] :
             {std::pair{&m_gain, "font_score_1.fnt"}, std::pair{&m_loss, "font_score_2.fnt"}}) {
            engine::Label* label = engine::Label::createWithBMFont(font, "");
            label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            label->setVisible(false);
            addChild(label, kMoneyLabelZ);
            (*labels)[static_cast<size_t>(s)] = label;
        }
    }
}

// Each stage is a separate action whose delay counts from this call, so stages run side by side
// and do not wait for one another. The deal number is captured now and compared when the delay
// ends, which drops a stage left from an earlier result.
void MauBinhScene::_atResultTime(double seconds, std::function<void()> stage) {
    const unsigned deal = m_state.dealNumber;
    engine::Action* timed = engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create([this, deal, stage = std::move(stage)] {
             if (deal == m_state.dealNumber)
                 stage();
         })});
    timed->setTag(kResultTag);
    runAction(timed);
}

void MauBinhScene::excuteResultGame(const Message& message) {
    // Must come before resultBegin schedules anything: stages capture the number current at that
    // moment, and raising it afterwards would make all of them do nothing.
    ++m_state.dealNumber;
    // The arranging is over: the clock does not come back at its next tick.
    m_state.arrangeTime = 0;
    setStateGame(kResult);
    reSizeBoxCard(false);
    const auto notify = mp::views::readAs<MpResultGameNotifyMessage>(message);
    std::vector<StructTaLaPlayer> players;
    notify.getLstPlayer(players);
    ResultLists lists;
    notify.getLstPlayerResult(lists.specials);
    notify.getLstPlayerResult_1(lists.groups[0]);
    notify.getLstPlayerResult_2(lists.groups[1]);
    notify.getLstPlayerResult_3(lists.groups[2]);
    notify.getLstPlayerResult_4(lists.sweeps);
    notify.getLstPlayerResult_5(lists.misSets);
    std::vector<StructPlayerResult> finals;
    notify.getLstBalanceFinal(finals);
    if (m_state.tournament)
        m_state.autoReadyFrom = static_cast<int>(u32Of(message, kMatchStartTag));
    if (m_state.done) {
        m_screen.badge->setVisible(false);
        m_screen.specialLabel->setVisible(false);
        for (int g = 0; g < 3; ++g) {
            m_screen.markers[g]->setVisible(m_state.seated);
            m_screen.groupLabels[g]->setVisible(m_state.seated);
        }
    }
    // Kept in a member because resultAll reads the list seconds later, when this function's locals
    // are gone.
    m_finalBalances = finals;
    const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) != 0;
    for (const StructPlayerResult& entry : m_finalBalances) {
        // Only the player's own entry reaches UserInfo, and tournament balances never do, as they
        // are not written to the gold or free balance.
        if (entry.userName != _own() || m_state.tournament)
            continue;
        if (gold)
            UserInfo::getInstance()->setBalanceGold(entry.balance);
        else
            UserInfo::getInstance()->setBalanceFree(entry.balance);
    }
    // Cards and statuses have to be on the seats before the stages run, since resultGroup works
    // out levels from the player's cards and resultGame reads the avatar's status.
    result(players);
    resultBegin(lists);
    if (m_state.tournament) {
        _stopAutoReady();
        m_chrome.countdown->setFrame(TableChrome::kMatchCountdownPicture);
        _startMatchCountdown(m_state.autoReadyFrom);
    }
}

void MauBinhScene::result(const std::vector<StructTaLaPlayer>& players) {
    MauBinhAvatar* own = avatarAt(0);
    // The seated player's hand is reordered from the cards already held here, not from the
    // message, whose record for seat 0 is skipped further down.
    if (m_state.seated && own->getInfo() && own->getInfo()->cards.size() == static_cast<size_t>(kHand)) {
        own->getInfo()->cards = MauBinhAlgorithm::reSortListCard(own->getInfo()->cards);
        own->reSortCard();
        reSortMyCard();
    }
    for (const StructTaLaPlayer& entry : players) {
        const int s = seatOf(entry.userName);
        if (s < 0)
            continue;
        StructTaLaPlayer* player = playerAt(s);
        MauBinhAvatar* avatar = avatarAt(s);
        // 255 is stored as -1, which resultGroup later shows as level 0. A value above 0 is what
        // resultGame treats as a special hand and uses as its picture number.
        avatar->setStatusCard(entry.state == 255 ? -1 : entry.state);
        // A record of another length leaves the seat's cards as they are.
        if (entry.cards.size() != static_cast<size_t>(kHand) || avatar->countCard() != kHand)
            continue;
        // The status above is still taken for the player's own seat; only the cards are left
        // alone, as they were put in order at the top.
        if (s == 0 && m_state.seated)
            continue;
        player->cards = MauBinhAlgorithm::reSortListCard(entry.cards);
        for (int p = 0; p < kHand; ++p) {
            MauBinhCard* card = avatar->getCardatPositon(p);
            card->setCardNumber(player->cards[static_cast<size_t>(p)].number);
            card->setCardType(player->cards[static_cast<size_t>(p)].suit);
        }
    }
    if (m_state.seated)
        checkGroupCard();
}

// Schedules the stages and returns the delay in seconds at which the totals appear. With specials,
// three filled groups and sweeps but no mis-sets, the stages fall at 1.5, 4.5, 7.5, 10.5 and 13.5,
// the totals at 16.5 and the waiting state at 17. With every list empty, the totals come at 1.5.
double MauBinhScene::resultBegin(const ResultLists& lists) {
    stopActionByTag(kResultTag);
    double t = kFirstStage;
    if (!lists.specials.empty()) {
        // The list is copied into the closure because the caller's lists are destroyed long before
        // the stage runs.
        _atResultTime(t, [this, list = lists.specials] { resultGame(list, true); });
        t += kStageGap;
    }
    for (int g = 0; g < 3; ++g) {
        _atResultTime(t, [this, g, list = lists.groups[g]] { resultGroup(g, list); });
        // An empty group is still scheduled but has nothing to show, so it takes no time and the
        // next stage shares its moment.
        if (!lists.groups[g].empty())
            t += kStageGap;
    }
    for (const std::vector<StructPlayerResult>* list : {&lists.sweeps, &lists.misSets}) {
        if (list->empty())
            continue;
        _atResultTime(t, [this, copy = *list] { resultGame(copy, false); });
        t += kStageGap;
    }
    _atResultTime(t, [this] { resultAll(); });
    _atResultTime(t + kWaitAfterTotals, [this] { setStateGame(kWaiting); });
    return t;
}

// Shows one group for the listed players: their other cards turn grey, the group's cards turn
// white and are raised, and the group's change is added to the seat's running total.
void MauBinhScene::resultGroup(int group, const std::vector<StructPlayerResult>& list) {
    const int from = group * 5;
    const int to = group == 2 ? kHand : from + 5;
    for (const StructPlayerResult& entry : list) {
        const int s = seatOf(entry.userName);
        if (s < 0)
            continue;
        MauBinhAvatar* avatar = avatarAt(s);
        StructTaLaPlayer* player = playerAt(s);
        for (int p = 0; p < avatar->countCard(); ++p) {
            MauBinhCard* card = avatar->getCardatPositon(p);
            if (p < from || p >= to) {
                card->setColor(kGrey);
                continue;
            }
            card->setColor(kWhite);
            card->upCard();
            if (s != 0)
                card->runAction(engine::ScaleTo::create(0.25, kShownScale));
        }
        // The running total and balance are updated before the state check below, so a player in
        // state 0 has them counted even though no text or box is shown. resultAll picks the win or
        // lose sound from this total.
        avatar->setChangeMoney(sumOf(avatar->getChangeMoney(), entry.change));
        player->balance = entry.balance;
        if (s == 0 && entry.change > 0)
            playEffect("snd_alert_bets.mp3");
        if (player->state == 0)
            continue;
        if (s == 0 && m_state.seated) {
            // The player's own text uses the display levels 10 and 11; the other seats' boxes use
            // the plain level as picture number.
            showTextGroup(_groupLevel(player->cards, group, true));
            showOwnChange(entry.change);
        } else {
            const int level = avatar->getStatusCard() == -1 ? 0 : _groupLevel(player->cards, group, false);
            showBoxresult(entry.change, avatar->getPosition(), std::to_string(level));
        }
    }
}

void MauBinhScene::resultGame(const std::vector<StructPlayerResult>& list, bool special) {
    const StructTaLaPlayer* first = playerAt(0);
    // True when seat 0 is in state 0 or itself holds a special hand. The other listed seats then
    // show their cards in the special stage even without a special of their own.
    const bool firstOpen = first && (first->state == 0 || avatarAt(0)->getStatusCard() > 0);
    for (const StructPlayerResult& entry : list) {
        const int s = seatOf(entry.userName);
        if (s < 0)
            continue;
        MauBinhAvatar* avatar = avatarAt(s);
        if (s == 0 && m_state.seated) {
            showOwnChange(entry.change);
            if (special && avatar->getStatusCard() > 0)
                showTextGroup(avatar->getStatusCard());
        } else if (special) {
            const int status = avatar->getStatusCard();
            // With neither condition met, the seat's cards stay as they are and only its total and
            // balance change, so nothing is revealed early.
            if (status > 0 || firstOpen) {
                for (MauBinhCard* card : avatar->getCards()) {
                    card->runAction(engine::ScaleTo::create(0.25, kShownScale));
                    card->upCard();
                    card->setColor(kWhite);
                }
                // A special hand gets a box with its own picture. A seat opened only because of
                // firstOpen has no such picture and gets the plain money label.
                if (status > 0)
                    showBoxresult(entry.change, avatar->getPosition(), std::to_string(status));
                else
                    showTextNumResult(s, entry.change);
            }
        } else {
            showBoxresult(entry.change, avatar->getPosition(), entry.change < 0 ? "_0" : "_1");
        }
        avatar->setChangeMoney(sumOf(avatar->getChangeMoney(), entry.change));
        playerAt(s)->balance = entry.balance;
    }
}

void MauBinhScene::resultAll() {
    for (int s = 0; s < kSeats; ++s) {
        const StructTaLaPlayer* player = playerAt(s);
        if (!player || player->state == 0)
            continue;
        for (const StructPlayerResult& entry : m_finalBalances) {
            if (entry.userName == player->userName)
                showTextNumResult(s, entry.change);
        }
        // The sound follows the total gathered by the earlier stages, not the final list. A total
        // of exactly 0 plays the losing sound.
        if (s == 0)
            playEffect(avatarAt(0)->getChangeMoney() < 1 ? "snd_lose.mp3" : "snd_win.mp3");
    }
    // The final balances replace those left by the stages. This has to precede both the UserInfo
    // update and the refresh below, which rely on the settled values.
    for (const StructPlayerResult& entry : m_finalBalances) {
        if (StructTaLaPlayer* player = _player(entry.userName))
            player->balance = entry.balance;
    }
    if (m_state.seated && !m_state.tournament && playerAt(0)) {
        if (configuration::Config::getTypeMoneyForGameLevel(-1) != 0)
            UserInfo::getInstance()->setBalanceGold(playerAt(0)->balance);
        else
            UserInfo::getInstance()->setBalanceFree(playerAt(0)->balance);
        TopLayer::getInstance()->reloadBalanceMiniGames();
    }
    for (int s = 0; s < kSeats; ++s) {
        if (playerAt(s))
            avatarAt(s)->refresh();
    }
    if (m_state.tournament) {
        m_chrome.countdown->setVisible(true);
    } else if (m_state.seated) {
        _restartAutoReady(15);
    }
}

void MauBinhScene::showOwnChange(int64_t change) {
    // The box stands by its middle.
    const float boxTop = m_screen.handBox->getPositionY() +
                         m_screen.handBox->getContentSize().height * m_screen.handBox->getScaleY() / 2;
    engine::Label* label = engine::Label::createWithBMFont(
        change > 0 ? "font_score_1.fnt" : "font_score_2.fnt", moneyText(change));
    label->setAnchorPoint(engine::Vec2(0.5f, 0));
    // Placed 25 above the scaled top edge. With the box's middle at 100, height 200 and scale 0.5,
    // the top is 150, so the label starts at 175 and rises to 190.
    label->setPosition(m_screen.handBox->getPositionX() - (m_state.seated ? 60 : 30), boxTop + 25);
    label->setOpacity(0);
    addChild(label, kFloatZ);
    // Lasts 2.5 seconds, shorter than the stage gap, and then removes itself, so each call can
    // make a new label without them piling up.
    label->runAction(
        engine::Sequence::create({engine::Spawn::create({engine::FadeIn::create(0.5),
                                                         engine::MoveBy::create(0.5, engine::Vec2(0, 15))}),
                                  engine::DelayTime::create(2), engine::RemoveSelf::create()}));
}

void MauBinhScene::showTextNumResult(int seat, int64_t change) {
    if (seat < 0 || seat >= kSeats)
        return;
    engine::Label* label =
        change >= 0 ? m_gain[static_cast<size_t>(seat)] : m_loss[static_cast<size_t>(seat)];
    engine::Label* other =
        change >= 0 ? m_loss[static_cast<size_t>(seat)] : m_gain[static_cast<size_t>(seat)];
    // Hides the seat's opposite label, so a gain and a loss never stand there together.
    other->stopAllActions();
    other->setVisible(false);
    // The label is reused, and a Hide still pending from an earlier showing would otherwise cut
    // the new one short.
    label->stopAllActions();
    label->setString(moneyText(change));
    engine::Vec2 at = avatarAt(seat)->getPosition() - engine::Vec2(0, 10);
    if (seat == 0) {
        at = engine::Vec2(m_screen.handBox->getPositionX() - (m_state.seated ? 60 : 30),
                          m_screen.handBox->getPositionY() + m_screen.handBox->getContentSize().height / 2);
    }
    label->setPosition(at);
    // An earlier showing leaves its fitted scale behind, so the label returns to full size before
    // being measured against the screen width.
    label->setScale(1);
    money_label::fitToScreen(*label, getVisibleSize().width);
    // The fitted scale is saved because the label then starts at 0.1 and pops up to it. For a
    // fitted 0.8 it grows to 0.96, then settles at 0.8, all within 0.2 seconds.
    const float fitted = label->getScale();
    label->setScale(0.1f);
    label->setVisible(true);
    label->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::MoveBy::create(2, engine::Vec2(0, 45)),
                                   engine::DelayTime::create(3), engine::Hide::create()}),
         engine::Sequence::create(
             {engine::ScaleTo::create(0.1, 1.2f * fitted), engine::ScaleTo::create(0.1, fitted)})}));
}

// Shows a change in a box taken from a pool. A hidden box counts as free; a new one is built only
// when none is free and fewer than kResultBoxes exist. Past that limit the call shows nothing.
void MauBinhScene::showBoxresult(int64_t change, const engine::Vec2& position, const std::string& suffix) {
    WSprite* box = nullptr;
    for (WSprite* made : m_boxes) {
        if (!made->isVisible()) {
            box = made;
            break;
        }
    }
    if (!box && m_boxes.size() < kResultBoxes) {
        box = box_parts::centred(WSprite::create("box_result_maubinh.png"));
        const engine::Size size = box->getContentSize();
        WSprite* picture = box_parts::centred(WSprite::create("img_txt_maubinh1.png"));
        picture->setPosition(size.width / 2, 17);
        // Tags 1 and 2 are how the picture and the amount are found again when the box is reused,
        // so they must match the lookups below.
        box->addChild(picture, 0, 1);
        engine::Label* amount = engine::Label::createWithBMFont("font-result.fnt", "");
        amount->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        amount->setScale(0.95f);
        amount->setPosition(size.width / 2, size.height - 14);
        box->addChild(amount, 0, 2);
        box->setVisible(false);
        addChild(box, kBoxZ);
        m_boxes.push_back(box);
    }
    if (!box)
        return;
    // The suffix completes the file name: level 7 gives img_txt_maubinh7.png, and a lost sweep or
    // mis-set gives img_txt_maubinh_0.png.
    static_cast<WSprite*>(box->getChildByTag(1))->setFrame("img_txt_maubinh" + suffix + ".png");
    auto* amount = static_cast<engine::Label*>(box->getChildByTag(2));
    amount->setString(moneyText(change));
    amount->setColor(change >= 0 ? kGainColour : kLossColour);
    box->stopAllActions();
    // Starts 10 below the given position, and the move below brings it up to exactly that point.
    box->setPosition(position - engine::Vec2(0, 10));
    box->setOpacity(kBoxOpacity);
    box->setVisible(true);
    // The closing Hide is also what returns the box to the pool, since the search above looks only
    // at visibility.
    box->runAction(engine::Sequence::create({engine::MoveBy::create(1, engine::Vec2(0, 10)),
                                             engine::DelayTime::create(2), engine::Hide::create()}));
}
