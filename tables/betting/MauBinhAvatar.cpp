// The hand seat widget: its parts, what it shows of a record, its hand and its Xi Dzach form.
#include "tables/betting/MauBinhAvatar.h"

#include <algorithm>
#include <utility>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/MotionStreak.h"
#include "engine/ParticleSystem.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxParts.h"

namespace {

// Shows one seat from a player record it only points to, and keeps the card sprites matched by
// position with that record's cards. initAvatar builds the common parts; initXidzachAvatar must
// follow it to add the board, ring and streaks, and the calls for those parts check the form or
// the part's pointer first. Record data comes in through setStructTaLaPlayer, which refresh runs
// again on the same record. The room-master entrance is spread over frames: setRoomMaster shows
// the streaks, update moves them, and the second one's arrival brings in the icon.
const engine::Color3 kOrange(255, 150, 0);
const engine::Color3 kYellow(255, 255, 0);
// The resting scale of the mark; the pulse in showMark swings evenly around it, between 0.45 and
// 0.35.
constexpr float kMarkScale = 0.4f;
constexpr float kBoardLift = 10;
constexpr float kStreakFade = 0.4f;
constexpr float kStreakSegment = 0.5f;
constexpr float kStreakStroke = 10;
constexpr float kIconGrow = 1;
constexpr float kIconShrink = 0.25f;

WSprite* addHidden(engine::Node* parent, const char* picture, const engine::Vec2& at) {
    WSprite* sprite = box_parts::centred(WSprite::create(picture));
    sprite->setPosition(at);
    sprite->setVisible(false);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

MauBinhAvatar* MauBinhAvatar::create() {
    return engine::makeNode<MauBinhAvatar>();
}

bool MauBinhAvatar::init() {
    if (!Node::init())
        return false;
    initAvatar();
    return true;
}

MauBinhAvatar::~MauBinhAvatar() = default;

void MauBinhAvatar::initAvatar() {
    m_xidzach = false;
    // The widget stands at its centre: the frame's centre is its origin.
    WSupport::checkTextureCache(kFrame, true);
    m_frame = box_parts::centred(WSprite::create(kFrame));
    addChild(m_frame);
    buildFace(m_frame, Layout{kLabelScale, 16, 16});
    getNameLabel()->setString("--");
    getMoneyLabel()->setString("0");
    const engine::Size size = m_frame->getContentSize();
    m_readyMark = addHidden(this, kReadyMark, engine::Vec2());
    m_arrangedMark = addHidden(this, kArrangedMark, engine::Vec2());
    m_addPlayer = box_parts::centred(WButtonSprite::create(kAddPlayer, ""));
    m_addPlayer->setVisible(false);
    addChild(m_addPlayer);
    m_sameIp = addHidden(this, kSameIp, engine::Vec2());
    // The icon's size is known only once its sprite exists, so it is created at the origin and
    // moved here. Both frame and icon are centred: a frame 100 wide and an icon 20 wide give x =
    // -50 + 10 + 4 = -36, four units inside the left edge.
    const engine::Size icon = m_sameIp->getContentSize();
    m_sameIp->setPosition(
        engine::Vec2(-size.width / 2 + icon.width / 2 + 4, -size.height / 2 + icon.height / 2 + 4));
}

void MauBinhAvatar::initXidzachAvatar() {
    m_countDownRing = createRing();
    addChild(m_countDownRing);
    // The board stands behind the frame and shows its mark above the frame's top edge.
    m_pointsBoard = addHidden(this, kPointsBoard, engine::Vec2(0, kBoardLift));
    m_pointsBoard->setZOrder(-1);
    const engine::Size board = m_pointsBoard->getContentSize();
    m_markLabel = engine::Label::createWithBMFont("font.fnt", "", engine::TextHAlignment::Center);
    m_markLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_markLabel->setScale(kMarkScale);
    m_markLabel->setColor(kOrange);
    m_markLabel->setPosition(engine::Vec2(board.width / 2, board.height - 13));
    // As a child of the board the label hides and moves with it, and its position counts from the
    // board's corner, not from the seat's centre.
    m_pointsBoard->addChild(m_markLabel);
    // Set once the board and label exist, because setStructTaLaPlayer and showMark use them on the
    // strength of this flag alone. The streaks must follow before the first refresh, as
    // setRoomMaster looks them up by tag without a null check.
    m_xidzach = true;
    for (int tag : {kStreakUp, kStreakLeft}) {
        engine::MotionStreak* streak = engine::MotionStreak::create(
            kStreakFade, kStreakSegment, kStreakStroke, engine::Color3(255, 255, 255), kLight);
        streak->setColor(kYellow);
        streak->setVisible(false);
        addChild(streak, 0, tag);
    }
    scheduleUpdate();
}

void MauBinhAvatar::setStructTaLaPlayer(StructTaLaPlayer* player) {
    // Stored before the rest because sortComplete and refresh read it. The pointer is kept, not a
    // copy, so the record has to stay in place while it is bound.
    m_player = player;
    if (!player) {
        // An empty seat shows its add-player button and nothing of a player.
        if (m_xidzach)
            m_pointsBoard->setVisible(false);
        getVipIcon()->setVisible(false);
        m_frame->setVisible(false);
        getAvatarPicture()->setVisible(false);
        m_readyMark->setVisible(false);
        m_arrangedMark->setVisible(false);
        m_addPlayer->setVisible(true);
        return;
    }
    // State 2 raises the arranged flag before the mark is drawn from it below. Another state
    // leaves the flag as sortComplete last set it.
    if (!m_xidzach && player->state == 2)
        sortComplete(true);
    m_addPlayer->setVisible(false);
    m_frame->setVisible(true);
    setName(player->userName);
    setFullName(player->fullName);
    setMoneyHaved(player->balance);
    setAvatar(player->avatarId, player->facebookId);
    setVipLevel(static_cast<int>(player->vipLevel));
    getAvatarPicture()->setVisible(true);
    setRoomMaster(player->roomMaster != 0);
    m_arrangedMark->setVisible(m_arranged);
    m_readyMark->setVisible(player->ready != 0);
    // Sprites and record cards can differ in number, for instance when a record holds 13 cards and
    // no sprite has been dealt yet. Then the smaller count is 0 and nothing is touched.
    const size_t shared = std::min(player->cards.size(), m_cards.size());
    for (size_t i = 0; i < shared; ++i) {
        m_cards[i]->setCardNumber(player->cards[i].number);
        m_cards[i]->setCardType(player->cards[i].suit);
    }
}

void MauBinhAvatar::setRoomMaster(bool master) {
    // Runs on each refresh, so repeating the same answer must change nothing. In the Xi Dzach form
    // a visible icon means the host has arrived, and a visible left streak means the icon is on
    // its way.
    WSprite* icon = getHostMark();
    if (master) {
        if (icon->isVisible())
            return;
        if (!m_xidzach) {
            SeatFace::setRoomMaster(true);
            return;
        }
        // A redraw during the entrance lets it run on rather than start it again.
        if (getChildByTag(kStreakLeft)->isVisible())
            return;
        // The entrance: both streaks leave the frame's bottom right corner; the update moves them.
        for (int tag : {kStreakUp, kStreakLeft}) {
            auto* streak = static_cast<engine::MotionStreak*>(getChildByTag(tag));
            // The streak is moved while still hidden and reset afterwards, so its trail begins at
            // this corner and not at the point where the last entrance ended.
            streak->setPosition(engine::Vec2(kRight, kBottom));
            streak->reset();
            streak->setVisible(true);
        }
        return;
    }
    if (!m_xidzach) {
        SeatFace::setRoomMaster(false);
        return;
    }
    // An entrance under way stops, so the icon of a player no longer host does not arrive.
    for (int tag : {kStreakUp, kStreakLeft})
        getChildByTag(tag)->setVisible(false);
    if (!icon->isVisible() || icon->getActionByTag(kShrinkTag))
        return;
    // Ends an arrival's grow that may still be running; otherwise two actions would set the icon's
    // scale at once. The closing Hide matters too, since visibility is what the next call tests.
    icon->stopAllActions();
    engine::Action* shrink =
        engine::Sequence::create({engine::ScaleTo::create(kIconShrink, 0), engine::Hide::create()});
    shrink->setTag(kShrinkTag);
    icon->runAction(shrink);
}

void MauBinhAvatar::setIsSameIp(int flag) {
    if (flag == 0 || flag == 1)
        m_sameIp->setVisible(flag == 1);
}

void MauBinhAvatar::sortComplete(bool arranged) {
    // The flag is remembered even for an empty seat; the mark then waits until a record is bound
    // and setStructTaLaPlayer draws it.
    m_arranged = arranged;
    if (m_player)
        m_arrangedMark->setVisible(arranged);
}

void MauBinhAvatar::setOnTouch(std::function<void()> callback) {
    m_addPlayer->setOnTouchFunc(std::move(callback));
}

void MauBinhAvatar::setOnTouchAvatar(std::function<void()> callback) {
    m_frame->setOnTouchFunc(std::move(callback));
    m_frame->registerTouch();
    m_frame->enableTouch(true);
}

MauBinhCard* MauBinhAvatar::getCardatPositon(int i) const {
    // The range is tested on the signed value, since a negative position cast to size_t would turn
    // into a huge index.
    if (i < 0 || i >= countCard())
        return nullptr;
    return m_cards[static_cast<size_t>(i)];
}

void MauBinhAvatar::swapCard(int a, int b) {
    const int cards = m_player ? static_cast<int>(m_player->cards.size()) : 0;
    // Both lists must hold both positions. With 13 sprites and a record of 10 cards the bound is
    // 10, so position 11 is refused although it has a sprite.
    const int bound = std::min(countCard(), cards);
    if (a < 0 || b < 0 || a >= bound || b >= bound) {
        engine::Log::print(
            "MauBinhAvatar::swapCard: %d and %d are not both in a hand of %d sprites and %d cards\n", a, b,
            countCard(), cards);
        return;
    }
    const auto ia = static_cast<size_t>(a);
    const auto ib = static_cast<size_t>(b);
    std::swap(m_cards[ia], m_cards[ib]);
    std::swap(m_player->cards[ia], m_player->cards[ib]);
    MauBinhCard* first = m_cards[ia];
    MauBinhCard* second = m_cards[ib];
    // Index and depth belong to the place, not to the card, so they are exchanged back after the
    // sprites have changed places. Swapping places 0 and 5 with indexes 1 and 6 brings the sprite
    // numbered 6 to place 0, where it takes index 1.
    const int index = first->getIndex();
    first->setIndex(second->getIndex());
    second->setIndex(index);
    const int depth = first->getZOrder();
    first->setZOrder(second->getZOrder());
    second->setZOrder(depth);
}

void MauBinhAvatar::reSortCard() {
    if (!m_player || m_cards.size() != m_player->cards.size())
        return;
    constexpr size_t kWholeHand = 13;
    std::vector<MauBinhCard*> sorted;
    // Walks the record and looks up the sprite showing each card. The search stops at the first
    // match, so it relies on a number and suit occurring once in the hand. The first card without
    // a sprite ends the walk.
    for (size_t i = 0; i < m_player->cards.size(); ++i) {
        const StructCard& card = m_player->cards[i];
        auto found = std::find_if(m_cards.begin(), m_cards.end(), [&card](MauBinhCard* sprite) {
            return sprite->getCardNumber() == card.number && sprite->getCardType() == card.suit;
        });
        if (found == m_cards.end())
            break;
        (*found)->setIndex(static_cast<int>(i));
        sorted.push_back(*found);
    }
    // The new order is taken over as a whole or not at all. After a missing card, or with a hand
    // of another size, m_cards keeps its order, though sprites already found keep their new
    // indexes.
    if (sorted.size() == kWholeHand)
        m_cards = std::move(sorted);
}

void MauBinhAvatar::showMark(int mark) {
    if (!m_xidzach)
        return;
    WXmlReader* texts = WXmlReader::getInstance();
    // The pulse of an earlier bingo has no end of its own and would go on overwriting the scale of
    // the next text.
    m_markLabel->stopAllActions();
    // The ranges are tested from the top: 100 reads the text txt_xidzach_bingo1, 0 hides the
    // board, 18 shows the number with its text, 15 or less (negative values too) shows the fixed
    // word, and 22 to 98 show txt_xidzach_out_card.
    if (mark >= 99) {
        m_pointsBoard->setVisible(true);
        texts->setTextOf(m_markLabel, TextFormat::fill("txt_xidzach_bingo%d", mark - 99));
        m_markLabel->setScale(0);
        engine::Label* label = m_markLabel;
        m_markLabel->runAction(engine::Sequence::create(
            {engine::Ease::create(engine::ScaleTo::create(1, kMarkScale), engine::Easing::ElasticOut),
             engine::CallFunc::create([label] {
                 // Started from the callback so that the endless pulse takes over the scale after
                 // the one-second grow has finished.
                 label->runAction(engine::RepeatForever::create(engine::Sequence::create(
                     {engine::ScaleTo::create(0.5, 0.45f), engine::ScaleTo::create(0.5, 0.35f)})));
             })}));
    } else if (mark == 0) {
        m_pointsBoard->setVisible(false);
    } else {
        m_pointsBoard->setVisible(true);
        m_markLabel->setScale(kMarkScale);
        if (mark >= 16 && mark <= 21) {
            m_markLabel->setString(std::to_string(mark) + " " +
                                   texts->getNodeTextByTagName("txt_three_tree_mark_text"));
            m_markLabel->setTextKey("txt_three_tree_mark_text");
        } else if (mark <= 15) {
            m_markLabel->setString("Thua");
            m_markLabel->setTextKey("");
        } else {
            texts->setTextOf(m_markLabel, "txt_xidzach_out_card");
        }
    }
    setMain(false);
}

void MauBinhAvatar::setMarkBelow(bool below) {
    if (!m_xidzach)
        return;
    const engine::Size board = m_pointsBoard->getContentSize();
    // Board and label move together: the board shifts by its lift to the other side and the label
    // goes to the edge that now stands out. On a board 100 high the label moves from y 87 to y 13.
    m_pointsBoard->setPosition(engine::Vec2(0, below ? -kBoardLift : kBoardLift));
    m_markLabel->setPosition(engine::Vec2(board.width / 2, below ? 13 : board.height - 13));
}

bool MauBinhAvatar::isShowMark() const {
    return m_pointsBoard && m_pointsBoard->isVisible();
}

void MauBinhAvatar::countDown(float seconds) {
    if (!m_countDownRing)
        return;
    // A countdown still running would keep writing its own percentage, so it is stopped before the
    // ring is filled again.
    m_countDownRing->stopAllActions();
    m_countDownRing->setPercentage(100);
    m_countDownRing->runAction(engine::ProgressFromTo::create(seconds, 100, 0));
}

void MauBinhAvatar::stopCount() {
    if (!m_countDownRing)
        return;
    m_countDownRing->stopAllActions();
    m_countDownRing->setPercentage(0);
}

void MauBinhAvatar::effectStar(const engine::Vec2& position) {
    constexpr int kStars = 40;
    engine::ParticleSystem* stars = engine::ParticleSystem::createWithTotalParticles(kStars);
    stars->setPicture(kStar);
    stars->setDuration(0.1f);
    // 40 stars in 0.1 seconds is a rate of 400 a second, so the whole burst leaves almost at once.
    stars->setEmissionRate(kStars / 0.1f);
    stars->setGravity(engine::Vec2(0, -200));
    stars->setSpeed(140);
    stars->setSpeedVar(40);
    // 90 degrees give or take 180 covers the full circle; gravity then pulls the stars down.
    stars->setAngle(90);
    stars->setAngleVar(180);
    stars->setLife(0.8f);
    stars->setLifeVar(0.3f);
    stars->setStartSize(20);
    stars->setEndSize(6);
    const engine::Color4F white(1, 1, 1, 0.8f);
    stars->setStartColor(white);
    stars->setEndColor(white);
    stars->setStartColorVar(engine::Color4F(0, 0, 0, 0));
    stars->setEndColorVar(engine::Color4F(0, 0, 0, 0));
    // No pointer to the burst is kept, so it has to remove itself when it has played.
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(position);
    addChild(stars, m_frame->getZOrder());
}

void MauBinhAvatar::update(float dt) {
    Node::update(dt);
    if (!m_xidzach)
        return;
    _moveStreaks();
}

void MauBinhAvatar::_moveStreaks() {
    // A fixed step a frame: the entrance takes a number of frames, whatever their length.
    for (int tag : {kStreakUp, kStreakLeft}) {
        engine::Node* streak = getChildByTag(tag);
        if (!streak) {
            getHostMark()->setVisible(true);
            continue;
        }
        if (!streak->isVisible())
            continue;
        engine::Vec2 at = streak->getPosition();
        // This streak climbs first, then runs left; the other runs left, then climbs. From (51,
        // -48) in steps of 8 the climb takes 12 frames (to 48) and the run 13 (to -53), so both
        // end after 25 frames at (-53, 48).
        if (tag == kStreakUp) {
            if (at.y < kTop)
                at.y += kStreakStep;
            else
                at.x -= kStreakStep;
            streak->setPosition(at);
            if (at.x <= kLeft)
                streak->setVisible(false);
            continue;
        }
        if (at.x > kLeft)
            at.x -= kStreakStep;
        else
            at.y += kStreakStep;
        streak->setPosition(at);
        if (at.y >= kTop) {
            // Hidden before the icon arrives, so the next frame skips this streak and the arrival
            // happens once per entrance.
            streak->setVisible(false);
            _roomMasterArrives();
        }
    }
}

void MauBinhAvatar::_roomMasterArrives() {
    effectStar(engine::Vec2(kStarX, kTop));
    WSprite* icon = getHostMark();
    // A shrink still running would end by hiding the icon again. Scale 0 is set before the icon
    // becomes visible, so it does not flash at full size.
    icon->stopAllActions();
    icon->setScale(0);
    icon->setVisible(true);
    icon->runAction(engine::Ease::create(engine::ScaleTo::create(kIconGrow, 1), engine::Easing::ElasticOut));
}

const engine::Size& MauBinhAvatar::getContentSize() const {
    // The widget is as large as its frame. The fallback serves calls made before initAvatar has
    // created the frame.
    return m_frame ? m_frame->getContentSize() : Node::getContentSize();
}
