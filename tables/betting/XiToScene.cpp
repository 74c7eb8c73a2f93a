// The Xi To table's own part: the 30-card pool, the first deal, the pick of the shown card, the
// face-up deals, folds in place, the result's hole cards and categories, and a running hand restored.
#include "tables/betting/XiToScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"
#include "tables/betting/XiToHand.h"

namespace {

// Besides the drawn size, this sets the spacing of a row: cardTarget, ownPlace and markPlace
// multiply the sprite's size by it, so changing it moves every dealt card and category picture.
constexpr float kCardScale = 0.16f;
// Pool card k is drawn at this value plus k, or minus k at seats that fan left. It equals
// kOwnTagBase, and _layOwnPick relies on that when it uses the own cards' tags as their drawing
// order.
constexpr int kCardZ = 100;
constexpr float kMarkBack = 10;
constexpr float kMarkScale = 0.7f;
constexpr float kMarkGap = 2;
constexpr float kEdgeGap = 10;
constexpr uint8_t kPanelAlpha = 150;
constexpr float kCaptionScale = 0.7f;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kHole(XiToScene::kHoleTint[0], XiToScene::kHoleTint[1], XiToScene::kHoleTint[2]);
constexpr const char* kDealSound = "snd_deal_card.mp3";
// States of a restored player: a folded one has his cards laid face down, and one with no action
// yet gets no state shown on his avatar.
constexpr uint8_t kFolded = 0;
constexpr uint8_t kNoAction = 4;
// The tag of a dealt card's pending turn face up.
constexpr int kTurnUpTag = 1706;

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

StructCard recordOf(CardItem* card) {
    return StructCard(static_cast<uint8_t>(card->getCardNumber()), static_cast<uint8_t>(card->getCardType()));
}

// A full turn about the vertical axis, ending at the angle it began with. It does not change the
// face; callers do that with upCard. Stopping it midway leaves the card askew, which is why the
// rotation is set to zero wherever a card's actions are stopped for reuse.
engine::Action* spin(double seconds) {
    return engine::RotateBy::create(seconds, engine::Vec3(0, 360, 0));
}

}  // namespace

// The pool sprites are created once and reused for every hand. The tag tells who holds a card: -1
// is free, a screen seat number is that seat's, and kOwnTagBase or more is an own card whose pick
// is not settled.
void XiToScene::initScene() {
    BettingScene::initScene();
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    for (int i = 0; i < kPoolCards; ++i) {
        CardItem* card = CardItem::create();
        card->setCardNumber(1);
        card->setCardType(1);
        card->downCard();
        card->setVisible(false);
        card->setPosition(centre);
        card->setPositionPrivate(centre);
        card->setCardMove(false);
        // Listening only while offered for the pick; the touch goes on to the panel behind.
        card->registerTouch();
        card->enableSwallow(false);
        card->enableTouch(false);
        card->setScale(kCardScale);
        card->setTag(-1);
        addChild(card, kCardZ);
        m_pool.push_back(card);
    }
    _makePickPanel();
    // The exit button does nothing while the panel stands over the table.
    WButtonSprite* exit = getLeaveButton();
    // The handler is copied before it is replaced, so the new one can call the old one instead of
    // itself.
    std::function<void()> leave = exit->getFunction();
    exit->setOnTouchFunc([this, leave] {
        if (!pickPanelShown() && leave)
            leave();
    });
}

void XiToScene::_makePickPanel() {
    const engine::Size& size = getVisibleSize();
    m_panel = engine::LayerColor::create(engine::Color4(0, 0, 0, kPanelAlpha));
    m_panel->setContentSize(size);
    // Hidden means both parked one screen width to the right and invisible; pickPanelShown asks
    // for x = 0 as well as visibility, so the two must be changed together.
    m_panel->setPosition(size.width, 0);
    m_panel->setVisible(false);
    addChild(m_panel, kPanelZ);
    m_caption = engine::Label::createWithBMFont("font.fnt", "");
    m_caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_caption->setScale(kCaptionScale);
    m_caption->setPosition(size.width / 2, size.height / 2 + kCaptionRise);
    WXmlReader::getInstance()->setTextOf(m_caption, "txt_xito_chon_bai_lat");
    m_panel->addChild(m_caption);
    // Every touch is the panel's while it shows, so nothing under it reacts.
    m_panelListener = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    m_panelListener->setSwallowTouches(true);
    m_panelListener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return m_panel->isVisible(); };
    engine::Stage::instance().input().addListener(m_panelListener.get(), m_panel);
}

// The exact comparison with 0 holds because the panel is only placed at a literal 0 or at the
// screen width, never moved by an action.
bool XiToScene::pickPanelShown() const {
    return m_panel && m_panel->isVisible() && m_panel->getPositionX() == 0;
}

// Touch is switched off through m_ownHand, so a caller that relies on this must call it before
// clearing that list. The panel must exist already; resetCards tests for that itself.
void XiToScene::_closePickPanel() {
    m_panel->setPosition(getVisibleSize().width, 0);
    m_panel->setVisible(false);
    for (CardItem* card : m_ownHand)
        card->enableTouch(false);
}

// Valid indexes are 0 to 29, enough for six seats of five cards. On null the callers deal nothing
// for that place and do not advance their card counter.
CardItem* XiToScene::_poolCard(int k, const char* what) {
    if (k < 0 || k > kLastPoolIndex) {
        engine::Log::print("XiToScene: %s needs pool card %d past the %d of the pool; it is dropped\n", what,
                           k, kPoolCards);
        return nullptr;
    }
    return m_pool[static_cast<size_t>(k)];
}

// Returns a sprite to the free state. Actions are stopped first, since a pending move, Show or
// turn face up would otherwise undo the reset. Number and suit are left as they were, so they mean
// nothing until the card is dealt and given a face.
void XiToScene::_resetPoolCard(CardItem* card) {
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    card->stopAllActions();
    card->setVisible(false);
    card->downCard();
    card->setRotation3D(engine::Vec3(0, 0, 0));
    card->setTag(-1);
    card->setPosition(centre);
    card->setPositionPrivate(centre);
    card->setColor(kWhite);
    card->enableTouch(false);
    card->setScale(kCardScale);
    card->setZOrder(kCardZ);
    card->setName("");
}

void XiToScene::resetCards() {
    BettingScene::resetCards();
    for (CardItem* card : m_pool)
        _resetPoolCard(card);
    // The offered cards are gone with the reset: the panel goes too.
    m_ownHand.clear();
    if (m_panel)
        _closePickPanel();
}

// Frees the cards of one seat in the middle of a hand. m_nextCard is not lowered, so these sprites
// are not dealt again before the next start. Own cards still tagged for the pick do not match a
// seat number and stay.
void XiToScene::releaseCardsOf(int screenSeat) {
    BettingScene::releaseCardsOf(screenSeat);
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    for (CardItem* card : m_pool) {
        if (card->getTag() == screenSeat) {
            card->setVisible(false);
            card->setTag(-1);
            card->setPosition(centre);
            card->setPositionPrivate(centre);
        }
    }
}

// Each step is half the drawn card width, so neighbours overlap by half. With a sprite 500 wide
// the drawn card is 80 and a step 40: card 1 lies 40 beyond the gap at the avatar's edge, card 5
// lies 200 beyond it. Without an avatar or a pool the answer is the off-table place.
engine::Vec2 XiToScene::cardTarget(int screenSeat, int r) const {
    const BettingSeat* seat = seatAt(screenSeat);
    if (!seat || !seat->avatar || m_pool.empty())
        return engine::Vec2(kAwayX, kAwayY);
    const engine::Vec2 at = seat->avatar->getPosition();
    // The content size is unscaled, so the avatar's own scale is applied to get half of its drawn
    // width.
    const float half = seat->avatar->getContentSize().width * seat->avatar->getScale() / 2;
    const float step = static_cast<float>(r) * m_pool[0]->getContentSize().width * kCardScale * 0.5f;
    if (fansLeft(screenSeat))
        return engine::Vec2(at.x - half - kEdgeGap - step, at.y);
    return engine::Vec2(at.x + half + kEdgeGap + step, at.y);
}

// The same spacing as cardTarget for seat 0, but to the right whatever fansLeft says.
engine::Vec2 XiToScene::ownPlace(int p) const {
    const BettingSeat* seat = seatAt(0);
    if (!seat || !seat->avatar || m_pool.empty())
        return engine::Vec2(kAwayX, kAwayY);
    const engine::Vec2 at = seat->avatar->getPosition();
    const float half = seat->avatar->getContentSize().width * seat->avatar->getScale() / 2;
    return engine::Vec2(at.x + half + kEdgeGap +
                            static_cast<float>(p) * m_pool[0]->getContentSize().width * kCardScale * 0.5f,
                        at.y);
}

// The middle of cards 1 and 5 is the place of card 3, so the picture is centred on the row. Half
// of each height plus kMarkGap leaves a gap of 2 between picture and cards; a seat without a
// picture counts as height 0.
engine::Vec2 XiToScene::markPlace(int screenSeat) const {
    const engine::Vec2 first = cardTarget(screenSeat, 1);
    const engine::Vec2 last = cardTarget(screenSeat, 5);
    const BettingSeat* seat = seatAt(screenSeat);
    const float markHeight =
        seat && seat->handMark ? seat->handMark->getContentSize().height * kMarkScale : 0;
    const float cardHeight = m_pool.empty() ? 0 : m_pool[0]->getContentSize().height * kCardScale;
    // Above the row, but under it where another row lies just above: at the bottom seat (the lower
    // right-hand seat's row) and at the upper right-hand seat of six (the top seat's row).
    const bool under = screenSeat == 0 || (fansLeft(screenSeat) && screenSeat == 2);
    const float way = under ? -1.0f : 1.0f;
    return engine::Vec2((first.x + last.x) / 2, first.y + way * (cardHeight / 2 + kMarkGap + markHeight / 2));
}

// Pool order is deal order within a seat, so the front element is the seat's first dealt card.
// revealHands depends on this to find the hole card.
std::vector<CardItem*> XiToScene::poolOf(int tag) const {
    std::vector<CardItem*> held;
    for (CardItem* card : m_pool) {
        if (card->getTag() == tag)
            held.push_back(card);
    }
    return held;
}

void XiToScene::executePacket(std::unique_ptr<Message> message) {
    if (!message)
        return;
    // Type and user name are read now because the message is moved into the base class below and
    // cannot be used afterwards.
    const unsigned int type = message->getType();
    std::string user;
    if (type == 259)
        message->getString(4, user);
    BettingScene::executePacket(std::move(message));
    // The own ready notify opens the pick gate (a tournament table hears no ready notifies).
    if (type == 259 && !state().tournament && !user.empty() && screenSeatOfUser(user) == 0)
        m_pickGate = true;
}

void XiToScene::excuteStartGame(const Message& message) {
    // The start notify as this table reads it: the own cards, the hand's players and the table
    // number; the matches left stay the join reply's.
    Message start(message.getType());
    // A tag that the message lacks stays absent in the copy instead of being added as an empty
    // string.
    for (unsigned int tag : {32u, 39u, 46u}) {
        std::string value;
        if (message.getDataByTag(tag, value))
            start.addString(tag, value);
    }
    _closePickPanel();
    m_dealCount = 0;
    m_checkLabel = true;
    // A hand always starts on a free pool, whichever road the last one ended by.
    for (CardItem* card : m_pool)
        _resetPoolCard(card);
    m_ownHand.clear();
    BettingState& table = mutableState();
    table.pot = 0;
    table.potPaid = false;
    screenNodes().potLabel->setString("0");
    // The base runs last, on the reduced copy, so that whatever it starts finds a free pool, a
    // zero deal count and an empty pot.
    BettingScene::excuteStartGame(start);
}

// One counter k serves as pool index, place in the dealing rhythm, drawing order and own tag. With
// three players pass 1 uses cards 0 to 2 and pass 2 cards 3 to 5, so a seat's second card always
// has the higher index; executePickCardNotify searches on that basis.
void XiToScene::distributionCard(const std::vector<StructCard>& ownCards,
                                 const std::vector<StructPlayerGaming>& inGame) {
    m_handPlayers = static_cast<int>(std::min<size_t>(inGame.size(), 255));
    m_ownHand.clear();
    const std::string& own = UserInfo::getInstance()->getUserName();
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    int k = 0;
    for (int r = 1; r <= 2; ++r) {
        for (const StructTaLaPlayer& player : players()) {
            // Players who sit at the table without being in this hand are passed over and use up
            // no pool card.
            const bool inHand = std::any_of(inGame.begin(), inGame.end(), [&](const StructPlayerGaming& p) {
                return p.userName == player.userName;
            });
            const int s = screenSeatOfUser(player.userName);
            if (!inHand || s < 0)
                continue;
            CardItem* card = _poolCard(k, "the first deal");
            if (!card)
                continue;
            card->stopAllActions();
            card->setRotation3D(engine::Vec3(0, 0, 0));
            card->downCard();
            card->setZOrder(kCardZ + k);
            card->setScale(kCardScale);
            card->setPosition(centre);
            if (player.userName == own) {
                // Pass 1 takes the second listed card, pass 2 the first.
                const size_t index = static_cast<size_t>(2 - r);
                if (index < ownCards.size()) {
                    card->setCardNumber(ownCards[index].number);
                    card->setCardType(ownCards[index].suit);
                }
                // Until the pick is settled this tag keeps the card out of poolOf(0) and
                // foldCards(0), and marks it as still open to be offered. _layOwnPick later reads
                // it as a drawing order.
                card->setTag(kOwnTagBase + k);
                m_ownHand.push_back(card);
            } else {
                // Another player's card gets no face here. It lies face down until the pick notify
                // or the result supplies one.
                card->setTag(s);
            }
            // At a seat that fans left the farther card goes underneath, at other seats on top.
            // Either way the card more to the right covers its left neighbour.
            if (fansLeft(s))
                card->setZOrder(kCardZ - k);
            const engine::Vec2 target = cardTarget(s, r);
            card->setPositionPrivate(target);
            // The sprite stays hidden at the centre until its turn: card k waits k deal steps,
            // appears and then slides for 0.4 seconds.
            card->runAction(engine::Sequence::create(
                {engine::DelayTime::create(k * kDealStep), engine::Show::create(),
                 engine::Ease::create(engine::MoveTo::create(0.4, target), engine::Easing::Out, 0.3f)}));
            ++k;
        }
    }
    // Later deals go on from the first unused pool card.
    m_nextCard = k;
    // The last of 2n cards starts after 2n - 1 steps and slides for 0.4 seconds. With n = 4 it
    // lands at 7 steps + 0.4 while the timer fires at 12 steps + 0.4, so the ante and the pick
    // wait for a finished deal. n counts everyone at the table, so it can only be longer than the
    // hand needs.
    const double n = static_cast<double>(players().size());
    scheduleOnce(
        kAnteTimer,
        [this](float) {
            firstBetWhenstartGame();
            showCardToPick();
        },
        3 * n * kDealStep + 0.4);
}

// The handler stays on the card after the pick, so it checks the panel at the moment of the tap;
// number and suit are read then too, not when the card is offered.
void XiToScene::_offer(CardItem* card) {
    card->enableTouch(true);
    card->setOnTouchFunc([this, card] {
        if (pickPanelShown())
            sendShowCardMessage(static_cast<uint8_t>(card->getCardNumber()),
                                static_cast<uint8_t>(card->getCardType()));
    });
}

void XiToScene::showCardToPick() {
    // A closed gate uses up this one call: it opens for the next time and nothing is shown now.
    // drawCardsWhenResumeGame closes it when the own player returns without cards.
    if (!m_pickGate) {
        m_pickGate = true;
        return;
    }
    if (!state().seated)
        return;
    const engine::Size& size = getVisibleSize();
    if (m_dealCount == 0) {
        // Without two own cards still to pick from (the own pick notify may come first, when the
        // hall's time to show ends before the deal's) no panel stands over the table.
        if (m_ownHand.size() != 2 || std::any_of(m_ownHand.begin(), m_ownHand.end(),
                                                 [](CardItem* c) { return c->getTag() < kOwnTagBase; }))
            return;
        m_panel->setPosition(0, 0);
        m_panel->setVisible(true);
        // The left card is the one from pass 1, which carries the second listed own card. They
        // come to stand 70 to each side of the centre, above the panel.
        for (size_t i = 0; i < m_ownHand.size(); ++i) {
            CardItem* card = m_ownHand[i];
            _offer(card);
            card->setName(i == 0 ? "xito_pick_left" : "xito_pick_right");
            card->setZOrder(kOfferedZ);
            const float dx = i == 0 ? -kOfferedGap : kOfferedGap;
            card->runAction(engine::Ease::create(
                engine::MoveTo::create(0.3, engine::Vec2(size.width / 2 + dx, size.height / 2)),
                engine::Easing::Out, 0.5f));
            // Move, growth and spin run side by side, and the card turns face up at 0.1 seconds,
            // halfway through the spin of 0.2.
            card->runAction(engine::Spawn::create({engine::ScaleTo::create(0.2, kOfferedScale), spin(0.2)}));
            card->runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.1), engine::CallFunc::create([card] { card->upCard(); })}));
        }
        return;
    }
    // One further card has already been dealt, so the time to pick is over: both own cards are
    // laid open at the seat in their list order, without a panel. At higher deal counts this
    // method changes nothing.
    if (m_dealCount == 1) {
        for (size_t i = 0; i < m_ownHand.size(); ++i) {
            CardItem* card = m_ownHand[i];
            card->enableTouch(false);
            card->stopAllActions();
            card->upCard();
            card->setPosition(ownPlace(static_cast<int>(i) + 1));
            card->setPositionPrivate(card->getPosition());
        }
    }
}

// Only the request goes out here. The panel stays and the cards do not move until the pick notify
// comes back and _layOwnPick settles them.
void XiToScene::sendShowCardMessage(uint8_t number, uint8_t suit) {
    playEffect("snd_click.mp3");
    sendRequest<MpPickCardRequestMessage>([&](auto& request) {
        request.setCardNumber(number);
        request.setCardFormat(suit);
    });
}

void XiToScene::executeGameNotify(const Message& message) {
    if (message.getType() == 270)
        executePickCardNotify(message);
    else if (message.getType() == 271)
        executeDealCardNotify(message);
}

// Two paths: for another player the notify supplies the face of a card that had none, for the own
// player it names one of two known cards. A user without a seat on this screen is ignored.
void XiToScene::executePickCardNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpPickCardNotifyMessage>(message);
    std::string user;
    uint8_t number = 0;
    uint8_t suit = 0;
    notify.getUsername(user);
    notify.getCardNumber(number);
    notify.getCardFormat(suit);
    const int s = screenSeatOfUser(user);
    if (s < 0)
        return;
    if (user != UserInfo::getInstance()->getUserName()) {
        // The later of the seat's two cards, searched downwards from the end of the first deal.
        for (int k = std::min(2 * m_handPlayers, static_cast<int>(kLastPoolIndex)); k >= 0; --k) {
            CardItem* card = m_pool[static_cast<size_t>(k)];
            if (card->getTag() != s)
                continue;
            card->setCardNumber(number);
            card->setCardType(suit);
            card->runAction(spin(0.3));
            card->upCard();
            playEffect(kDealSound);
            break;
        }
        return;
    }
    CardItem* shown = nullptr;
    for (CardItem* card : m_ownHand) {
        if (card->getCardNumber() == number && card->getCardType() == suit)
            shown = card;
    }
    if (!shown) {
        engine::Log::print("XiToScene: the own pick %d/%d is none of the own cards\n", number, suit);
        return;
    }
    _layOwnPick(shown, true);
}

// On entry the tags of the own cards must hold their drawing orders, as the first deal and the
// restore both set them; on exit they hold seat 0. The order of steps inside depends on this.
void XiToScene::_layOwnPick(CardItem* shown, bool animate) {
    for (size_t b = 0; b < m_ownHand.size(); ++b) {
        CardItem* card = m_ownHand[b];
        int p = 1;
        if (card == shown) {
            card->setColor(kWhite);
            p = 2;
            // The shown card is drawn above the hole card.
            if (b == 0 && m_ownHand.size() > 1) {
                // The first card normally lies below the second, so showing it means swapping
                // their orders: with tags 100 and 104 the first is drawn at 104 and the second at
                // 100. If the second is shown, the tags already fit.
                m_ownHand[0]->setZOrder(m_ownHand[1]->getTag());
                m_ownHand[1]->setZOrder(m_ownHand[0]->getTag());
            } else {
                for (CardItem* own : m_ownHand)
                    own->setZOrder(own->getTag());
            }
        } else {
            card->setColor(kHole);
        }
        card->enableTouch(false);
        const engine::Vec2 place = ownPlace(p);
        card->setPositionPrivate(place);
        // Both face up for the own player, also when the notify comes before the deal ended.
        card->stopAllActions();
        card->setVisible(true);
        card->upCard();
        card->setRotation3D(engine::Vec3(0, 0, 0));
        if (animate) {
            card->runAction(
                engine::Ease::create(engine::MoveTo::create(0.3, place), engine::Easing::Out, 0.4f));
            card->runAction(engine::ScaleTo::create(0.2, kCardScale));
        } else {
            card->setPosition(place);
            card->setScale(kCardScale);
        }
    }
    m_panel->setPosition(getVisibleSize().width, 0);
    m_panel->setVisible(false);
    // Done last, because the drawing orders above were read from the tags. From here poolOf(0) and
    // foldCards(0) find these cards, and showCardToPick sees that they are no longer open to pick.
    for (CardItem* card : m_ownHand)
        card->setTag(0);
}

void XiToScene::executeDealCardNotify(const Message& message) {
    // Raised before the cards are placed, since the place in the row is the count plus 2: the
    // first of these deals goes to place 3, the third to place 5.
    m_dealCount = std::min(m_dealCount + 1, 255);
    mutableState().firstAction = true;
    m_checkLabel = true;
    const auto notify = mp::views::readAs<MpDearCardNotifyMessage>(message);
    std::vector<StructCard> cards;
    std::vector<std::string> names;
    notify.getLstCard(cards);
    notify.getLstUsername(names);
    // The walk follows the table's player list, not the order of the notify, and looks up each
    // name's position to find its card: name j owns card j.
    for (const StructTaLaPlayer& player : players()) {
        const auto listed = std::find(names.begin(), names.end(), player.userName);
        const int s = screenSeatOfUser(player.userName);
        if (listed == names.end() || s < 0)
            continue;
        const size_t j = static_cast<size_t>(listed - names.begin());
        if (j >= cards.size()) {
            engine::Log::print("XiToScene: the deal names %s without a card\n", player.userName.c_str());
            continue;
        }
        CardItem* card = _poolCard(m_nextCard, "a deal");
        if (!card)
            continue;
        const int k = m_nextCard;
        card->stopAllActions();
        card->setRotation3D(engine::Vec3(0, 0, 0));
        card->downCard();
        card->setVisible(true);
        card->setZOrder(fansLeft(s) ? kCardZ - k : kCardZ + k);
        card->setCardNumber(cards[j].number);
        card->setCardType(cards[j].suit);
        // The seat holds the card from this moment, so a fold that arrives while it is still
        // sliding finds it.
        card->setTag(s);
        card->setScale(kCardScale);
        const engine::Vec2 target = cardTarget(s, m_dealCount + 2);
        card->setPositionPrivate(target);
        card->runAction(engine::Ease::create(engine::MoveTo::create(0.4, target), engine::Easing::Out, 0.3f));
        // The slide ends at 0.4 seconds, the spin runs from 0.6 to 0.9, and the face turns up at
        // 0.75, in the middle of the spin.
        card->runAction(engine::Sequence::create({engine::DelayTime::create(0.6), spin(0.3)}));
        engine::Action* turn = engine::Sequence::create(
            {engine::DelayTime::create(0.75), engine::CallFunc::create([this, card, s] {
                 card->upCard();
                 // Every listed seat runs such a turn at the same time; tying the sound to the own
                 // seat plays it once and not once per player.
                 if (s == 0)
                     playEffect(kDealSound);
             })});
        // The tag lets foldCards cancel just the turn face up while the slide and the spin run on,
        // so the card still reaches its place.
        turn->setTag(kTurnUpTag);
        card->runAction(turn);
        ++m_nextCard;
    }
}

// The raise caption holds from the start of a hand or a deal until a bets notify names a next
// player who has a seat; after that it is the follow caption. The argument plays no part.
std::string XiToScene::ownTurnCaption(bool) const {
    return text(m_checkLabel ? "txt_lieng_give_increase" : "txt_lieng_follow");
}

void XiToScene::executeBetsNotify(const Message& message) {
    std::string acting;
    std::string next;
    const bool named = message.getString(4, acting);
    message.getString(52, next);
    // Saved before the base handles the message, so that it can be put back if the acting player
    // has no seat here.
    const bool firstAction = state().firstAction;
    BettingScene::executeBetsNotify(message);
    // The first action stays the first until a player at the table acts.
    if (named && screenSeatOfUser(acting) < 0)
        mutableState().firstAction = firstAction;
    // The next player's old state is taken off the avatar as his turn begins. Without a next name,
    // or without a seat for it, the caption flag stays as it is.
    if (BettingSeat* seat = seatOf(next); seat && seat->avatar) {
        seat->avatar->hideState();
        m_checkLabel = false;
    }
}

// A seat holds two cards plus one per deal, so after the second deal the search stops at four. The
// cards keep their tags and places, which lets revealHands still find them at the result.
void XiToScene::foldCards(int screenSeat) {
    int turned = 0;
    for (CardItem* card : m_pool) {
        if (turned >= m_dealCount + 2)
            break;
        if (card->getTag() != screenSeat)
            continue;
        // A card dealt just before the fold does not turn up after it.
        card->stopActionByTag(kTurnUpTag);
        card->downCard();
        ++turned;
    }
}

void XiToScene::revealHands(const std::vector<StructTaLaPlayer>& hands) {
    // A hand that ends during the pick takes the panel away; the offered cards go back to the seat.
    if (pickPanelShown()) {
        for (size_t i = 0; i < m_ownHand.size(); ++i) {
            CardItem* card = m_ownHand[i];
            card->stopAllActions();
            card->setRotation3D(engine::Vec3(0, 0, 0));
            card->setScale(kCardScale);
            // During the pick the tag is the card's drawing order from the first deal, so this
            // takes it down from above the panel.
            card->setZOrder(card->getTag());
            card->setPosition(cardTarget(0, static_cast<int>(i) + 1));
            card->setPositionPrivate(card->getPosition());
        }
    }
    _closePickPanel();
    m_ownHand.clear();
    const std::string& own = UserInfo::getInstance()->getUserName();
    for (const StructTaLaPlayer& hand : hands) {
        const int s = screenSeatOfUser(hand.userName);
        BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
        if (!seat || !seat->avatar || hand.cards.empty())
            continue;
        const std::vector<CardItem*> held = poolOf(s);
        // The front card is the hole card, the only one of another player still without a face.
        // The own cards already have theirs.
        if (hand.userName != own && !held.empty()) {
            held.front()->setCardNumber(hand.cards.front().number);
            held.front()->setCardType(hand.cards.front().suit);
            held.front()->upCard();
        }
        // A hand that ended before all three further deals leaves fewer than five cards, and such
        // a seat gets neither picture nor category state.
        if (held.size() != 5) {
            engine::Log::print("XiToScene: %s holds %zu cards at the result: no category\n",
                               hand.userName.c_str(), held.size());
            continue;
        }
        std::vector<StructCard> records;
        for (CardItem* card : held)
            records.push_back(recordOf(card));
        // The category comes from the faces on the sprites, so another player's hole card must
        // have been filled in above before the records are taken.
        const XiToCategory category = classifyXiToHand(records);
        if (category.category == 0 || !category.picture)
            continue;
        if (seat->handMark) {
            // It slides out from the seat to stand over the seat's five cards, which stay in sight.
            const float way = fansLeft(s) ? -1.0f : 1.0f;
            const engine::Vec2 place = markPlace(s);
            seat->handMark->stopAllActions();
            seat->handMark->setFrame(category.picture);
            // Named for the script driver, which waits for the result's categories by it.
            seat->handMark->setName("xito_category_" + std::to_string(s));
            seat->handMark->setPosition(seat->avatar->getPosition());
            seat->handMark->setScale(kMarkScale);
            seat->handMark->setVisible(true);
            // The picture runs 10 past its place, away from the avatar, and slides back. At a seat
            // that fans left the signs flip: 10 to the left, then 10 to the right.
            seat->handMark->runAction(engine::Sequence::create(
                {engine::MoveTo::create(0.2, place + engine::Vec2(way * kMarkBack, 0)),
                 engine::MoveBy::create(0.1, engine::Vec2(-way * kMarkBack, 0))}));
        }
        seat->avatar->setState(2, category.category);
        seat->avatar->showState();
    }
}

// Rebuilds a hand in progress without animation. Counts come first, then the cards player by
// player, and the own cards decide at the end whether the pick is settled, still open or long
// past.
void XiToScene::drawCardsWhenResumeGame(const std::string& currentUser, uint64_t pot) {
    const std::string& own = UserInfo::getInstance()->getUserName();
    // The players in the hand are those holding cards; the deal count is that of the first of
    // them still in, kept within the three deals.
    int inHand = 0;
    for (const StructTaLaPlayer& player : players())
        inHand += player.cards.empty() ? 0 : 1;
    m_handPlayers = inHand;
    // A folded player is skipped because he may hold fewer cards than the deals made so far. Four
    // cards in hand give a deal count of 2; if nobody qualifies, the count keeps its value.
    const auto first = std::find_if(players().begin(), players().end(), [](const StructTaLaPlayer& p) {
        return !p.cards.empty() && p.state != kFolded;
    });
    if (first != players().end())
        m_dealCount = std::clamp(static_cast<int>(first->cards.size()) - 2, 0, 3);

    BettingState& table = mutableState();
    table.pot = pot;
    screenNodes().potLabel->setString(WSupport::convertMoneyAndAddDot64(pot));
    m_ownHand.clear();
    int k = 0;
    for (const StructTaLaPlayer& player : players()) {
        const bool isOwn = player.userName == own;
        // The own player came back to a hand he is not part of: he is marked as not playing and
        // told that a game is going on.
        if (isOwn && player.cards.empty()) {
            table.playing = false;
            ToastLayer::getInstance()->push_back(text("txt_gaming_playing"));
        }
        if (isOwn && player.userName == currentUser) {
            screenNodes().callCaption->setString(text("txt_lieng_follow"));
            showActionButtons();
        }
        const int s = screenSeatOfUser(player.userName);
        BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
        if (!seat || !seat->avatar)
            continue;
        seat->avatar->setBetsMoney(0);
        if (player.stake > 0)
            seat->avatar->setBetsMoney(player.stake);
        if (player.state != kNoAction) {
            seat->avatar->setState(1, player.state);
            seat->avatar->showState();
        }
        // Unlike the first deal, the sprites are taken in blocks, all cards of one player before
        // the next. Within a seat the pool order still follows the card order, which is what
        // poolOf promises.
        for (size_t i = 0; i < player.cards.size(); ++i) {
            CardItem* card = _poolCard(k, "a running hand");
            if (!card)
                break;
            const StructCard& face = player.cards[i];
            card->stopAllActions();
            card->setRotation3D(engine::Vec3(0, 0, 0));
            card->setColor(kWhite);
            card->upCard();
            card->setCardNumber(face.number);
            card->setCardType(face.suit);
            // The flag is kept on the sprite for the checks on the own cards below: 1 marks the
            // shown card, 0 the hole card.
            card->setCardState(face.flag);
            card->setTag(s);
            if (isOwn)
                m_ownHand.push_back(card);
            else if (face.flag == 0)
                card->downCard();
            // A fold outweighs the flags and turns down even the own cards.
            if (player.state == kFolded)
                card->downCard();
            card->setVisible(true);
            card->setScale(kCardScale);
            card->setZOrder(fansLeft(s) ? kCardZ - k : kCardZ + k);
            const engine::Vec2 place = cardTarget(s, static_cast<int>(i) + 1);
            card->setPosition(place);
            card->setPositionPrivate(place);
            ++k;
        }
        if (player.stake > 0)
            layChip();
    }
    // The next deal continues behind the restored cards.
    m_nextCard = k;
    if (table.playing)
        UserInfo::getInstance()->setLstPlayer(players());
    if (m_ownHand.size() == 2) {
        const auto shown = std::find_if(m_ownHand.begin(), m_ownHand.end(),
                                        [](CardItem* c) { return c->getCardState() == 1; });
        if (shown != m_ownHand.end()) {
            // Already picked before the return: laid out as after the own pick, no panel.
            for (CardItem* card : m_ownHand)
                card->setTag(card->getZOrder());
            _layOwnPick(*shown, false);
            return;
        }
        // The pick is still open. Taking the drawing order as tag restores the state the first
        // deal leaves, for example 102 for pool card 2 at a seat fanning right, so showCardToPick
        // accepts the cards and _layOwnPick can order them.
        for (CardItem* card : m_ownHand) {
            card->setTag(card->getZOrder());
            _offer(card);
        }
        showCardToPick();
    } else if (m_ownHand.size() > 2) {
        // Past the pick the cards stay where the loop put them, and only the hole card needs its
        // tint.
        const auto hole = std::find_if(m_ownHand.begin(), m_ownHand.end(),
                                       [](CardItem* c) { return c->getCardState() == 0; });
        if (hole != m_ownHand.end())
            (*hole)->setColor(kHole);
    } else if (m_ownHand.empty()) {
        // The own player has no cards in this hand, so the next call of showCardToPick must not
        // offer any; that call, or the own ready notify before it, opens the gate again.
        m_pickGate = false;
    }
}
