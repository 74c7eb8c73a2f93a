// The card table's jackpot icon: its sliding box with the amount, the help and the winners.
#include "tables/common/IconHuInGame.h"

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/WSupport.h"
#include "mplib/MpViews.h"
#include "mplib/connection/MpRequest.h"
#include "overlay/TopLayer.h"

namespace {

// The slide's own action tag, so a quick second tap replaces the first slide.
constexpr int kSlideTag = 2;
// The stars drift this far right and back, each way in this many seconds.
constexpr float kStarDrift = 20;
constexpr float kStarDriftSeconds = 1.9f;

WButtonSprite* addButton(engine::Node* parent, const char* picture, const engine::Vec2& at) {
    WButtonSprite* button = WButtonSprite::create(picture, "");
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(at);
    parent->addChild(button);
    return button;
}

// The jackpot winners' request, which carries the token alone.
struct WinnersRequest : MpRequestMessage {
    WinnersRequest() : MpRequestMessage(IconHuInGame::kWinnersRequest) {}
};

engine::Action* eased(engine::Action* action) {
    engine::Action* ease = engine::Ease::create(action, engine::Easing::QuarticInOut);
    ease->setTag(kSlideTag);
    return ease;
}

}  // namespace

IconHuInGame* IconHuInGame::create() {
    return engine::makeNode<IconHuInGame>();
}

bool IconHuInGame::init() {
    // The icon's own pictures are empty: what shows is the box and the buttons on it.
    if (!WSprite::init() || !WButtonSprite::init("", ""))
        return false;
    initIcon();
    return true;
}

void IconHuInGame::initIcon() {
    m_box = engine::Sprite::create(kBoxPicture);
    m_box->setAnchorPoint(engine::Vec2(1, 0.5f));
    m_box->setPosition(0, 0);
    m_box->setScaleX(0);
    m_box->setScaleY(1);
    m_box->setVisible(false);
    addChild(m_box);
    const engine::Size box = m_box->getContentSize();

    // Empty until the table hands it the hall's amount: a made-up figure would read as the jackpot.
    m_amount = engine::Label::createWithBMFont("font.fnt", "");
    m_amount->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_amount->setScale(0.42f);
    m_amount->setPosition(box.width / 2 - 37, box.height / 2);
    // Above the stars that drift around it, so that they never hide a digit.
    m_box->addChild(m_amount, 1);

    m_icon = WButtonSprite::create(kIconPicture, "");
    m_icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_icon->setPosition(-25, m_icon->getContentSize().height / 2);
    m_icon->setOnTouchFunc([this] { btnArrowclicked(); });
    addChild(m_icon);

    m_stars = engine::ParticleSystem::createWithTotalParticles(12);
    m_stars->setPicture(kStarPicture);
    m_stars->setLife(1.2f);
    m_stars->setLifeVar(0.4f);
    m_stars->setSpeed(20);
    m_stars->setSpeedVar(8);
    m_stars->setAngle(90);
    m_stars->setAngleVar(180);
    m_stars->setStartSize(10);
    m_stars->setEndSize(4);
    m_stars->setPosVar(engine::Vec2(40, 8));
    m_stars->setPosition(box.width / 2 - 10, box.height / 2);
    m_box->addChild(m_stars);
    m_stars->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kStarDriftSeconds, engine::Vec2(kStarDrift, 0)),
                                  engine::MoveBy::create(kStarDriftSeconds, engine::Vec2(-kStarDrift, 0))})));

    m_help = addButton(m_box, kHelpPicture, engine::Vec2(0, box.height / 2 + 1));
    m_help->setPositionX(box.width - m_help->getContentSize().width / 2 - 5);
    m_help->setOnTouchFunc([this] { loadHelp(); });
    m_winners = addButton(m_box, kWinnersPicture, engine::Vec2(0, box.height / 2 + 1));
    m_winners->setPositionX(m_help->getPositionX() - m_help->getContentSize().width / 2 - 2 -
                            m_winners->getContentSize().width / 2);
    m_winners->setOnTouchFunc([this] { loadArchievement(); });
}

void IconHuInGame::reloadBalance(unsigned int amount) {
    m_amount->setString(WSupport::convertMoneyAndAddDot(amount));
}

void IconHuInGame::btnArrowclicked() {
    const float slide = m_box->getContentSize().width - 10;
    m_box->stopActionByTag(kSlideTag);
    m_icon->stopActionByTag(kSlideTag);
    m_isOpen = !m_isOpen;
    // Folded to no width, the box is hidden too, so that its buttons take no touches.
    engine::Action* scale = engine::Ease::create(
        engine::ScaleTo::create(kSlideSeconds, m_isOpen ? 1.0f : 0.0f, 1.0f), engine::Easing::QuarticInOut);
    engine::Action* fold = m_isOpen ? engine::Sequence::create({engine::Show::create(), scale})
                                    : engine::Sequence::create({scale, engine::Hide::create()});
    fold->setTag(kSlideTag);
    m_box->runAction(fold);
    m_icon->runAction(
        eased(engine::MoveBy::create(kSlideSeconds, engine::Vec2(m_isOpen ? -slide : slide, 0))));
}

void IconHuInGame::loadHelp() {
    btnArrowclicked();
    TopLayer::getInstance()->showHelpHuInGame();
}

void IconHuInGame::loadArchievement() {
    btnArrowclicked();
    TopLayer::getInstance()->showProcess();
    mp::sendRequest<WinnersRequest>(true);
}
