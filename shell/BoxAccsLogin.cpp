// The saved-accounts box.
#include "shell/BoxAccsLogin.h"

#include "engine/Settings.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/TouchBinding.h"
#include "kit/WAudioControl.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "kit/WSprite.h"
#include "kit/WXmlReader.h"
#include "shell/SavedPasswords.h"

namespace {

const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Color3 kYellow(255, 255, 0);

// One slot's three settings keys. The login scene writes the same keys when it adds an account, so
// both sides must change together.
struct SlotKeys {
    std::string name, password, kind;
};

// Slots count from 1: slot 3 gives "TAG_USER_3", "TAG_PASS_3" and "TAG_USER_TYPE_3".
SlotKeys keysOf(int slot) {
    return {TextFormat::fill("TAG_USER_%d", slot), TextFormat::fill("TAG_PASS_%d", slot),
            TextFormat::fill("TAG_USER_TYPE_%d", slot)};
}

engine::Label* fontLabel(const std::string& text, float scale) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", text);
    label->setAnchorPoint(kCentre);
    label->setScale(scale);
    return label;
}

}  // namespace

BoxAccsLogin* BoxAccsLogin::create() {
    BoxAccsLogin* box = engine::makeNode<BoxAccsLogin>();
    if (box && !box->initBox())
        return nullptr;  // the autoreleased box goes with the frame
    return box;
}

// The listener's callback captures this box, so the listener must not outlive it in the input
// system.
BoxAccsLogin::~BoxAccsLogin() {
    if (touchbinding::attached(m_listener.get()))
        touchbinding::detach(m_listener);
}

// Builds the fixed parts once. The rows come later from showBoxAccs, which needs m_scrollView made
// here.
bool BoxAccsLogin::initBox() {
    m_screenSize = engine::Stage::instance().getVisibleSize();
    setColor4(engine::Color4(0, 0, 0, 200));
    setContentSize(engine::Size(800, 480));

    WSprite* background = WSprite::create("img_accs_bg.png");
    background->setAnchorPoint(kCentre);
    background->setPosition(400, 240);
    addChild(background);
    const engine::Size frame = background->getContentSize();

    WSprite* title = WSprite::create("img_text_loginaccs.png");
    title->setAnchorPoint(kCentre);
    title->setPosition(frame.width / 2, 307);
    background->addChild(title);

    WButtonSprite* close = WButtonSprite::create("btn_close_box-changeavatar.png", "");
    close->setAnchorPoint(kCentre);
    const engine::Size closeSize = close->getContentSize();
    // Puts the button's edges 10 points inside the frame's top right corner, whatever the size of
    // its picture.
    close->setPosition(frame.width - 10 - closeSize.width / 2, frame.height - 10 - closeSize.height / 2);
    close->setOnTouchFunc([this] { btnCloseClicked(); });
    background->addChild(close, 2);

    // Made hidden, and nothing shows it: the rows sign in by themselves.
    WButtonSprite* login = WButtonSprite::create("img_btn_1.png", "");
    login->setAnchorPoint(kCentre);
    login->setPosition(frame.width / 2, 45);
    login->setVisible(false);
    setTextForButton(login, WXmlReader::getInstance()->getNodeTextByTagName("txt_login_login"));
    background->addChild(login);

    // The cut-out has the same origin and size as the scroll view below, so rows scrolled past its
    // edge are not drawn over the frame. Change both together.
    WNodeCutted* clip =
        WNodeCutted::create(engine::Rect((frame.width - kViewWidth) / 2, 20, kViewWidth, kViewHeight));
    background->addChild(clip);
    m_scrollView = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight));
    m_scrollView->setDirection(engine::ScrollView::Direction::Vertical);
    m_scrollView->setBounceable(false);
    m_scrollView->setPosition((frame.width - kViewWidth) / 2, 20);
    clip->addChild(m_scrollView);

    m_listener = engine::RefPtr<engine::TouchListener>(engine::TouchListener::create());
    // Swallowing works together with touchBegan: a touch it claims goes no further, while a hidden
    // box claims none and leaves the login screen usable.
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegan(t, e); };
    engine::Stage::instance().input().addListener(m_listener.get(), this);
    return true;
}

bool BoxAccsLogin::touchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}

// Old children go first, so a repeated call replaces the label instead of stacking a second one on
// it.
void BoxAccsLogin::setTextForButton(engine::Node* node, const std::string& text) {
    node->removeAllChildren();
    engine::Label* label = fontLabel(text, 0.45f);
    label->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
    node->addChild(label);
}

// Works in two passes, because rows are placed down from the top of the content and its height
// must be known before the first is built. It neither shows the box nor moves it back; the caller
// does that.
void BoxAccsLogin::showBoxAccs() {
    engine::Node* content = m_scrollView->getContainer();
    content->removeAllChildren();
    // These are plain pointers to labels inside the rows just removed, so they must be dropped
    // with them.
    m_nameLabels.clear();
    engine::Settings& settings = engine::Settings::instance();
    const int slots = settings.getInt("TAG_MAX_ACC", 0);
    int shown = 0;
    for (int slot = 1; slot <= slots; ++slot)
        shown += settings.getString(keysOf(slot).name).empty() ? 0 : 1;
    // Five accounts give 5 x 55 x 1.1 + 10 = 312.5. Three would give 191.5, so the view's 255 is
    // used and the rows still start at the top.
    const float height = std::max(kViewHeight, shown * kRowHeight * 1.1f + 10);
    int row = 0;
    // The slot number and the row number drift apart once an account is deleted: with slot 2
    // empty, slot 3 becomes row 2.
    for (int slot = 1; slot <= slots; ++slot) {
        if (!settings.getString(keysOf(slot).name).empty())
            _buildRow(slot, ++row, height);
    }
    m_scrollView->setContentSize(engine::Size(kViewWidth, height));
    // Scrolls to the top, since offset 0 shows the bottom of the content. A height of 312.5 gives
    // -57.5, and 255 gives 0.
    m_scrollView->setContentOffset(engine::Vec2(0, kViewHeight - height));
    if (row == 0)
        _hide(0.5f);
}

// The row number sets the position alone; both touch handlers keep the slot, because the settings
// are keyed by it.
void BoxAccsLogin::_buildRow(int slot, int row, float contentHeight) {
    const SlotKeys keys = keysOf(slot);
    engine::Settings& settings = engine::Settings::instance();
    // A slot without a stored kind counts as an own account.
    const int kind = settings.getInt(keys.kind, kOwn);

    WButtonSprite* button = WButtonSprite::create("img_accs_bg_element.png", "");
    button->setAnchorPoint(kCentre);
    // At height 312.5, row 1 is centred at 275.5 and row 5 at 33.5. The step of 60.5 equals
    // kRowHeight x 1.1 in showBoxAccs, so the two must stay in step.
    button->setPosition(229, contentHeight - 10 - 27 - (row - 1) * kRowStep);
    // Touches go on to the scroll view, so the list still scrolls under a finger on a row.
    button->enableSwallow(false);
    button->setOnTouchFunc([this, slot] { _rowTapped(slot); });
    m_scrollView->getContainer()->addChild(button);
    const engine::Size size = button->getContentSize();

    WSprite* icon = WSprite::create(TextFormat::fill("img_acc_%d.png", kind));
    icon->setAnchorPoint(kCentre);
    icon->setPosition(icon->getContentSize().width / 2 + 10, size.height / 2);
    button->addChild(icon);

    engine::Label* name = engine::Label::createWithBMFont("font.fnt", settings.getString(keys.name));
    name->setAnchorPoint(engine::Vec2(0, 0.5f));
    name->setScale(0.45f);
    name->setColor(kYellow);
    name->setTag(kNameTag);
    name->setPosition(icon->getPositionX() + 30, size.height / 2);
    button->addChild(name);
    m_nameLabels.push_back(name);

    WButtonSprite* remove = WButtonSprite::create("img_acc_delete.png", "");
    remove->setAnchorPoint(kCentre);
    remove->setPosition(size.width - remove->getContentSize().width / 2 - 10, size.height / 2);
    remove->setOnTouchFunc([this, slot] { _deleteTapped(slot); });
    button->addChild(remove);
}

// Turns a tap into one callback whose arguments also carry the kind: two empty texts mean Facebook
// and "x" twice means Google. LoginScene::processLogin reads them back the same way.
void BoxAccsLogin::_rowTapped(int slot) {
    const SlotKeys keys = keysOf(slot);
    engine::Settings& settings = engine::Settings::instance();
    const std::string name = settings.getString(keys.name);
    const int kind = settings.getInt(keys.kind, kOwn);
    // Without a callback the box stays open, as hiding it would leave the tap without effect.
    if (!m_funcLogin)
        return;
    _hide(1);
    // The callback may start a sign-in; the box stays, only hidden.
    switch (kind) {
        case kOwn:
            m_funcLogin(name, SavedPasswords::read(keys.password));
            break;
        case kFacebook:
            m_funcLogin("", "");
            break;
        case kGoogle:
            m_funcLogin("x", "x");
            break;
        default:
            break;
    }
}

// Empties the slot but leaves TAG_MAX_ACC and the other slots as they are, so slot numbers held by
// other rows stay right. showBoxAccs skips the slot by its empty name.
void BoxAccsLogin::_deleteTapped(int slot) {
    const SlotKeys keys = keysOf(slot);
    engine::Settings& settings = engine::Settings::instance();
    // The remembered account goes too, so that its password is not filled in again.
    if (settings.getString("LOGIN_ID") == settings.getString(keys.name)) {
        settings.setString("LOGIN_ID", "");
        settings.setString("LOGIN_PASS", "");
    }
    settings.setString(keys.name, "");
    settings.setString(keys.password, "");
    settings.setInt(keys.kind, kDeleted);
    // The tapped button is one of the rows being rebuilt: rebuild once its touch is over.
    scheduleOnce(
        "rebuild rows", [this](float) { showBoxAccs(); }, 0);
}

// Also reached from the login scene's back key, so both ways of closing behave alike.
void BoxAccsLogin::btnCloseClicked() {
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
    _hide(1);
}

// Showing the box again takes both steps in reverse, position and visibility, as LoginScene::init
// does.
void BoxAccsLogin::_hide(float shift) {
    setVisible(false);
    setPosition(shift * m_screenSize.width, 0);
}
