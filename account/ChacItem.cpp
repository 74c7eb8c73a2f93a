// The top-up list row: its three kinds, the card flip of an SMS row and the platform's roads.
#include "account/ChacItem.h"

#include <algorithm>

#include "engine/ActionCompose.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "kit/TextFormat.h"
#include "kit/WAudioControl.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"

namespace {
// Builds one row of a top-up list as a small tree of sprites and answers the taps on it. The parts
// are made once in init, apart from the plate's icon; one of the three set methods then fills them
// and records what sort of row it is, which itemClicked reads to choose between handing over an
// offer, starting a purchase and turning the card. The turn is a group of timed actions on the
// face, and the back it uncovers passes the SMS texts to the platform. The owner takes part
// through callbacks, which may be left unset.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);
constexpr const char* kClick = "snd_button_clicked.mp3";
constexpr int kHighestPicture = 5;
// The back face is drawn over everything else on the face.
constexpr int kBackOrder = 10;

engine::Label* label(float scale) {
    engine::Label* made = engine::Label::createWithBMFont("font.fnt", "0");
    made->setAnchorPoint(kCentre);
    made->setScale(scale);
    return made;
}

WSprite* centred(const std::string& picture) {
    // An empty name gives a sprite without a picture, for parts whose frame is set later, when the
    // row is filled.
    WSprite* sprite = picture.empty() ? WSprite::create() : WSprite::create(picture);
    sprite->setAnchorPoint(kCentre);
    return sprite;
}

// "19.99 $" for 1999 hundredths, counted in whole numbers so that every price reads exactly.
std::string dollars(uint32_t hundredths) {
    // The two-digit padding keeps the zero of small remainders: 1905 reads "19.05 $" and 5 reads
    // "0.05 $".
    return TextFormat::fill("%u.%02u $", hundredths / 100, hundredths % 100);
}
}  // namespace

ChacItem* ChacItem::create(unsigned char faceType) {
    return engine::makeNode<ChacItem>(faceType);
}

int ChacItem::pictureNumber(unsigned char index) {
    // The index is widened to int before the addition, so 255 becomes 256 and the modulo brings it
    // to 0. Index 0 gives 1, 3 gives 4, and 4 to 254 all give 5.
    return std::min((index + 1) % 256, kHighestPicture);
}

bool ChacItem::init() {
    if (!WSprite::init())
        return false;
    const char* facePicture =
        m_faceType == kSmsFace ? "img_charge_item_bg_normal_sms.png" : "img_charge_item_bg_normal.png";
    m_face = WButtonSprite::create(facePicture, "");
    m_face->setAnchorPoint(kCentre);
    // The card is centred on the row's own origin, so a list places a row by the middle of its
    // card.
    m_face->setPosition(0, 0);
    m_face->enableSwallow(false);
    m_face->setOnTouchFunc([this] { itemClicked(); });
    addChild(m_face);
    const engine::Size face = m_face->getContentSize();

    m_picture = centred("");
    m_picture->setPosition(face.width / 2, face.height / 2 + 20);
    m_face->addChild(m_picture);
    m_icon = centred("img_task_2.png");
    const engine::Size icon = m_icon->getContentSize();
    m_icon->setPosition(icon.width / 2 + 5, icon.height / 2 + 3);
    m_face->addChild(m_icon);
    m_amount = label(0.4f);
    // Anchored at its left edge, so that a longer amount grows to the right and keeps its distance
    // from the icon.
    m_amount->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_amount->setColor(kYellow);
    m_amount->setPosition(m_icon->getPositionX() + icon.width / 2 + 15, m_icon->getPositionY());
    m_face->addChild(m_amount);

    m_plate = centred("img_charge_item_money_bg.png");
    const engine::Size plate = m_plate->getContentSize();
    // The plate is a child of the row and not of the face, so it stays still while the card turns.
    // With a face 200 high and a plate 40 high its centre lies at -130.
    m_plate->setPosition(0, -face.height / 2 - plate.height / 2 - 10);
    addChild(m_plate);
    m_price = label(0.4f);
    m_price->setPosition(plate.width / 2 - 15, plate.height / 2);
    m_plate->addChild(m_price, 1);

    m_badge = centred("img_charge_sale.png");
    const engine::Size badge = m_badge->getContentSize();
    m_badge->setPosition(face.width - badge.width / 2, face.height - badge.height / 2);
    m_face->addChild(m_badge);
    m_bonus = label(0.4f);
    m_bonus->setPosition(badge.width * 2 / 3, badge.height * 2 / 3);
    m_badge->addChild(m_bonus);

    m_back = WButtonSprite::create("img_charge_item_bg_tn.png", "");
    m_back->setAnchorPoint(kCentre);
    m_back->setVisible(false);
    m_back->enableSwallow(false);
    m_back->setScaleX(-1);
    m_back->setPosition(face.width / 2, face.height / 2);
    m_back->setOnTouchFunc([this] { sendEtemetClicked(); });
    // As a child of the face the back turns with it and needs no rotation of its own.
    m_face->addChild(m_back, kBackOrder);
    const engine::Size back = m_back->getContentSize();
    m_backLabel = label(0.6f);
    // The turned face mirrors what it holds and the mirrored back mirrors it again: the label
    // itself stays unmirrored, so that it reads right once the face has turned.
    m_backLabel->setPosition(back.width / 2, m_backLabel->getContentSize().height * 0.3f + 5);
    m_back->addChild(m_backLabel);
    return true;
}

void ChacItem::_showPicture(bool chip, unsigned char index) {
    m_picture->setFrame(
        TextFormat::fill(chip ? "img_charge_chip%d.png" : "img_charge_coin%d.png", pictureNumber(index)));
}

void ChacItem::_showBonus(unsigned char percent) {
    // The bonus label is a child of the badge, so at zero percent it disappears with it and its
    // old text does no harm.
    m_badge->setVisible(percent != 0);
    if (percent != 0)
        m_bonus->setString(TextFormat::fill("+%d%%", static_cast<int>(percent)));
}

void ChacItem::setEtemetInfo(unsigned char index, bool chip, StructEtemetInfo package) {
    m_etemet = std::move(package);
    m_kind = kSmsRow;
    _showPicture(chip, index);
    m_icon->setFrame(chip ? "img_charge_chip_icon.png" : "img_charge_coin_icon.png");
    m_icon->setVisible(false);
    m_amount->setString(WSupport::convertMoneyAndAddDot(m_etemet.amount));
    m_price->setString(WSupport::convertMoneyAndAddDot(m_etemet.price) +
                       WXmlReader::getInstance()->getNodeTextByTagName("txt_rechac_vnd"));
    // An SMS row has no icon on its plate, so the price moves from the offset place init gave it
    // to the middle.
    m_price->setPositionX(m_plate->getContentSize().width / 2);
    _showBonus(m_etemet.bonus);
    m_backLabel->setString(m_etemet.smsText2);
    // The height is read again after the text is set, because it depends on the text.
    m_backLabel->setPositionY(m_backLabel->getContentSize().height * 0.3f + 5);
}

void ChacItem::setVisaInfo(unsigned char index, bool chip, StructVISAInfo package) {
    m_visa = std::move(package);
    m_kind = kPaidRow;
    _showPicture(chip, index);
    m_icon->setFrame(chip ? "img_task_2.png" : "img_charge_coin_icon.png");
    m_icon->setVisible(true);
    m_amount->setString(WSupport::convertMoneyAndAddDot(m_visa.amount));
    m_price->setString(dollars(m_visa.price));
    m_price->setPositionX(m_face->getContentSize().width / 2);
    _showBonus(m_visa.bonus);
}

void ChacItem::setExchangeInfo(unsigned char kind, unsigned char index, StructXMoney offer) {
    m_offer = std::move(offer);
    // Made at the first exchange offer, as the other rows have no use for it. A second call finds
    // it and only changes its frame, so the plate does not collect icons.
    if (!m_plateIcon) {
        m_plateIcon = centred("");
        m_plate->addChild(m_plateIcon, 1);
    }
    m_plateIcon->setFrame(kind == kCoinOffer ? "img_task_2.png" : "img_task_1.png");
    const engine::Size plate = m_plate->getContentSize();
    m_plateIcon->setPosition(plate.width - m_plateIcon->getContentSize().width / 2, plate.height / 2);
    m_kind = kPaidRow;
    // The kind is the same as that of a card-payment row; this flag is what tells the two apart,
    // and itemClicked tests it before the kind.
    m_exchange = true;
    _showPicture(kind != kCoinOffer, index);
    m_icon->setVisible(false);
    m_amount->setString(WSupport::convertMoneyAndAddDot(m_offer.value));
    m_price->setString(WSupport::convertMoneyAndAddDot(m_offer.price));
    m_badge->setVisible(false);
}

void ChacItem::_notAvailable() {
    ToastLayer::getInstance()->push_back(WXmlReader::getInstance()->getNodeTextByTagName(kNotAvailableKey));
}

// The click sounds for every row. After that the order of the tests decides: a black-market row
// stops first, then come exchange rows, then card-payment rows, and what is left is an SMS row,
// which turns over.
void ChacItem::itemClicked() {
    WAudioControl::getInstance()->playEffectSound(kClick, false, nullptr);
    if (m_isBlackMarket)
        return;
    if (m_exchange) {
        m_face->enableTouch(true);
        // Gold equal to the price is enough: 500 against 500 hands the offer over, 499 brings the
        // message. Nothing is deducted here; the owner gets the offer and carries on from there.
        if (UserInfo::getInstance()->getBalanceGold() < m_offer.price) {
            TopLayer::getInstance()->notificationInClient(kNotEnoughGold, m_funcReChac, nullptr);
            return;
        }
        if (m_funcExchange)
            m_funcExchange(m_offer);
        return;
    }
    if (m_kind != kSmsRow) {
        // The platform ends the purchase with the server; nothing is credited here.
        if (!WHelper::getInstance()->showInapp(UserInfo::getInstance()->getUserName(), m_visa.packageId))
            _notAvailable();
        return;
    }
    // The face takes no taps until the last action below turns them on again, so a second tap
    // cannot start another set of turns over the first. The back is a button of its own and is not
    // switched off here.
    m_face->enableTouch(false);
    const engine::Vec3 halfTurn(0, 180, 0);
    // The five actions start together, so each delay counts from the tap. The face turns from 0 to
    // 0.3 s and the back appears at 0.15 s, when the card stands edge-on. It turns again from 7.0
    // to 7.3 s, and the back goes at 7.15 s. The two half turns add up to 360 degrees, which
    // leaves the face as it began.
    m_face->runAction(engine::RotateBy::create(kTurnSeconds, halfTurn));
    m_face->runAction(
        engine::Sequence::create({engine::DelayTime::create(kBackShowsAfter),
                                  engine::CallFunc::create([this] { m_back->setVisible(true); })}));
    m_face->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTurnsBackAfter), engine::RotateBy::create(kTurnSeconds, halfTurn)}));
    m_face->runAction(
        engine::Sequence::create({engine::DelayTime::create(kBackHidesAfter),
                                  engine::CallFunc::create([this] { m_back->setVisible(false); })}));
    m_face->runAction(
        engine::Sequence::create({engine::DelayTime::create(kTurnedSeconds), engine::CallFunc::create([this] {
                                      // Touch returns before the owner is told, so the callback
                                      // finds a row that can be tapped again.
                                      m_face->enableTouch(true);
                                      if (m_funcRoolBack)
                                          m_funcRoolBack();
                                  })}));
    // Called at the tap and not after the turn, so the owner can show the texts while the card is
    // still moving.
    if (m_funcShowSyntax)
        m_funcShowSyntax(m_etemet.smsText1, m_etemet.smsText2,
                         WSupport::convertMoneyAndAddDot(m_etemet.price));
}

void ChacItem::sendEtemetClicked() {
    if (!WHelper::getInstance()->showTopUp(m_etemet.smsText1, m_etemet.smsText2))
        _notAvailable();
}

void ChacItem::itemUnClicked() {
    m_back->setVisible(false);
    m_back->setScaleX(-1);
    // RotateTo takes an absolute angle, so the target is upright whatever the face's angle is now;
    // RotateBy would add to it.
    m_face->runAction(engine::RotateTo::create(0.01, engine::Vec3(0, 0, 0)));
    m_face->enableTouch(true);
}
