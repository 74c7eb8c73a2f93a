// The Tai Xiu table's play: the join restore, the betting period and its countdown, the areas and
// the coin row, the bets and their chips, the cancel, and the roll from the result to the lit
// areas and the own win or loss.
#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/common/QueuedTableScene.h"
#include "tables/dice/TaiXiuScene.h"

namespace {

// Plays a table through its rounds from four incoming messages and the player's clicks. A start
// message opens the betting period, bet messages add totals and flying chips, and a result closes
// the betting and schedules the bowl, the stars and the final display as delayed actions.
// m_playing admits clicks on the areas only while bets are open, and m_rollNumber lets a delayed
// display tell whether a newer period has begun. Chips move between m_chipsOnTable and m_chipPool
// and are reused. On joining, the same areas, chips and dice are filled from the reply, without
// the flights.
constexpr unsigned int kCancelAnswer = 218;
constexpr unsigned int kStart = 260;
constexpr unsigned int kResult = 265;
constexpr unsigned int kBet = 269;
constexpr unsigned int kCancelRequest = 217;
constexpr uint8_t kBettingState = 2;
constexpr float kChipScale = 0.55f;
constexpr double kChipFlight = 0.8;
// Where the others' chips come from.
const engine::Vec2 kOthersOrigin(310, 455);
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kOrange(255, 140, 0);

void sound(const char* name) {
    WAudioControl::getInstance()->playEffectSound(name, false, nullptr);
}

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

}  // namespace

// The message is freed when this returns, so handlers copy what their delayed actions need. Types
// other than the four are dropped.
void TaiXiuScene::executePacket(std::unique_ptr<Message> message) {
    switch (message->getType()) {
        case kCancelAnswer:
            executeCancelBet(*message);
            break;
        case kStart:
            excuteStartGame(*message);
            break;
        case kResult:
            excuteResultNotify(*message);
            break;
        case kBet:
            executeBetMySelf(*message);
            break;
        default:
            break;
    }
}

// ---- joining ----

void TaiXiuScene::executeJoinTable(const JoinReply& reply) {
    TopLayer::getInstance()->dialogHidden(-1);
    uint8_t state = 0;
    uint32_t time = 0;
    uint32_t bet = 0;
    reply.getState(state);
    reply.getBetBalance(bet);
    reply.getPlayerCounter(m_playerCount);
    reply.getTime(time);
    const uint32_t tableTotal = static_cast<uint32_t>(reply.getTotalBalance());
    std::vector<std::vector<int>> groups;
    reply.getGameHistory(groups);
    m_history.restore(groups);
    m_playerLabel->setString(std::to_string(m_playerCount));
    m_tableTotalLabel->setString(WSupport::convertMoneyAndAddText(tableTotal));
    // The betting state has a countdown and bets to restore; in any other state the last roll is
    // shown instead.
    if (state == kBettingState) {
        m_playing = true;
        // Joining with a time of 4 gives an orange label and one sound at once; with 0 the label
        // stays hidden.
        m_countdownLabel->setColor(time <= 5 ? kOrange : kYellow);
        m_countdownLabel->setVisible(time > 0);
        m_countdown.start(static_cast<int>(std::min<uint32_t>(time, INT32_MAX)));
        if (time > 0 && time <= 5)
            sound("sound_time_countdown.mp3");
        std::vector<StructBetSicbo> bets;
        reply.getListBet(bets);
        // Summed in 64 bits: two bets of 3,000,000,000 make 6,000,000,000, which is then capped at
        // 4,294,967,295, where a 32-bit sum would wrap to 1,705,032,704.
        uint64_t total = 0;
        for (const StructBetSicbo& one : bets)
            total += one.amount;
        m_ownTotal = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
        m_ownTotalLabel->setString(WSupport::convertMoneyAndAddText(m_ownTotal));
        m_cancelButton->setVisible(m_ownTotal > 0);
        showBetsWhenResumeGame(bets);
    } else {
        std::vector<int> last;
        reply.getListResult(last);
        if (const std::optional<taixiu::Roll> roll = taixiu::rollFromWire(last, "the join's last roll")) {
            for (size_t i = 0; i < m_resultDice.size(); ++i) {
                m_resultDice[i]->setFrame("img_sicbo_mat" + std::to_string((*roll)[i]) + ".png");
                m_resultDice[i]->setVisible(true);
            }
            for (const taixiu::Area& lit : taixiu::winningAreas(*roll))
                area(lit.type, lit.position)->effectResult();
        }
    }
    m_historyView->reloadData();
}

void TaiXiuScene::showBetsWhenResumeGame(const std::vector<StructBetSicbo>& bets) {
    for (const StructBetSicbo& bet : bets) {
        const std::optional<taixiu::Area> where = taixiu::areaOfCode(bet.position);
        if (!where) {
            engine::Log::print("TaiXiuScene: a restored bet of code %u names no area: skipped\n",
                               bet.position);
            continue;
        }
        BtnBetTaiXiu* target = area(where->type, where->position);
        // Restored chips are put down at their landing point directly, with the coin picture
        // chosen from the amount since no click chose it.
        WSprite* chip = takeChip(coinPicture(taixiu::coinOfValue(isGoldRoom(), bet.amount)));
        chip->setScale(kChipScale);
        chip->setPosition(landingOf(target));
        target->effectChoosed();
    }
}

// ---- the betting period ----

void TaiXiuScene::excuteStartGame(const Message& message) {
    // A result remembers this number; if roll 7 is still under the bowl when this makes it 8,
    // showResult adds its dice to the history and stops there.
    ++m_rollNumber;
    ToastLayer::getInstance()->push_back(text("txt_taixiu_let_bets"));
    uint32_t time = 0;
    mp::views::readAs<MpStartGameSicboNotifyMessage>(message).getTime(time);
    m_bettingTime = time;
    m_cancelButton->setVisible(false);
    m_playing = true;
    resetAreas();
    m_ownTotal = 0;
    m_countdownLabel->setColor(kYellow);
    m_countdownLabel->setVisible(time > 0);
    m_countdown.start(static_cast<int>(std::min<uint32_t>(time, INT32_MAX)));
    m_ownTotalLabel->setString("0");
    m_wonLabel->setString("0");
    m_tableTotalLabel->setString(WSupport::convertMoneyAndAddText(0));
    // Going backwards keeps the order of use: chips A, B, C enter the pool as C, B, A, and
    // takeChip, which takes from the back, hands out A first. Stopping their actions ends flights
    // still under way.
    for (auto it = m_chipsOnTable.rbegin(); it != m_chipsOnTable.rend(); ++it) {
        (*it)->stopAllActions();
        (*it)->setVisible(false);
        m_chipPool.push_back(*it);
    }
    m_chipsOnTable.clear();
    for (WSprite* die : m_resultDice)
        die->setVisible(false);
}

void TaiXiuScene::timeCountDown() {
    m_countdown.tick();
}

// The counts from 5 down to 0 pulse, turn orange and sound; a count of 6 changes nothing here. The
// pulse shrinks the label from 0.8 to 0.72 and back within 0.25 seconds.
void TaiXiuScene::countdownTick(int left) {
    if (left <= 5) {
        m_countdownLabel->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.15, 0.8f * 0.9f), engine::ScaleTo::create(0.1, 0.8f)}));
        m_countdownLabel->setColor(kOrange);
        sound("sound_time_countdown.mp3");
    }
    if (left == 0) {
        m_countdownLabel->setVisible(false);
        m_countdownLabel->setColor(kYellow);
    }
}

void TaiXiuScene::resetAreas() {
    for (const std::vector<BtnBetTaiXiu*>& list : m_areas) {
        for (BtnBetTaiXiu* one : list)
            one->resetEffect();
    }
}

// ---- choosing ----

void TaiXiuScene::btnBetClicked(BtnBetTaiXiu* chosen) {
    if (!m_playing)
        return;
    m_chosenArea = chosen;
    m_coinRowOpen = true;
    // A coin row closed moments ago still has a delayed hide pending on m_dim; without this stop
    // it would park the dim layer under the newly opened row.
    m_dim->stopAllActions();
    m_dim->setPosition(0, 0);
    m_dim->setVisible(true);
    m_closeButton->setVisible(true);
    m_closeButton->enableTouch(true);
    if (m_historyButton->getTag() == 1)
        closeHistory();
    sound("sound_showbtnbet_taixiu.mp3");
    for (size_t i = 0; i < m_coins.size(); ++i) {
        WButtonSprite* coin = m_coins[i];
        const engine::Vec2 at(50.0f * i + 215,
                              m_historyButton->getPositionY() - coin->getContentSize().height / 2);
        // Stops a closing still in progress, whose Hide would make the coin vanish again.
        coin->stopAllActions();
        coin->setVisible(true);
        coin->enableTouch(true);
        coin->setPosition(at);
        // Each coin starts 0.03 seconds after the one before and hops in place. The scaling to
        // 1.25 and then 1 also brings back a coin that closeCoinRow shrank to 0.
        coin->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.03 * i),
             engine::Spawn::create({engine::JumpTo::create(0.5, at, 10, 1),
                                    engine::Sequence::create({engine::ScaleTo::create(0.25, 1.25f),
                                                              engine::ScaleTo::create(0.25, 1.0f)})})}));
    }
}

void TaiXiuScene::btnCoinClicked(int n) {
    sound("snd_button_clicked.mp3");
    // Kept for executeBetMySelf, which takes the flying chip's picture from it when the answer
    // arrives.
    m_chosenCoin = n;
    const uint32_t value = coinValueOf(n);
    // A value equal to the balance is allowed. On refusal the row stays open for another choice.
    // No balance is deducted here; that waits for executeBetMySelf.
    if (value > ownBalance()) {
        ToastLayer::getInstance()->push_back(text("txt_taixiu_balance_not_enought"));
        return;
    }
    if (m_chosenArea)
        sendBetRequest(m_chosenArea->getType(), m_chosenArea->getIndex(), value);
    closeCoinRow(true);
}

// Closes the coin row without betting; placed bets are untouched, as withdrawing them is the work
// of sendCancelBetRequest.
void TaiXiuScene::btnCancelClicked() {
    m_closeButton->enableTouch(false);
    sound("snd_button_clicked.mp3");
    closeCoinRow(false);
}

void TaiXiuScene::closeCoinRow(bool byCoin) {
    m_coinRowOpen = false;
    for (size_t i = 0; i < m_coins.size(); ++i) {
        WButtonSprite* coin = m_coins[i];
        coin->stopAllActions();
        coin->enableTouch(false);
        if (byCoin) {
            coin->runAction(
                engine::Sequence::create({engine::DelayTime::create(0.03 * i),
                                          engine::ScaleTo::create(0.2, 0), engine::Hide::create()}));
        } else {
            coin->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.02 * i),
                 engine::Spawn::create(
                     {engine::JumpBy::create(0.4, engine::Vec2(), 5, 1), engine::ScaleTo::create(0.2, 0)}),
                 engine::Hide::create()}));
        }
    }
    // The wait covers the last coin: after a coin click, coin i is done at 0.03 * i + 0.2, and
    // otherwise at 0.02 * i + 0.4, both before this time for an i below kCoins.
    const double wait = 0.03 * kCoins + (byCoin ? 0.2 : 0.4);
    m_dim->stopAllActions();
    m_dim->runAction(
        engine::Sequence::create({engine::DelayTime::create(wait), engine::CallFunc::create([this] {
                                      m_dim->setVisible(false);
                                      m_dim->setPosition(kDimParkedX, 0);
                                      m_closeButton->setVisible(false);
                                      m_closeButton->enableTouch(false);
                                  })}));
}

void TaiXiuScene::sendBetRequest(uint8_t type, uint8_t index, uint32_t amount) {
    sendRequest<MpBetMoneyTaiXiuRequestMessage>([&](auto& request) {
        request.setType(type);
        request.setIndex(index);
        request.setBalance(amount);
    });
    // Keeps a second tap from sending another bet while the row closes; btnBetClicked enables the
    // coins again.
    for (WButtonSprite* coin : m_coins)
        coin->enableTouch(false);
}

void TaiXiuScene::sendCancelBetRequest() {
    // Only asks: the areas, the total and the balance change when the answer reaches
    // executeCancelBet.
    auto* request = new mp::protocol::MpMessage(kCancelRequest);
    request->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(request, false);
}

// ---- the bets ----

WSprite* TaiXiuScene::takeChip(const std::string& picture) {
    // A pooled chip is preferred to a new one, and either way it ends in m_chipsOnTable, from
    // where excuteStartGame collects it. A reused chip keeps its old scale and position, so the
    // caller has to set both.
    WSprite* chip = nullptr;
    if (!m_chipPool.empty()) {
        chip = m_chipPool.back();
        m_chipPool.pop_back();
        chip->stopAllActions();
        chip->setFrame(picture);
    } else {
        chip = WSprite::create(picture);
        chip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        addChild(chip, 50);
    }
    chip->setOpacity(255);
    chip->setVisible(true);
    m_chipsOnTable.push_back(chip);
    return chip;
}

engine::Vec2 TaiXiuScene::landingOf(const BtnBetTaiXiu* target) const {
    // The areas' coordinates belong to m_board while chips are children of the scene, so the point
    // goes through world space.
    return convertToNodeSpace(m_board->convertToWorldSpace(target->stackPosition()));
}

void TaiXiuScene::executeBetMySelf(const Message& message) {
    const auto notify = mp::views::readAs<MpBetMoneyTaiXiuNotifyMessage>(message);
    uint8_t type = 0;
    notify.getType(type);
    std::string name;
    // A user name marks the notice as the player's own bet with one amount; without it, the notice
    // is read as a list of area codes for others' bets.
    if (notify.getUserName(name)) {
        uint32_t amount = 0;
        uint8_t index = 0;
        notify.getBalance(amount);
        notify.getIndex(index);
        m_cancelButton->setVisible(true);
        // Added in 64 bits and capped, so 4,294,967,000 plus 500 stays at 4,294,967,295 instead of
        // wrapping to 204.
        m_ownTotal = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{m_ownTotal} + amount, UINT32_MAX));
        m_ownTotalLabel->setString(WSupport::convertMoneyAndAddDot(m_ownTotal));
        const uint32_t balance = ownBalance();
        // A balance of 300 and a bet of 500 give 0, where plain unsigned subtraction would give
        // 4,294,967,096.
        setOwnBalance(balance > amount ? balance - amount : 0);
        TopLayer::getInstance()->reloadBalanceMiniGames();
        // The money is already booked at this point, so an unknown area costs only the chip and
        // the look.
        const std::optional<taixiu::Area> where = taixiu::areaOf(type, index);
        if (!where) {
            engine::Log::print("TaiXiuScene: the own bet of type %u index %u names no area: no chip\n", type,
                               index);
            return;
        }
        BtnBetTaiXiu* target = area(where->type, where->position);
        WSprite* chip = takeChip(coinPicture(m_chosenCoin));
        chip->setPosition(m_chipOrigin->getPosition());
        chip->setScale(kChipScale);
        chip->runAction(engine::Ease::create(engine::MoveTo::create(kChipFlight, landingOf(target)),
                                             engine::Easing::Out, 0.3f));
        target->effectChoosed();
        return;
    }
    std::vector<int> codes;
    notify.getBalance(codes);
    uint32_t players = 0;
    if (notify.getCounterPlayer(players)) {
        m_playerCount = players;
        m_playerLabel->setString(std::to_string(players));
    }
    m_tableTotalLabel->setString(
        WSupport::convertMoneyAndAddText(static_cast<uint32_t>(notify.getTotalBalance())));
    bool landed = false;
    for (int code : codes) {
        const std::optional<taixiu::Area> where = taixiu::areaOfCode(static_cast<uint32_t>(code));
        if (!where) {
            engine::Log::print("TaiXiuScene: a bet code %u names no area: skipped\n",
                               static_cast<uint32_t>(code));
            continue;
        }
        BtnBetTaiXiu* target = area(where->type, where->position);
        // The codes are used only for the area, so the coin picture is drawn at random.
        WSprite* chip = takeChip(coinPicture(engine::Random::nextInt(1, kCoins)));
        chip->setPosition(kOthersOrigin);
        chip->setScale(kChipScale);
        // The landing point is read before otherPlayersBets raises the stack: on an empty area the
        // first chip goes to 15 above the lower edge and the second, if the limit allows, to 18.
        chip->runAction(engine::Ease::create(engine::MoveTo::create(kChipFlight, landingOf(target)),
                                             engine::Easing::Out, 0.3f));
        target->otherPlayersBets();
        landed = true;
    }
    if (landed)
        sound("sound_sicbo_bets.mp3");
}

void TaiXiuScene::executeCancelBet(const Message& message) {
    uint32_t balance = 0;
    message.getUInt32(18, balance);
    setOwnBalance(balance);
    resetAreas();
    m_ownTotalLabel->setString("0");
    m_cancelButton->setVisible(false);
    const std::string currency = isGoldRoom() ? "Gold" : "Xu";
    // m_ownTotal is still needed for this text, so it is cleared only at the end.
    ToastLayer::getInstance()->push_back(TextFormat::fill(
        text("txt_taixiu_cancel_bet_success"), WSupport::convertMoneyAndAddDot(m_ownTotal), currency));
    TopLayer::getInstance()->reloadBalanceMiniGames();
    m_ownTotal = 0;
}

// ---- the roll ----

void TaiXiuScene::excuteResultNotify(const Message& message) {
    m_closeButton->setVisible(false);
    const auto notify = mp::views::readAs<MpResultGameNotifyMessage>(message);
    std::vector<int> faces;
    notify.getResultInt(faces);
    std::vector<StructPlayerResult> records;
    notify.getLstPlayerResult(records);
    // front() below needs a record, so a notice without one starts no roll.
    if (records.empty())
        return;
    // The betting is over: the hall takes back no bets from here on.
    m_cancelButton->setVisible(false);
    const StructPlayerResult own = records.front();
    const std::optional<taixiu::Roll> dice = taixiu::rollFromWire(faces, "the result");
    const unsigned roll = m_rollNumber;
    // The stored balance is already final here; the table shows it through showBalance in
    // showResult, once the dice are revealed.
    if (isGoldRoom())
        UserInfo::getInstance()->setBalanceGold(own.balance);
    else
        UserInfo::getInstance()->setBalanceFree(own.balance);
    TopLayer::getInstance()->reloadBalanceMiniGames();
    m_playing = false;
    m_countdownLabel->setVisible(false);
    m_countdown.stop();
    // Cancels a hide left by closeCoinRow, as the dim layer must stay until hideSicbo takes it
    // away.
    m_dim->stopAllActions();
    m_dim->setPosition(0, 0);
    m_dim->setVisible(true);

    m_bowl->stopAllActions();
    m_bowl->setVisible(true);
    // This relative move of -200 is undone by the +200 in hideSicbo; changing one alone would
    // shift the bowl further with each roll.
    m_bowl->runAction(engine::Spawn::create(
        {engine::MoveBy::create(0.4, engine::Vec2(0, -200)), engine::ScaleTo::create(0.4, 0.8f)}));
    for (size_t i = 0; i < m_rollingDice.size(); ++i) {
        const engine::Vec2 at(100.0f * i + 300, m_resultBox->getPositionY() - 205);
        m_rollingDice[i]->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.4, at), engine::JumpBy::create(0.1, engine::Vec2(), 15, 1)}));
    }
    // Calling closeCoinRow here would also schedule hiding the dim layer, which the roll still
    // needs.
    if (m_coinRowOpen) {
        m_coinRowOpen = false;
        for (size_t i = 0; i < m_coins.size(); ++i) {
            m_coins[i]->stopAllActions();
            m_coins[i]->enableTouch(false);
            m_coins[i]->runAction(
                engine::Sequence::create({engine::DelayTime::create(0.03 * i),
                                          engine::ScaleTo::create(0.2, 0), engine::Hide::create()}));
        }
    }
    if (m_historyButton->getTag() == 1)
        closeHistory();
    for (double at : kRollSounds)
        runAction(engine::Sequence::create({engine::DelayTime::create(at), engine::CallFunc::create([] {
                                                sound("sound_sicbo_roll.mp3");
                                            })}));
    // These delays all count from now and run side by side, so their order depends on the
    // constants alone.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kHideBowlAt), engine::CallFunc::create([this] { hideSicbo(); })}));
    runAction(engine::Sequence::create({engine::DelayTime::create(kParticlesAt),
                                        engine::CallFunc::create([this] { runParticleEffect(); })}));
    // dice, own and roll are captured by value because the notice is gone by the time this runs.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShowResultAt),
         engine::CallFunc::create([this, dice, own, roll] { showResult(dice, own, roll); })}));
}

void TaiXiuScene::hideSicbo() {
    for (size_t i = 0; i < m_rollingDice.size(); ++i) {
        WSprite* die = m_rollingDice[i];
        const engine::Vec2 home(100.0f * i + 300, 600);
        // The die reaches scale 0 before Place takes it home and the last step restores 0.8, so
        // the jump is not seen.
        die->runAction(engine::Sequence::create(
            {engine::Spawn::create(
                 {engine::MoveTo::create(0.3, engine::Vec2(30.0f * i + 370, m_resultBox->getPositionY())),
                  engine::ScaleTo::create(0.3, 0)}),
             engine::DelayTime::create(1.0), engine::Place::create(home), engine::ScaleTo::create(0, 0.8f)}));
    }
    m_bowl->runAction(
        engine::Sequence::create({engine::Spawn::create({engine::MoveBy::create(0.3, engine::Vec2(0, 200)),
                                                         engine::ScaleTo::create(0.3, 0.34f)}),
                                  engine::Hide::create(), engine::CallFunc::create([this] {
                                      m_dim->setVisible(false);
                                      m_dim->setPosition(kDimParkedX, 0);
                                  })}));
}

void TaiXiuScene::runParticleEffect() {
    constexpr int kStars = 123;
    engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(kStars);
    stars->setPicture("img_star.png");
    stars->setEmitterMode(engine::ParticleSystem::EmitterMode::Gravity);
    stars->setGravity(engine::Vec2());
    stars->setDuration(0.1f);
    // 123 stars over 0.1 seconds is a rate of 1230, so the whole burst leaves within the emitter's
    // short duration.
    stars->setEmissionRate(kStars / 0.1f);
    stars->setAngleVar(360);
    stars->setPosVar(engine::Vec2(50, 15));
    stars->setSpeed(180);
    stars->setLife(0.2f);
    stars->setLifeVar(0.4f);
    stars->setStartColor(engine::Color4F(1, 1, 1, 1));
    stars->setEndColor(engine::Color4F(1, 1, 1, 1));
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(m_resultBox->getPosition());
    addChild(stars, kBowlZ);
}

void TaiXiuScene::showResult(const std::optional<taixiu::Roll>& dice, const StructPlayerResult& own,
                             unsigned roll) {
    // Dice that could not be read skip the history and the lit areas, but the win or loss below is
    // still shown.
    if (dice) {
        m_history.push(*dice);
        m_historyView->reloadData();
    }
    // A new period began while the bowl was up: the roll only joins the history.
    if (roll != m_rollNumber)
        return;
    if (dice) {
        for (size_t i = 0; i < m_resultDice.size(); ++i) {
            m_resultDice[i]->setFrame("img_sicbo_mat" + std::to_string((*dice)[i]) + ".png");
            m_resultDice[i]->setVisible(true);
        }
        for (const taixiu::Area& lit : taixiu::winningAreas(*dice))
            area(lit.type, lit.position)->effectResult();
    }
    const int32_t change = own.change;
    const uint32_t amount =
        change < 0 ? static_cast<uint32_t>(-int64_t{change}) : static_cast<uint32_t>(change);
    // A loss or a change of 0 leaves the "0" written by excuteStartGame.
    if (change > 0)
        m_wonLabel->setString(WSupport::convertMoneyAndAddDot(amount));
    const engine::Vec2 origin = m_chipOrigin->getPosition();
    m_changeLabel->stopAllActions();
    m_changeLabel->setBMFontFilePath(change < 0 ? "font_score_2.fnt" : "font_score_1.fnt");
    m_changeLabel->setString(QueuedTableScene::_moneyText(change));
    sound(change < 0 ? "snd_lose.mp3" : "snd_win.mp3");
    showBalance(own.balance);
    // Set anew each time because the label drifts: it rises from 60 to 100 above the chip origin
    // in 3 seconds and then hides.
    m_changeLabel->setPosition(origin.x - 40, origin.y + 60);
    m_changeLabel->setVisible(true);
    m_changeLabel->runAction(
        engine::Sequence::create({engine::MoveBy::create(3.0, engine::Vec2(0, 40)), engine::Hide::create()}));
}
