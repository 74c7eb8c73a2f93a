// The card sprite.
#include "tables/common/CardItem.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/ActionInterval.h"
#include "engine/Stage.h"
#include "kit/WSupport.h"
#include "state/Config.h"
#include "state/UserInfo.h"

namespace {

constexpr const char* kBackground = "img_card_bg.png";
constexpr const char* kBack = "img_card_up.png";
// The back of the cards in the rooms of the gold currency (other than the first room level).
constexpr const char* kBackGold = "img_card_up1.png";
constexpr const char* kEatMark = "img_card_eat.png";
constexpr const char* kDeckMark = "img_card_deck.png";
constexpr int kPipCount = 10;
constexpr int kBackZ = 10;
const engine::Vec2 kCentreAnchor(0.5f, 0.5f);
// Beyond this distance from its target a card counts as moving.
constexpr float kMovingDistance = 10;
// The slow-rate glide restarts only for a target this far from the one it runs to.
constexpr float kRetargetDistance = 5;
// Points a second of the slow-rate glide, and its longest run.
constexpr float kGlideSpeed = 1200;
constexpr float kGlideLongest = 0.1f;

// The picture of a numbered family ("img_card_%d.png" and the like).
std::string numbered(const char* pattern, int n) {
    // The buffer holds the longest result: 11 characters of prefix, up to 11 for a 32-bit int with
    // its sign, 4 of extension and the terminator make 27.
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

std::string rankPicture(int number) {
    return numbered("img_card_%d.png", number);
}

std::string suitPicture(int suit) {
    return numbered("img_card_0_%d.png", suit);
}

std::string courtPicture(int index) {
    return numbered("img_card_c_%d.png", index);
}

// Decides both the tint of the ranks and which of the two court pictures is used. Suit 0, the
// unset one, counts as not black.
bool isBlack(int suit) {
    return suit == 3 || suit == 4;
}

}  // namespace

// The two setters write to sprites that init builds, so they can only come after makeNode. Passing
// 0 marks the card as having no number and no suit, while the pictures chosen in init stay in
// place.
CardItem* CardItem::create() {
    CardItem* card = engine::makeNode<CardItem>();
    card->setCardNumber(0);
    card->setCardType(0);
    return card;
}

// A null picture gives an empty sprite, for a part whose frame is chosen later. The centre anchor
// is why the positions in init add half of a part's drawn size to reach an edge.
engine::Sprite* CardItem::_addPart(const char* picture, bool shown) {
    engine::Sprite* part =
        picture ? engine::Sprite::createWithSpriteFrameName(picture) : engine::Sprite::create();
    part->setAnchorPoint(kCentreAnchor);
    part->setVisible(shown);
    addChild(part);
    return part;
}

bool CardItem::init() {
    if (!WSprite::init())
        return false;
    setAnchorPoint(kCentreAnchor);
    WSupport::checkTextureCache(kBackground, true);
    setFrame(kBackground, true);
    // Read after the background frame is set, because the parts are laid out from the size that
    // picture gives the card.
    const engine::Size size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    const float s = getScale();

    m_court = _addPart(nullptr, false);
    m_court->setPosition(engine::Vec2(w / 2, h / 2));

    const std::string rank = rankPicture(m_cardNumber);
    m_topRank = _addPart(rank.c_str(), true);
    const engine::Size rankSize = m_topRank->getContentSize();
    m_topRank->setScale(0.8f);
    // Half the drawn size puts the picture flush with the top left corner, then the offset moves
    // it inwards. A 40 by 50 rank at card scale 1 is centred at x 16 + 10 = 26 and y h - 20 - 8 =
    // h - 28.
    m_topRank->setPosition(engine::Vec2(rankSize.width * 0.8f / 2, h - rankSize.height * 0.8f / 2) +
                           engine::Vec2(10 * s, -8 * s));

    const std::string suit = suitPicture(m_cardType);
    m_topSuit = _addPart(suit.c_str(), true);
    const engine::Size suitSize = m_topSuit->getContentSize();
    // Makes the suit 80% as wide as the drawn rank. With a rank 50 wide, drawn at 40, and a suit
    // 40 wide, the scale is 0.8 and the suit is drawn at 32. A picture without width gets scale 1
    // instead of a division by zero.
    const float cornerSuitScale = suitSize.width > 0 ? rankSize.width * 0.8f * 0.8f / suitSize.width : 1;
    m_topSuit->setScale(cornerSuitScale);
    m_topSuit->setPosition(
        m_topRank->getPosition() +
        engine::Vec2(0, -(rankSize.height * 0.8f / 2) - (suitSize.height * cornerSuitScale / 2)));

    m_bottomRank = _addPart(rank.c_str(), true);
    m_bottomRank->setScale(0.8f);
    m_bottomRank->setFlippedY(true);
    m_bottomRank->setPosition(engine::Vec2(w - rankSize.width / 2, rankSize.height / 2) +
                              engine::Vec2(-10, 8));

    m_bottomSuit = _addPart(suit.c_str(), true);
    m_bottomSuit->setFlippedY(true);
    m_bottomSuit->setScale(cornerSuitScale);
    m_bottomSuit->setPosition(
        m_bottomRank->getPosition() +
        engine::Vec2(0, rankSize.height * 0.8f / 2 + suitSize.height * cornerSuitScale / 2));

    m_back = _addPart(kBack, false);
    m_back->setPosition(engine::Vec2(w / 2, h / 2));
    // The back lies above the other parts, so showing it is enough to cover the face and no face
    // part has to be hidden.
    m_back->setZOrder(kBackZ);
    _chooseBack();

    m_bigSuit = _addPart(suit.c_str(), false);
    // The large suit spans three quarters of the card: on a card 160 wide a suit 40 wide gets
    // scale 3 and is drawn at 120.
    const float bigScale = suitSize.width > 0 ? w * 0.75f / suitSize.width : 1;
    m_bigSuit->setScale(bigScale);
    m_bigSuit->setPosition(engine::Vec2(w - suitSize.width * bigScale / 2, suitSize.height * bigScale / 2) +
                           engine::Vec2(-15, 11));

    m_deckMark = _addPart(kDeckMark, false);
    m_deckMark->setPosition(engine::Vec2(w / 2, h / 2));
    m_eatMark = _addPart(kEatMark, false);
    m_eatMark->setPosition(engine::Vec2(w / 2, h / 2));

    m_pips.clear();
    for (int i = 0; i < kPipCount; ++i) {
        engine::Sprite* pip = _addPart(rank.c_str(), false);
        pip->setScale(0.95f);
        m_pips.emplace_back(pip);
    }

    // These come last because they touch every part, the pips included. They settle whether the
    // court picture or the large suit shows, and the tint of the ranks.
    setCardNumber(m_cardNumber);
    setCardType(m_cardType);
    return true;
}

void CardItem::_chooseBack() {
    const bool goldRoom = UserInfo::getInstance()->getRoomLevel() != 1 &&
                          configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    m_back->setSpriteFrame(goldRoom ? kBackGold : kBack);
}

void CardItem::_chooseCourt() {
    if (m_cardNumber <= 10) {
        m_court->setSpriteFrame(courtPicture(1));
        return;
    }
    // Each court number has two pictures, the black one first: 11 gives 1 or 2, 12 gives 3 or 4,
    // 13 gives 5 or 6. A 12 of suit 3 is therefore picture 3, and a 12 of suit 1 picture 4.
    const int index = (m_cardNumber - 11) * 2 + (isBlack(m_cardType) ? 1 : 2);
    m_court->setSpriteFrame(courtPicture(index));
}

bool CardItem::_pipLayoutInForce() const {
    return m_pipLayout && getScale() >= 0.25f;
}

void CardItem::_sortCenterType() {
    // The pip arrangement per number is not reachable: no card turns the pip layout on.
    for (const auto& pip : m_pips) {
        pip->setVisible(false);
        pip->setFlippedY(false);
    }
}

// A number outside 1 to 13 is stored as 0 and leaves the rank pictures as they were. The court
// picture depends on number and suit together, so both setters choose it again and may be called
// in either order.
void CardItem::setCardNumber(int number) {
    if (number >= 1 && number <= 13) {
        m_cardNumber = number;
        const std::string rank = rankPicture(number);
        m_topRank->setSpriteFrame(rank);
        m_bottomRank->setSpriteFrame(rank);
    } else {
        m_cardNumber = 0;
    }
    m_court->setVisible(m_cardNumber > 10);
    m_bigSuit->setVisible(m_cardNumber <= 10 && !_pipLayoutInForce());
    _chooseCourt();
    _sortCenterType();
}

void CardItem::setCardType(int type) {
    // An unknown suit only clears the stored value: the pictures and the tint of the previous suit
    // remain.
    if (type < 1 || type > 4) {
        m_cardType = 0;
        return;
    }
    m_cardType = type;
    const std::string suit = suitPicture(type);
    m_topSuit->setSpriteFrame(suit);
    m_bottomSuit->setSpriteFrame(suit);
    m_bigSuit->setSpriteFrame(suit);
    _chooseCourt();
    // The rank pictures are drawn red; black suits tint them black.
    const engine::Color3 tint = isBlack(type) ? engine::Color3::black() : engine::Color3::white();
    m_topRank->setColor(tint);
    m_bottomRank->setColor(tint);
    for (const auto& pip : m_pips) {
        pip->setColor(tint);
        pip->setSpriteFrame(suit);
    }
}

void CardItem::upCard() {
    m_back->setVisible(false);
}

void CardItem::downCard() {
    m_back->setVisible(true);
}

// The visibility of the back is the only record of which side is up. The opacity and fade methods
// decide by it.
bool CardItem::isFaceDown() const {
    return m_back->isVisible();
}

void CardItem::flipBackSide() {
    m_back->setRotation3D(engine::Vec3(0, 180, 0));
}

// The marks show only on a main card, but their flags are kept either way. Applying both setters
// again brings the display in line with the stored flags.
void CardItem::setCardMain(bool main) {
    if (main == m_cardMain)
        return;
    m_cardMain = main;
    setCardEat(m_cardEat);
    setCardDeck(m_cardDeck);
}

// An eaten card also gets the deck flag. Clearing the eaten flag does not clear that one, so reset
// makes a separate call for it.
void CardItem::setCardEat(bool eaten) {
    m_cardEat = eaten;
    m_eatMark->setVisible(eaten && m_cardMain);
    if (eaten)
        setCardDeck(true);
}

void CardItem::setCardDeck(bool deck) {
    m_cardDeck = deck;
    m_deckMark->setVisible(deck && m_cardMain);
}

// Leaves out the back and the card's own background, so callers treat those two separately. The
// pointers are borrowed from the card and must not outlive it.
std::vector<engine::Sprite*> CardItem::faceParts() const {
    std::vector<engine::Sprite*> parts{m_court,      m_topRank, m_bottomRank, m_topSuit,
                                       m_bottomSuit, m_bigSuit, m_eatMark,    m_deckMark};
    for (const auto& pip : m_pips)
        parts.push_back(pip.get());
    return parts;
}

void CardItem::reset() {
    setCardEat(false);
    setCardDeck(false);
    setCardMain(false);
    m_cardLock = false;
    m_cardMove = true;
    setCardNumber(1);
    setCardType(1);
    downCard();
    m_lastGlideTarget = engine::Vec2();
    // Calls the Node version because the card is face down by now: its own setOpacity would put
    // the whole face at 0 instead of restoring both sides to 255.
    Node::setOpacity(255);
    m_back->setOpacity(255);
    for (engine::Sprite* part : faceParts())
        part->setOpacity(255);
}

// Only the side that is up gets the value: face down with 128, the back becomes 128 and the face
// 0. The side is picked at the time of the call, so after turning the card the opacity has to be
// set again.
void CardItem::setOpacity(uint8_t opacity) {
    const bool faceDown = isFaceDown();
    const uint8_t face = faceDown ? 0 : opacity;
    Node::setOpacity(face);
    for (engine::Sprite* part : faceParts())
        part->setOpacity(face);
    m_back->setOpacity(faceDown ? opacity : 0);
}

// The shown side fades from the opacity it has, which is not set here, so a fade-in is visible
// only if the caller lowered it beforehand. Face up, the background and each part run their own
// action, hidden parts too, so that they match if shown later.
void CardItem::runOpacityFadeInOut(float duration, bool fadeIn) {
    const uint8_t to = fadeIn ? 255 : 0;
    if (isFaceDown()) {
        for (engine::Sprite* part : faceParts())
            part->setOpacity(0);
        m_back->runAction(engine::FadeTo::create(duration, to));
        return;
    }
    m_back->setOpacity(0);
    runAction(engine::FadeTo::create(duration, to));
    for (engine::Sprite* part : faceParts())
        part->runAction(engine::FadeTo::create(duration, to));
}

// Colours the background and the court picture only. The ranks keep the tint that setCardType gave
// them by suit.
void CardItem::setColor(const engine::Color3& color) {
    WSprite::setColor(color);
    m_court->setColor(color);
}

void CardItem::setScale(float scale) {
    // An unchanged scale keeps the layout of init. The first real change switches to one large
    // rank and suit at the top left, and later changes keep that layout, even back to the first
    // scale.
    if (scale == getScale())
        return;
    WSprite::setScale(scale);
    if (_pipLayoutInForce())
        return;
    const float s = scale;
    const float h = getContentSize().height;
    m_bigSuit->setVisible(true);
    const engine::Size rankSize = m_topRank->getContentSize();
    m_topRank->setScale(1.6f);
    m_topRank->setPosition(engine::Vec2(rankSize.width * 1.6f / 2 + 5, h - rankSize.height * 1.6f / 2) +
                           engine::Vec2(10 * s, -10 * s));
    const engine::Size suitSize = m_topSuit->getContentSize();
    // Here the suit takes 90% of the drawn rank width: a rank 50 wide is drawn at 80, so a suit 40
    // wide gets scale 1.8 and is drawn at 72.
    const float suitScale = suitSize.width > 0 ? rankSize.width * 1.6f * 0.9f / suitSize.width : 1;
    m_topSuit->setScale(suitScale);
    m_topSuit->setPosition(
        m_topRank->getPosition() +
        engine::Vec2(0, -(rankSize.height * 1.6f / 2) - (suitSize.height * suitScale / 2)) +
        engine::Vec2(0, 20 * s));
    m_bottomRank->setVisible(false);
    m_bottomSuit->setVisible(false);
    m_back->setPosition(engine::Vec2(getContentSize().width / 2, h / 2));
    _sortCenterType();
    // Court cards hide the large suit, as in setCardNumber, since their picture takes its place.
    m_bigSuit->setVisible(m_cardNumber <= 10);
}

void CardItem::update(float) {
    m_animationInterval = static_cast<float>(engine::Stage::instance().getFrameInterval());
    // A zero interval would divide by zero, so the last known rate stays in use.
    if (m_animationInterval != 0)
        m_fps = 1 / m_animationInterval;
    if (!m_cardMove)
        return;
    if (m_fps >= kStepGlideFps) {
        m_lastGlideTarget = engine::Vec2();
        stopActionByTag(kGlideActionTag);
        const engine::Vec2 position = getPosition();
        // Covers a fraction of the remaining way each frame, so the card slows as it arrives. At
        // 60 frames a second the divisor is 8: 80 points away it moves 10, then 8.75. At 30 the
        // divisor is 4, which keeps the speed over time similar.
        setPosition(position + (m_positionPrivate - position) / (m_fps * 8 / 60));
        return;
    }
    if (m_positionPrivate == m_lastGlideTarget)
        return;
    // Smaller shifts of the target leave the running glide alone, so it is not restarted every
    // frame. A zero vector as last target means that no glide is recorded.
    if (m_lastGlideTarget.distance(m_positionPrivate) > kRetargetDistance) {
        m_lastGlideTarget = m_positionPrivate;
        stopActionByTag(kGlideActionTag);
        // A card 60 points away takes 0.05 seconds. From 120 points on, the limit of 0.1 applies
        // and the card travels faster instead of longer.
        const float duration =
            std::min(getPosition().distance(m_positionPrivate) / kGlideSpeed, kGlideLongest);
        engine::Action* glide = engine::MoveTo::create(duration, m_positionPrivate);
        glide->setTag(kGlideActionTag);
        runAction(glide);
    }
}

// A hidden card counts as moving whatever its distance.
bool CardItem::isMove() {
    return !isVisible() || getDistance() > kMovingDistance;
}

float CardItem::getDistance() {
    return getPosition().distance(m_positionPrivate);
}

// Forgets the recorded glide target, so the next slow-rate update can start a glide to the same
// place again.
void CardItem::clearPosTemp() {
    m_lastGlideTarget = engine::Vec2();
}

void CardItem::updatePositionNow() {
    setPosition(m_positionPrivate);
    // Recording the target as already reached keeps the slow-rate branch of update from starting a
    // glide to it.
    m_lastGlideTarget = m_positionPrivate;
}
