// The Poker table's own part: the hole and community cards, the regency badges, the turns'
// captions, the shown hands and the categories at the result, and a running game restored.
#include "tables/betting/PokerScene.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "mplib/MpViews.h"
#include "overlay/ToastLayer.h"
#include "state/UserInfo.h"

namespace {

// Spacing is reckoned from this scale: hole cards step by 0.12 of a card's full width, so a
// quarter of each scaled card overlaps its neighbour, while community cards step by 0.165 and
// leave a narrow gap.
constexpr float kCardScale = 0.16f;
// The middle of the hole cards' z range: dealing adds or subtracts the sprite index, so twelve
// sprites span 89 to 111.
constexpr int kCardZ = 100;
// Community cards appear at their home and sink by this much, so a turned card rests 50 below
// communityHome.
constexpr float kBoardDrop = 50;
// The picture goes 120 out and then 10 back, which leaves it 110 from the seat's centre line.
constexpr float kMarkSlide = 120;
constexpr float kMarkBack = 10;
// The category picture slides out under the hole cards' row, smaller, so that the cards it names
// stay legible beside it (level with the seat it would cover them whole).
constexpr float kMarkDrop = 50;
constexpr float kMarkScale = 0.75f;
const engine::Color3 kWhite(255, 255, 255);
const engine::Color3 kFoldedGrey(192, 192, 192);
constexpr const char* kDealSound = "snd_deal_card.mp3";

std::string text(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// Guards the places where a card from the server may carry no readable face: a number outside 1 to
// 13 or a suit outside 1 to 4 leaves the sprite showing what it did.
bool isCard(const StructCard& card) {
    return card.number >= 1 && card.number <= 13 && card.suit >= 1 && card.suit <= 4;
}

void showFace(CardItem* card, const StructCard& face) {
    card->setCardNumber(face.number);
    card->setCardType(face.suit);
    card->upCard();
}

// Makes a hidden, face-down sprite; the number and suit given here are only placeholders until a
// real card is set. Tag -1 means dealt to nobody, and a dealt hole card carries its screen seat as
// the tag, which is how holesOf finds it.
CardItem* makeCard(engine::Node* parent, int number, int suit, const engine::Vec2& at) {
    CardItem* card = CardItem::create();
    card->setCardNumber(number);
    card->setCardType(suit);
    card->setPosition(at);
    card->setPositionPrivate(at);
    card->setVisible(false);
    card->setCardMove(false);
    card->setScale(kCardScale);
    card->downCard();
    card->setTag(-1);
    parent->addChild(card, kCardZ);
    return card;
}

}  // namespace

// All sprites are made once and reused from game to game: resetCards hides them and the deal or
// the restore lays them again, so the code elsewhere indexes m_holes and m_board without creating
// cards.
void PokerScene::initScene() {
    BettingScene::initScene();
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    for (int i = 0; i < kHoleCards; ++i)
        m_holes.push_back(makeCard(this, 1, 1, centre));
    for (int i = 0; i < kCommunityCards; ++i)
        m_board.push_back(makeCard(this, 2 + i, 3, engine::Vec2()));
    // The homes are set once the sprites exist, because communityHome takes its spacing from the
    // width of the first one.
    for (int i = 0; i < kCommunityCards; ++i)
        m_board[static_cast<size_t>(i)]->setPosition(communityHome(i));
}

// With a card 100 wide the step is 16.5, so card 0 lies at x 305 and card 4 at 371. An empty board
// counts as width 0.
engine::Vec2 PokerScene::communityHome(int i) const {
    const float w = m_board.empty() ? 0 : m_board[0]->getContentSize().width;
    return engine::Vec2(305 + static_cast<float>(i) * w * (kCardScale + 0.005f),
                        getVisibleSize().height / 2 + 100);
}

// The fan starts 10 inside the avatar's edge and grows outward by r steps. With the avatar at x
// 400, a half width of 40 and a card 100 wide, the cards lie at 442 and 454, or at 358 and 346 on
// a seat that fans left. A seat without an avatar gets the away point.
engine::Vec2 PokerScene::holeTarget(int screenSeat, int r) const {
    const BettingSeat* seat = seatAt(screenSeat);
    if (!seat || !seat->avatar || m_holes.empty())
        return engine::Vec2(kAwayX, kAwayY);
    const engine::Vec2 at = seat->avatar->getPosition();
    const float half = seat->avatar->getContentSize().width * seat->avatar->getScale() / 2;
    const float step = static_cast<float>(r) * m_holes[0]->getContentSize().width * (kCardScale - 0.04f);
    if (fansLeft(screenSeat))
        return engine::Vec2(at.x - half + 10 - step, at.y);
    return engine::Vec2(at.x + half - 10 + step, at.y);
}

std::vector<CardItem*> PokerScene::holesOf(int screenSeat) const {
    std::vector<CardItem*> dealt;
    for (CardItem* card : m_holes) {
        if (card->getTag() == screenSeat)
            dealt.push_back(card);
    }
    return dealt;
}

// Actions are stopped before the card is hidden, since a delayed Show or face callback left from
// the last deal would otherwise bring it back. The community cards return to their homes because
// turning them moved them down, and the count returns to 0 so that the next deal fills slot 0
// first.
void PokerScene::resetCards() {
    BettingScene::resetCards();
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    for (CardItem* card : m_holes) {
        card->stopAllActions();
        card->setVisible(false);
        card->setColor(kWhite);
        card->downCard();
        card->setTag(-1);
        card->setRotation3D(engine::Vec3(0, 0, 0));
        card->setPosition(centre);
        card->setPositionPrivate(centre);
    }
    for (int i = 0; i < kCommunityCards; ++i) {
        CardItem* card = m_board[static_cast<size_t>(i)];
        card->stopAllActions();
        card->setVisible(false);
        card->downCard();
        card->setRotation3D(engine::Vec3(0, 0, 0));
        card->setPosition(communityHome(i));
    }
    m_communityCount = 0;
}

// Hides and untags the seat's cards but keeps the sprites in m_holes, so the pool stays whole and
// holesOf no longer finds them for this seat.
void PokerScene::releaseCardsOf(int screenSeat) {
    BettingScene::releaseCardsOf(screenSeat);
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    for (CardItem* card : m_holes) {
        if (card->getTag() == screenSeat) {
            card->setVisible(false);
            card->setTag(-1);
            card->setPosition(centre);
        }
    }
}

void PokerScene::excuteStartGame(const Message& message) {
    BettingScene::excuteStartGame(message);
    BettingState& state = mutableState();
    // The first action of a game is a call only after a community notify sets the flag.
    state.firstAction = false;
    // The pot lives both in the state and on the label, and neither follows the other here, so
    // both are set together, as in drawCardsWhenResumeGame.
    state.pot = 0;
    state.potPaid = false;
    screenNodes().potLabel->setString("0");
}

// Deals in two passes over the players, one card each per pass. The sprite index k also sets the
// delay, so cards leave the centre one after another.
void PokerScene::distributionCard(const std::vector<StructCard>& ownCards,
                                  const std::vector<StructPlayerGaming>& inGame) {
    const double n = static_cast<double>(players().size());
    // The own cards turn after the last card has left: with 4 players at the table and all dealt
    // in, the last card starts at step 7 and the turn at step 14. The count n includes players who
    // are not in this game.
    const double turnAt = (3 * n + 2) * kDealStep;
    const std::string& own = UserInfo::getInstance()->getUserName();
    const engine::Vec2 centre(getVisibleSize().width / 2, getVisibleSize().height / 2);
    int k = 0;
    for (int r = 1; r <= 2; ++r) {
        for (StructTaLaPlayer& player : players()) {
            const auto in = std::find_if(inGame.begin(), inGame.end(), [&](const StructPlayerGaming& p) {
                return p.userName == player.userName;
            });
            const int s = screenSeatOfUser(player.userName);
            // A player who is not in the game or has no seat uses up neither a sprite nor a delay,
            // so the deal shows no gap for him.
            if (in == inGame.end() || s < 0)
                continue;
            // Stored before the sprite limit is tested, so a player who gets no card still has the
            // role that loadPlayerRegency reads below.
            player.seatRole = in->value;
            // Twelve sprites serve six players. With seven in the game, pass 1 takes sprites 0 to
            // 6 and pass 2 the remaining five, so the last two players miss their second card.
            if (k >= kHoleCards) {
                engine::Log::print("PokerScene: the deal needs more than %d hole cards; %s gets no card %d\n",
                                   kHoleCards, player.userName.c_str(), r);
                continue;
            }
            CardItem* card = m_holes[static_cast<size_t>(k)];
            card->stopAllActions();
            card->setRotation3D(engine::Vec3(0, 0, 0));
            card->setColor(kWhite);
            card->downCard();
            // In a fan to the right the later card lies over the earlier one, and in a fan to the
            // left it lies under it.
            card->setZOrder(fansLeft(s) ? kCardZ - k : kCardZ + k);
            card->setTag(s);
            card->setScale(kCardScale);
            card->setPosition(centre);
            const engine::Vec2 target = holeTarget(s, r);
            // The private position holds the destination while the sprite is still on its way;
            // foldCards relies on it when a fold interrupts the deal.
            card->setPositionPrivate(target);
            card->runAction(engine::Sequence::create(
                {engine::DelayTime::create(k * kDealStep), engine::Show::create(),
                 engine::Ease::create(engine::MoveTo::create(0.4, target), engine::Easing::Out, 0.3f)}));
            // Pass 1 shows the second card, pass 2 the first.
            const size_t index = static_cast<size_t>(2 - r);
            // Only the own player's cards are turned up here; all others stay face down until a
            // notify or the result shows them.
            if (player.userName == own && index < ownCards.size() && isCard(ownCards[index])) {
                const StructCard face = ownCards[index];
                card->runAction(
                    engine::Sequence::create({engine::DelayTime::create(turnAt),
                                              engine::RotateBy::create(0.3, engine::Vec3(0, 360, 0))}));
                // The face changes 0.15 into the 0.3 second turn, halfway round. The card's face
                // is captured by value because the callback runs long after this method has
                // returned.
                card->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(turnAt + 0.15), engine::CallFunc::create([this, card, face] {
                         showFace(card, face);
                         playEffect(kDealSound);
                     })}));
            }
            ++k;
        }
    }
    loadPlayerRegency();
}

void PokerScene::loadPlayerRegency() {
    for (const StructTaLaPlayer& player : players()) {
        if (player.ready != 1)
            continue;
        BettingSeat* seat = seatOf(player.userName);
        if (auto* avatar = seat ? dynamic_cast<PokerAvatar*>(seat->avatar) : nullptr)
            avatar->setRegency(player.seatRole);
    }
}

// The caption depends on m_checkLabel alone: a community notify sets it, and the first bets notify
// that names a next player clears it.
std::string PokerScene::ownTurnCaption(bool) const {
    return text(m_checkLabel ? "txt_lieng_give_increase" : "txt_lieng_follow");
}

// Field 52 names the player to act next. The flag is cleared after the base call, so a caption
// asked for during that call still sees the old value; a notify without a next player leaves the
// flag as it was.
void PokerScene::executeBetsNotify(const Message& message) {
    std::string next;
    const bool hasNext = message.getString(52, next);
    BettingScene::executeBetsNotify(message);
    if (!hasNext)
        return;
    // The next player's earlier action text is taken away, as his turn has come round again.
    if (BettingSeat* seat = seatOf(next); seat && seat->avatar)
        seat->avatar->hideState();
    m_checkLabel = false;
}

void PokerScene::foldCards(int screenSeat) {
    const std::vector<CardItem*> hand = holesOf(screenSeat);
    if (hand.empty())
        return;
    // The own seated player keeps his cards in sight, greyed; everyone else's close up face down.
    if (screenSeat == 0 && mutableState().seated) {
        // Only the colour changes, so a deal still in progress goes on laying and turning these
        // cards.
        for (CardItem* card : hand)
            card->setColor(kFoldedGrey);
        return;
    }
    // A fold can come while the deal still lays the cards: the deal stops and the cards close up
    // onto the first card's place at the seat.
    const engine::Vec2 onto = hand.front()->getPositionPrivate();
    for (CardItem* card : hand) {
        card->stopAllActions();
        // A card stopped before its Show action is still hidden, so it must be made visible to
        // take part in the closing move.
        card->setVisible(true);
        card->downCard();
        card->runAction(engine::MoveTo::create(0.5, onto));
    }
}

void PokerScene::executeGameNotify(const Message& message) {
    if (message.getType() == 271)
        executeDealCardNotify(message);
    else if (message.getType() == 264)
        executeDownCardNotify(message);
}

// Adds cards after those already on the board. A first notify of three fills slots 0 to 2 with
// waits of 0, 0.4 and 0.8; a later single card goes to slot 3 without waiting. An empty list lays
// nothing but still sets both flags.
void PokerScene::executeDealCardNotify(const Message& message) {
    mutableState().firstAction = true;
    m_checkLabel = true;
    std::vector<StructCard> cards;
    mp::views::readAs<MpDearCardNotifyMessage>(message).getLstCard(cards);
    for (size_t i = 0; i < cards.size(); ++i) {
        if (m_communityCount >= kCommunityCards) {
            engine::Log::print("PokerScene: a community card past the fifth is dropped\n");
            break;
        }
        CardItem* card = m_board[static_cast<size_t>(m_communityCount)];
        const StructCard face = cards[i];
        card->stopAllActions();
        // The number and suit are set at once, though the card turns up later, because revealHands
        // reads the board from the sprites and may come before the turning ends.
        card->setCardNumber(face.number);
        card->setCardType(face.suit);
        card->downCard();
        card->setRotation3D(engine::Vec3(0, 0, 0));
        // The drop below is a relative move, so the card must start exactly at its home to end in
        // line with the others.
        card->setPosition(communityHome(m_communityCount));
        const double wait = static_cast<double>(i) * 0.4;
        card->runAction(engine::Sequence::create(
            {engine::DelayTime::create(wait), engine::Show::create(),
             engine::Spawn::create({engine::MoveBy::create(0.3, engine::Vec2(0, -kBoardDrop)),
                                    engine::RotateBy::create(0.3, engine::Vec3(0, 360, 0))})}));
        // The face comes up 0.15 after the 0.3 second drop and spin have ended.
        card->runAction(engine::Sequence::create(
            {engine::DelayTime::create(wait + 0.45), engine::CallFunc::create([this, card] {
                 card->upCard();
                 playEffect(kDealSound);
             })}));
        ++m_communityCount;
    }
}

void PokerScene::executeDownCardNotify(const Message& message) {
    const auto notify = mp::views::readAs<MpDownCardNotifyMessage>(message);
    std::string user;
    std::vector<StructCard> cards;
    notify.getUsername(user);
    notify.getLstDownCard(cards);
    const int s = screenSeatOfUser(user);
    if (cards.empty() || s < 0)
        return;
    // One card shown turns one sprite; the other keeps what it shows.
    const std::vector<CardItem*> hand = holesOf(s);
    // The shorter list sets the limit, and an unreadable card is passed over without stopping the
    // rest.
    for (size_t j = 0; j < hand.size() && j < cards.size(); ++j) {
        if (isCard(cards[j])) {
            hand[j]->setColor(kWhite);
            showFace(hand[j], cards[j]);
        }
    }
}

// Rebuilds the board from the first m_communityCount sprites, then shows each hand and its
// category. Players without a seat or without cards get neither.
void PokerScene::revealHands(const std::vector<StructTaLaPlayer>& hands) {
    std::vector<StructCard> board;
    for (int i = 0; i < m_communityCount; ++i)
        board.push_back(StructCard(static_cast<uint8_t>(m_board[static_cast<size_t>(i)]->getCardNumber()),
                                   static_cast<uint8_t>(m_board[static_cast<size_t>(i)]->getCardType())));
    for (const StructTaLaPlayer& hand : hands) {
        const int s = screenSeatOfUser(hand.userName);
        if (s < 0 || hand.cards.empty())
            continue;
        const std::vector<CardItem*> sprites = holesOf(s);
        for (size_t j = 0; j < sprites.size() && j < hand.cards.size(); ++j) {
            if (isCard(hand.cards[j])) {
                sprites[j]->setColor(kWhite);
                showFace(sprites[j], hand.cards[j]);
            }
        }
        PokerMark mark;
        // The fast reading needs exactly two hole cards and at most five community cards, which
        // the cap on m_communityCount ensures. Any other hand size goes through markResult, which
        // gives no category below five or above seven cards in all.
        if (hand.cards.size() == 2) {
            mark = PokerAlgorithm::fastMarkResult(hand.cards.data(), board.data(), board.size());
        } else {
            std::vector<StructCard> all = hand.cards;
            all.insert(all.end(), board.begin(), board.end());
            mark = PokerAlgorithm::markResult(all);
        }
        showMarkResult(s, mark);
    }
}

void PokerScene::showMarkResult(int screenSeat, const PokerMark& mark) {
    BettingSeat* seat = seatAt(screenSeat);
    if (!seat || !seat->avatar || mark.category == 0 || !mark.picture)
        return;
    const float way = fansLeft(screenSeat) ? -1.0f : 1.0f;
    if (seat->handMark) {
        // A picture from an earlier result may be mid-slide or at its end, so it is stopped and
        // put back under the seat before the relative moves start.
        seat->handMark->stopAllActions();
        seat->handMark->setFrame(mark.picture);
        seat->handMark->setPosition(seat->avatar->getPosition() + engine::Vec2(0, -kMarkDrop));
        seat->handMark->setScale(kMarkScale);
        seat->handMark->setVisible(true);
        seat->handMark->runAction(
            engine::Sequence::create({engine::MoveBy::create(0.2, engine::Vec2(way * kMarkSlide, 0)),
                                      engine::MoveBy::create(0.1, engine::Vec2(-way * kMarkBack, 0))}));
    }
    // Kind 2 goes with a hand category, while the restore passes kind 1 with the player's own
    // state. The text is shown even on a seat that has no picture sprite.
    seat->avatar->setState(2, mark.category);
    seat->avatar->showState();
}

void PokerScene::readRunningGame(const Message& reply) {
    // Cleared first so that no card of an earlier join remains. This must run before
    // drawCardsWhenResumeGame, which lays the board from this list.
    m_runningBoard.clear();
    mp::views::readAs<MpJoinTablePokerResponseMessage>(reply).getLstCard(m_runningBoard);
}

void PokerScene::drawCardsWhenResumeGame(const std::string& currentUser, uint64_t pot) {
    BettingState& state = mutableState();
    state.pot = pot;
    screenNodes().potLabel->setString(WSupport::convertMoneyAndAddDot64(pot));
    loadPlayerRegency();
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Counts the sprites used so far. Here a player's two cards are neighbours in m_holes, whereas
    // the deal spreads them over two passes; the tags make both layouts work alike in holesOf.
    int next = 0;
    for (const StructTaLaPlayer& player : players()) {
        // Seated but not dealt into this game: the test is the card list.
        if (player.userName == own && player.cards.empty()) {
            state.playing = false;
            ToastLayer::getInstance()->push_back(text("txt_gaming_playing"));
        }
        if (player.userName == own && player.userName == currentUser) {
            screenNodes().callCaption->setString(text("txt_lieng_follow"));
            showActionButtons();
        }
        const int s = screenSeatOfUser(player.userName);
        BettingSeat* seat = s < 0 ? nullptr : seatAt(s);
        if (!seat || !seat->avatar)
            continue;
        // Zero is written first so that a player without a stake does not keep an amount shown
        // earlier.
        seat->avatar->setBetsMoney(0);
        if (player.stake > 0)
            seat->avatar->setBetsMoney(player.stake);
        if (player.state != 4) {
            seat->avatar->setState(1, player.state);
            seat->avatar->showState();
        }
        // Anything but a full pair lays no cards, though the player's stake and state above are
        // still shown.
        if (player.cards.size() == 2) {
            for (int r = 1; r <= 2; ++r) {
                if (next >= kHoleCards) {
                    engine::Log::print("PokerScene: the running game needs more than %d hole cards\n",
                                       kHoleCards);
                    // Leaves only the loop over this player's two cards; the players after him
                    // still get their stakes and states.
                    break;
                }
                CardItem* card = m_holes[static_cast<size_t>(next)];
                const StructCard& face = player.cards[static_cast<size_t>(r - 1)];
                card->stopAllActions();
                card->setColor(kWhite);
                card->downCard();
                // The own cards alone are turned up, and they stay face down when his state is 0.
                if (player.userName == own && player.state != 0 && isCard(face))
                    showFace(card, face);
                card->setTag(s);
                card->setVisible(true);
                card->setZOrder(fansLeft(s) ? kCardZ - next : kCardZ + next);
                card->setPosition(holeTarget(s, r));
                card->setPositionPrivate(holeTarget(s, r));
                ++next;
            }
        }
        layChip();
    }
    // Skipped when the own player was found above to have no cards, since that clears the playing
    // flag.
    if (state.playing)
        UserInfo::getInstance()->setLstPlayer(players());
    m_communityCount = 0;
    for (size_t i = 0; i < m_runningBoard.size() && i < static_cast<size_t>(kCommunityCards); ++i) {
        CardItem* card = m_board[i];
        card->stopAllActions();
        showFace(card, m_runningBoard[i]);
        card->setVisible(true);
        // Laid without animation at the height where a turned card comes to rest: home is 100
        // above the middle, less the drop of 50. The count rises with each card, so the next
        // community notify continues in the following slot.
        card->setPosition(communityHome(static_cast<int>(i)).x, getVisibleSize().height / 2 + kBoardDrop);
        ++m_communityCount;
    }
}
