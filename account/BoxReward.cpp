// The reward detail box.
#include "account/BoxReward.h"

#include "engine/Stage.h"
#include "kit/ImageDownloadManager.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "kit/WSupport.h"
#include "overlay/BoxParts.h"
#include "overlay/ToastLayer.h"
#include "overlay/TopLayer.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/MiniHomeIcon.h"

namespace {
using box_parts::centred;
using box_parts::clickSound;
using box_parts::text;
// Shows one reward on a dimmed panel with five fields about the player, and turns a tap on the
// reward button into a claim. initBox builds the pieces once; showItemDetail refills them and park
// puts the box away, so one node serves reward after reward. Each row has a label and an edit box
// on the same spot, and btnEditClicked and _showValues swap them. Typed text goes through
// editBoxTextChanged into the labels, from which the claim is read. btnRewardClicked uses the
// price and code that showItemDetail stored, so that call must come first.
const engine::Color3 kYellow(255, 255, 0);
const engine::Color3 kWhite(255, 255, 255);
const engine::Vec2 kLeftMiddle(0, 0.5f);
// Where the rows stand on the root panel, and their value column.
const engine::Vec2 kRowPoints[BoxReward::kRows] = {{225, 265}, {225, 207}, {225, 146}, {225, 85}, {225, 23}};
// The value label and the edit box of a row both start here, so switching between them keeps the
// text in its column.
constexpr float kValueX = 340;
const engine::Size kEditSize(257, 42);
constexpr int kLongestField = 30;
// The edit boxes' names, by which a script finds them.
const char* const kFieldNames[BoxReward::kRows] = {"reward_name", "reward_address", "reward_phone",
                                                   "reward_identity", "reward_email"};
constexpr float kRowScale = 0.4f;
}  // namespace

BoxReward* BoxReward::create() {
    return engine::makeNode<BoxReward>();
}

bool BoxReward::init() {
    if (!engine::LayerColor::init())
        return false;
    // Kept for park, which moves the box aside by this width.
    m_windowSize = engine::Stage::instance().getVisibleSize();
    setColor4(engine::Color4(0, 0, 0, 200));
    // The pieces stand at fixed points of an 800 by 480 area; the background's 400, 240 is its
    // middle.
    setContentSize(engine::Size(800, 480));
    initBox();
    return true;
}

void BoxReward::initBox() {
    m_background = centred(WSprite::create("img_reward_background.png"));
    m_background->setPosition(400, 240);
    addChild(m_background);
    const engine::Size back = m_background->getContentSize();
    m_title = centred(WSprite::create(kTitle));
    m_title->setPosition(back.width / 2 + 5, back.height - 33);
    m_background->addChild(m_title);
    _setTitle();

    m_root = centred(WSprite::create("img_reward_bg_root.png"));
    m_root->setPosition(400, 248);
    addChild(m_root);
    const engine::Size root = m_root->getContentSize();

    m_closeButton = centred(WButtonSprite::create("img_btn_3.png", ""));
    m_closeButton->setEffect(2, 1.0f);
    // Negative y puts the button under the panel: at a height of 50 its centre is at -33 and its
    // top 8 below the panel's edge.
    m_closeButton->setPosition(root.width / 2, -m_closeButton->getContentSize().height / 2 - 8);
    setTextForButton(m_closeButton, text("txt_setting_close"));
    m_closeButton->setOnTouchFunc([this] { btnCloseClicked(); });
    m_root->addChild(m_closeButton);

    m_editButton = centred(WButtonSprite::create("img_btn_edit.png", ""));
    m_editButton->setEffect(2, 1.0f);
    // The right edge ends 10 short of 637 whatever the picture's width; 265 is the height of the
    // first row.
    m_editButton->setPosition(637 - m_editButton->getContentSize().width / 2 - 10, 265);
    m_editButton->setOnTouchFunc([this] { btnEditClicked(); });
    m_root->addChild(m_editButton);

    // Rows count from 1 because the number goes into the text key and the tag, while the arrays
    // are indexed with r - 1.
    for (int r = 1; r <= kRows; ++r) {
        const engine::Vec2& point = kRowPoints[r - 1];
        const std::string key = TextFormat::fill("txt_box_reward_title_%d", r);
        engine::Label* caption = box_parts::fontLabel(text(key), kRowScale, kLeftMiddle);
        caption->setTextKey(key);
        caption->setPosition(point.x - 5, point.y);
        m_root->addChild(caption);
        engine::Label* value = box_parts::fontLabel("", kRowScale, kLeftMiddle);
        value->setColor(kYellow);
        value->setPosition(kValueX, point.y);
        m_root->addChild(value);
        m_values[r - 1] = value;
        engine::EditBox* box = engine::EditBox::create(kEditSize, "editbox_small.png");
        box->setAnchorPoint(kLeftMiddle);
        box->setPosition(kValueX, point.y);
        box->setFont("fonts/arial.ttf", 18);
        box->setFontColor(kWhite);
        box->setInputFlag(engine::EditBox::InputFlag::Sensitive);
        // The tag is how the delegate methods find the row. As it starts at 1, 0 can stand for no
        // row.
        box->setTag(r);
        box->setName(kFieldNames[r - 1]);
        box->setMaxLength(kLongestField);
        // The phone and identity numbers take the phone keyboard.
        box->setInputMode(r == 3 || r == 4 ? engine::EditBox::InputMode::PhoneNumber
                                           : engine::EditBox::InputMode::Any);
        box->setDelegate(this);
        box->setVisible(false);
        m_root->addChild(box);
        m_boxes[r - 1] = box;
    }

    m_picture = RewardItemImg::create("");
    m_picture->setFrame(kFirstPicture);
    m_picture->setScale(0.8f);
    m_picture->setPosition(110, 215);
    m_root->addChild(m_picture);
    m_name = box_parts::fontLabel("", 0.5f, engine::Vec2(0.5f, 0.5f));
    m_name->setPosition(m_picture->getPositionX(), m_picture->getPositionY1() - 75);
    m_root->addChild(m_name);
    m_price = box_parts::fontLabel("", 0.45f, engine::Vec2(0.5f, 0.5f));
    m_price->setColor(kYellow);
    m_price->setPosition(m_name->getPositionX(), m_name->getPositionY() - 30);
    m_root->addChild(m_price);

    m_rewardButton = centred(WButtonSprite::create("btn_reward.png", ""));
    m_rewardButton->setEffect(2, 1.0f);
    m_rewardButton->setPosition(105, 45);
    m_rewardButton->setOnTouchFunc([this] { btnRewardClicked(); });
    m_root->addChild(m_rewardButton);

    touchbinding::oneByOne(this, true);
}

// The old children go first, so a second call replaces the caption instead of laying another over
// it.
void BoxReward::setTextForButton(engine::Node* node, const std::string& caption) {
    node->removeAllChildren();
    engine::Label* label = box_parts::fontLabel(caption, 0.45f, engine::Vec2(0.5f, 0.5f));
    label->setPosition(box_parts::centreOf(node));
    node->addChild(label);
}

void BoxReward::_setTitle() {
    // The reward status is read anew at each showing, so the title follows a status that changed
    // since the box was built.
    m_title->setFrame(UserInfo::getInstance()->getRewardStatus() != 0 ? kTitle : kTitleCatalogueOff, true);
}

void BoxReward::showItemDetail(const StructRewardVIP& reward) {
    _setTitle();
    setVisible(true);
    setPosition(0, 0);
    engine::Node* launcher = TopLayer::getInstance()->getMiniHomeIcon();
    if (launcher && launcher->isVisible()) {
        // Only a launcher that was visible is hidden and noted, so park brings back just what this
        // box hid. A second showing without park in between leaves the note standing.
        launcher->setVisible(false);
        m_launcherHidden = true;
    }
    for (int i = 0; i < kRows; ++i) {
        // The fields are emptied for each reward, so nothing typed for the last one carries over
        // into the next claim.
        m_boxes[i]->setText("");
        m_values[i]->setString("");
    }
    m_priceValue = reward.price;
    m_code = reward.code;
    m_name->setString(reward.name);
    m_price->setString(WSupport::convertMoneyAndAddDot(reward.price) + "  Gold");
    // A download asked for an earlier reward must not land on this one.
    ImageDownloadManager::getInstances()->erase(m_picture);
    const std::string cached = RewardItemImg::cachedFile(reward.code, ".png");
    // A picture that is at hand is set at once; with no file name, or when the check fails, the
    // download is queued instead.
    if (!cached.empty() && WSupport::checkTextureCache(cached.c_str(), true))
        m_picture->setFrame(cached, true);
    else
        ImageDownloadManager::getInstances()->push_back(m_picture, reward.code, reward.imageUrl);
}

void BoxReward::btnEditClicked() {
    clickSound();
    m_editButton->setVisible(false);
    for (int i = 0; i < kRows; ++i) {
        m_boxes[i]->setVisible(true);
        m_values[i]->setVisible(false);
    }
}

// Ends editing. No text is copied here, since editBoxTextChanged has kept the labels up to date
// while they were hidden.
void BoxReward::_showValues() {
    for (int i = 0; i < kRows; ++i) {
        m_boxes[i]->setVisible(false);
        m_values[i]->setVisible(true);
    }
    m_editButton->setVisible(true);
}

void BoxReward::editBoxTextChanged(engine::EditBox* box, const std::string& typed) {
    // A null box counts as row 0 and is dropped by the range check, which also guards the array
    // index.
    const int r = box ? box->getTag() : 0;
    if (r < 1 || r > kRows)
        return;
    m_boxes[r - 1]->setText(typed);
    m_values[r - 1]->setString(typed);
}

void BoxReward::editBoxReturn(engine::EditBox* box) {
    const int r = box ? box->getTag() : 0;
    if (r < 1 || r >= kRows)
        return;
    // Tags count from 1 and the array from 0, so m_boxes[r] is the next row: return in row 2 opens
    // row 3. The last row has no next one and has left above.
    m_boxes[r]->openKeyboard();
    if (r == 4)
        _showValues();
}

void BoxReward::btnCloseClicked() {
    clickSound();
    park();
}

// Hides labels and edit boxes alike and brings the edit button back, so the next showing does not
// start in the middle of an edit.
void BoxReward::park() {
    setVisible(false);
    setPosition(m_windowSize.width, 0);
    for (int i = 0; i < kRows; ++i) {
        m_boxes[i]->setVisible(false);
        m_values[i]->setVisible(false);
    }
    m_editButton->setVisible(true);
    if (m_launcherHidden) {
        if (engine::Node* launcher = TopLayer::getInstance()->getMiniHomeIcon())
            launcher->setVisible(true);
        m_launcherHidden = false;
    }
}

void BoxReward::btnRewardClicked() {
    clickSound();
    // Editing ends before the balance is checked, so the player sees the plain values even when
    // the claim is turned down.
    _showValues();
    // A balance equal to the price is enough: for a price of 500, 499 gets the message and 500
    // goes on.
    if (UserInfo::getInstance()->getBalanceGold() < m_priceValue) {
        ToastLayer::getInstance()->push_back(text("txt_box_reward_not_enought_gem"));
        return;
    }
    StructTakeReward claim;
    claim.rewardId = m_code;
    // The indexes follow the row order of kFieldNames; moving a row there means moving it here
    // too.
    claim.fullName = m_values[0]->getString();
    claim.address = m_values[1]->getString();
    claim.phoneNumber = m_values[2]->getString();
    claim.identityCard = m_values[3]->getString();
    claim.email = m_values[4]->getString();
    // The callback runs from a copy, so it may replace m_funcReward while it runs. An empty one is
    // skipped.
    if (std::function<void(unsigned char, StructTakeReward)> fn = m_funcReward)
        fn(kItemType, claim);
}

bool BoxReward::onTouchBegan(engine::Touch*, engine::Event*) {
    // A parked box is invisible and lets touches through to what lies below.
    return isVisible();
}
