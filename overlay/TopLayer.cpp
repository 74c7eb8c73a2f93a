// The overlay: its boxes, the message box with its code tables, the waiting indicator and the
// watchdog tick, the back key and the floating mini games.
#include "overlay/TopLayer.h"

#include <limits>

#include "engine/ActionCompose.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EditBox.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "kit/TextFormat.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "mplib/connection/MpClientManager.h"
#include "overlay/BoxDialog.h"
#include "overlay/BoxHuInGame.h"
#include "overlay/BoxInvite.h"
#include "overlay/BoxInviteFacebook.h"
#include "overlay/BoxPlayerInfo.h"
#include "overlay/BoxRechacIngame.h"
#include "overlay/BoxReport.h"
#include "overlay/BoxSetting.h"
#include "overlay/BoxVip.h"
#include "overlay/MessageCodes.h"
#include "overlay/SharedLayer.h"
#include "overlay/ToastLayer.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/dice/minigames/BaCayMini.h"
#include "tables/dice/minigames/BoxHistoryTaiXiuMini.h"
#include "tables/dice/minigames/BoxTopMiniGame.h"
#include "tables/dice/minigames/MiniHomeIcon.h"
#include "tables/dice/minigames/PokerMini.h"
#include "tables/dice/minigames/TaiXiuMini.h"

// Builds the boxes once and runs them over whichever scene holds the layer. A message arrives as a
// code, is looked up in the client or the server table, fills the one message box, and is answered
// through bindButton, which closes the box before the caller's callback runs. The code on show is
// remembered, so that repeats are dropped, late answers are ignored and the back key finds its
// row. A repeating tick ends waits that last too long and lowers the backdrop once no box needs
// it. The mini game pointers may be null, so their users test them first.
TaiXiuMini* miniGameTaiXiu = nullptr;
PokerMini* miniGamePoker = nullptr;
BaCayMini* miniGameBaCay = nullptr;

namespace {

// Null until the first getInstance and again after the reset; existing and the input hooks read it
// directly, so that asking about the overlay does not create it.
TopLayer* g_instance = nullptr;
const engine::Color3 kWhite(255, 255, 255);

std::string textOf(const char* key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

// A null node counts as not shown, so windows and boxes that have not been made can be passed in.
bool shows(const engine::Node* node) {
    return node && node->isVisible();
}

// The leading decimal digits of a text as a number, held at the largest 32-bit value; 0 when
// the text does not start with a digit.
uint32_t leadingAmount(const std::string& text) {
    // The sum is held in 64 bits so that the step past the 32-bit limit cannot wrap before it is
    // cut back. "12.500" gives 12, "-5" gives 0, and "99999999999" stops at 4294967295.
    uint64_t amount = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        amount = std::min<uint64_t>(amount * 10 + uint64_t(c - '0'), std::numeric_limits<uint32_t>::max());
    }
    return static_cast<uint32_t>(amount);
}

}  // namespace

TopLayer* TopLayer::getInstance() {
    return shared_layer::instance<TopLayer>(
        g_instance, "TopLayer",
        [](TopLayer* layer) {
            layer->schedule(
                "tick", [layer](float dt) { layer->update(dt); }, kTickSeconds);
        },
        [] {
            // These globals outlive the layer, so they are cleared with it; otherwise the next
            // overlay would find windows from before the reset.
            miniGameTaiXiu = nullptr;
            miniGamePoker = nullptr;
            miniGameBaCay = nullptr;
        });
}

TopLayer::~TopLayer() = default;

bool TopLayer::init() {
    m_size = engine::Stage::instance().getVisibleSize();
    m_requestClock = WClock::create();
    m_connectionClock = WClock::create();
    buildBoxes();
    m_starPoints = {{215, 204}, {285, 204}, {310, 206}, {361, 206}, {433, 204}, {506, 204}, {528, 206},
                    {580, 206}, {475, 233}, {261, 240}, {552, 258}, {215, 270}, {287, 270}, {321, 278},
                    {433, 270}, {505, 270}, {519, 270}, {589, 270}, {549, 290}, {377, 305}};
    registerBackdropTouch();
    // Both hooks look the layer up when they are called instead of capturing this one, so they
    // stay usable after a reset has replaced it.
    MpClientManager::setNotificationInClient([](int code, Callback one, Callback two) {
        TopLayer::getInstance()->notificationInClient(code, std::move(one), std::move(two));
    });
    MpClientManager::setResetClient([] { TopLayer::getInstance()->resetClient(); });
    // Keys and the wheel go to what is on top: nothing typed reaches a screen behind a box.
    engine::Stage::instance().input().setModal(
        [] { return g_instance ? g_instance->modalBox() : nullptr; },
        [](const std::string& text) { return g_instance && g_instance->typedIntoMessageBox(text); });
    return true;
}

void TopLayer::buildBoxes() {
    m_boxChat = BoxChat::create();
    m_boxChat->setVisible(false, true);
    addChild(m_boxChat);

    // The backdrop shares order 17 with most boxes and is added before them, which puts it behind
    // them but in front of the mini game icon at 16. The message box at 20 lies in front of them
    // all.
    m_blackLayer = engine::LayerColor::create(engine::Color4(0, 0, 0, 200));
    m_blackLayer->setVisible(false);
    addChild(m_blackLayer, 17);

    m_boxPlayerInfo = BoxPlayerInfo::create();
    m_boxPlayerInfo->setPosition(engine::Vec2());
    m_boxPlayerInfo->setVisible(false);
    // The member is tested when the button is pressed, not here, so a scene may set or replace its
    // handler long after the boxes were built. The password handler below works the same way.
    m_boxPlayerInfo->setfuncGoToInfoScene([this](std::string userName) {
        if (m_funLoadInfo)
            m_funLoadInfo(userName);
    });
    m_boxPlayerInfo->setFuncAddFriend([this](std::string userName) { processAddFriendRequest(userName); });
    m_boxPlayerInfo->setFuncDeleteFriend(
        [this](std::string userName) { processDeleteFriendRequest(userName); });
    m_boxPlayerInfo->setFuncKickPlayer([this](std::string userName) { processKickPlayerRequest(userName); });
    addChild(m_boxPlayerInfo, 17);

    m_boxInvite = BoxInvite::create();
    m_boxInvite->setPosition(aboveScreen());
    m_boxInvite->setVisible(false);
    // Closing the invite box takes the common path, which also closes the message, settings and
    // Facebook invite boxes and forgets the current message code.
    m_boxInvite->setButtonThree(textOf("txt_setting_close"), [this] { _executeQueue(0); });
    addChild(m_boxInvite, 17);

    m_boxSetting = BoxSetting::create();
    m_boxSetting->setPosition(aboveScreen());
    m_boxSetting->setVisible(false);
    m_boxSetting->setfuncChangePass([this](std::string oldPass, std::string newPass, std::string confirm) {
        if (m_funcChangePass)
            m_funcChangePass(oldPass, newPass, confirm);
    });
    m_boxSetting->setfuncBtnClose([this] { closeSettingsBox(); });
    m_boxSetting->setfuncReport([this] { btnReportBoxSettingClicked(); });
    addChild(m_boxSetting, 17);

    m_boxVip = BoxVip::createBoxVip();
    m_boxVip->hide();
    addChild(m_boxVip, 17);

    m_boxDialog = BoxDialog::create();
    m_boxDialog->setPosition(centre());
    m_boxDialog->setVisible(false);
    addChild(m_boxDialog, 20);

    m_boxInviteFacebook = BoxInviteFacebook::create();
    m_boxInviteFacebook->setPosition(aboveScreen());
    m_boxInviteFacebook->setVisible(false);
    addChild(m_boxInviteFacebook, 17);

    m_boxReport = BoxReport::create();
    m_boxReport->setPosition(rightOfScreen());
    m_boxReport->setVisible(false);
    m_boxReport->setFuncReport([this](std::string userName, int reason) {
        progressReportCheat(userName, static_cast<unsigned char>(reason));
    });
    m_boxReport->setFuncClose([this] { btnIgnoreBoxReportClicked(); });
    addChild(m_boxReport, 17);

    m_boxRechacInGame = BoxRechacIngame::create();
    m_boxRechacInGame->setVisible(false);
    m_boxRechacInGame->setPosition(rightOfScreen());
    m_boxRechacInGame->setFuncRechacInGame([this](std::string telco, std::string serial, std::string number) {
        progressReChacInGame(telco, serial, number);
    });
    m_boxRechacInGame->setFuncExchange(
        [this](std::string itemCode) { progressExchangeChipToCoin(itemCode); });
    addChild(m_boxRechacInGame, 17);

    m_miniHomeIcon = MiniHomeIcon::create();
    m_miniHomeIcon->setPosition(680, 360);
    m_miniHomeIcon->setScale(0.85f);
    m_miniHomeIcon->setVisible(false);
    m_miniHomeIcon->setFuncJoinGameTaixiu([this] { progressJoinMiniTaiXiu(); });
    m_miniHomeIcon->setFuncJoinGamePoker([this] { progressJoinMiniPoker(); });
    m_miniHomeIcon->setFuncJoinGameBaCay([this] { progressJoinMiniBaCay(); });
    addChild(m_miniHomeIcon, 16);
}

// Nothing below an open box takes a touch: while the backdrop shows, the overlay claims every
// touch that its boxes in front of it leave.
void TopLayer::registerBackdropTouch() {
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and the swallowing set above then keeps it from whatever
    // lies behind. With the backdrop hidden the touch is declined and passes on.
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return m_blackLayer->isVisible(); };
    engine::Stage::instance().input().addListener(listener, this);
}

// --- Boxes ---

void TopLayer::visibleBlackLayer(bool visible) {
    m_blackLayer->setVisible(visible);
}

void TopLayer::setTypeSetting(int type) {
    m_boxSetting->setType(type);
}

void TopLayer::setFuncGetPositionByName(std::function<engine::Vec2(const std::string&)> fn) {
    m_boxChat->setFuncGetPositionPlayer(std::move(fn));
}

void TopLayer::showBoxSetting() {
    visibleBlackLayer(true);
    // The host check is handed over at each opening, so the box works with the one set at that
    // time.
    m_boxSetting->setCheckIsHost(m_checkIsHost);
    m_boxSetting->changeNode(0);
    m_boxSetting->setPosition(centre());
    m_boxSetting->setVisible(true);
}

void TopLayer::hideBoxSetting() {
    // Unlike closeSettingsBox this leaves the backdrop alone; if no other box needs it, the next
    // tick lowers it.
    m_boxSetting->setVisible(false);
    m_boxSetting->setPosition(aboveScreen());
    m_boxSetting->changeNode(0);
}

void TopLayer::closeSettingsBox() {
    m_boxSetting->setPosition(aboveScreen());
    m_boxSetting->setVisible(false);
    visibleBlackLayer(false);
}

void TopLayer::btnReportBoxSettingClicked() {
    m_boxSetting->setVisible(false);
    m_boxSetting->setPosition(rightOfScreen());
    m_boxReport->setPosition(engine::Vec2());
    m_boxReport->setVisible(true);
    m_boxReport->showBox(UserInfo::getInstance()->getLstPlayer());
}

void TopLayer::showBoxPlayerInfo(StructPlayerInfo player, bool inLobby) {
    // 1 means the player is host, 0 that he is not, and 3 that no host check has been set, so the
    // question has no answer.
    const int hostState = m_checkIsHost ? (m_checkIsHost() ? 1 : 0) : 3;
    m_boxPlayerInfo->showPlayerInfo(std::move(player), inLobby, hostState);
    m_boxPlayerInfo->setVisible(true);
}

void TopLayer::hideBoxPlayerInfo() {
    m_boxPlayerInfo->setVisible(false);
}

void TopLayer::inviteShow() {
    // A second call must not reach clear below, which would empty the box while the player is
    // using it.
    if (m_boxInvite->isVisible())
        return;
    visibleBlackLayer(true);
    m_boxInvite->clear();
    m_boxInvite->setPosition(centre());
    m_boxInvite->setVisible(true);
}

void TopLayer::hideBoxInviteFacebook() {
    visibleBlackLayer(false);
    m_boxInviteFacebook->setVisible(false);
    m_boxInviteFacebook->setPosition(aboveScreen());
}

void TopLayer::showBoxVip(int mode, int level) {
    // Mode 1 gets a notice box of its own, made anew for each call and kept by the layer as a
    // child; the other modes reuse the one VIP box built at the start.
    if (mode != 1) {
        m_boxVip->showBoxVip(mode, level);
        return;
    }
    BoxVip* notice = engine::makeNode<BoxVip>();
    notice->initBoxNotice();
    notice->showBoxNoticeVip(level);
    addChild(notice, 10);
}

void TopLayer::showRechacInGame() {
    m_boxRechacInGame->setPosition(engine::Vec2());
    m_boxRechacInGame->setVisible(true);
}

// --- Floating mini games ---

MiniGameWindow* TopLayer::miniGameWindow(MiniGameId id) {
    switch (id) {
        case MINI_TAI_XIU:
            return miniGameTaiXiu;
        case MINI_POKER:
            return miniGamePoker;
        case MINI_BA_CAY:
            return miniGameBaCay;
    }
    // Reached only for a value outside the three cases; callers treat it like a window that has
    // not been made.
    return nullptr;
}

bool TopLayer::checkMiniGameIsVisible(MiniGameId id) {
    return shows(miniGameWindow(id));
}

void TopLayer::closeMiniGame(MiniGameId id) {
    MiniGameWindow* window = miniGameWindow(id);
    if (!window)
        return;
    window->setZOrder(11);
    if (id == MINI_TAI_XIU) {
        m_miniHomeIcon->resetState(id);
        window->disableGetInfo();
    } else {
        // The cast holds because the two ids other than MINI_TAI_XIU stand for spin windows. A new
        // id that is not one would need a branch of its own.
        static_cast<MiniGameSpinWindow*>(window)->disableAutoPlay();
        window->disableGetInfo();
        m_miniHomeIcon->resetState(id);
    }
    // The window shrinks for 0.2 s, slides up for 0.5 s and is hidden only then, so
    // checkMiniGameIsVisible still answers true for about 0.7 s after the call.
    window->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2, 0.7f),
         engine::Ease::create(engine::MoveTo::create(0.5, engine::Vec2(m_size.width / 2, 1000)),
                              engine::Easing::QuarticIn),
         engine::Hide::create()}));
    // The spin games ask the scene to fetch the balance again when they close; MINI_TAI_XIU does
    // not.
    if (id != MINI_TAI_XIU && m_funcReloadBalance)
        m_funcReloadBalance();
}

void TopLayer::closeAllMiniGames() {
    m_miniHomeIcon->setVisible(false);
    for (MiniGameId id : {MINI_TAI_XIU, MINI_POKER, MINI_BA_CAY}) {
        MiniGameWindow* window = miniGameWindow(id);
        // Windows that are missing or already hidden are left alone. The shown ones vanish at
        // once, without the slide of closeMiniGame and without asking for the balance.
        if (!shows(window))
            continue;
        if (id == MINI_TAI_XIU) {
            window->setVisible(false);
            window->disableGetInfo();
        } else {
            static_cast<MiniGameSpinWindow*>(window)->disableAutoPlay();
            window->disableGetInfo();
            window->setVisible(false);
        }
        window->runAction(engine::Hide::create());
    }
    m_miniHomeIcon->resetStateAll();
}

void TopLayer::reloadBalanceMiniGames() {
    for (MiniGameId id : {MINI_TAI_XIU, MINI_POKER, MINI_BA_CAY}) {
        if (MiniGameWindow* window = miniGameWindow(id); shows(window)) {
            // Only the first shown window in the order of the list is refreshed; the search ends
            // there.
            window->reloadBalanceDisplay();
            return;
        }
    }
}

// --- The message box ---

void TopLayer::dialogShow() {
    visibleBlackLayer(true);
    m_boxDialog->setPosition(centre());
    m_boxDialog->setVisible(true);
}

void TopLayer::dialogHidden(int code) {
    // Wherever the top-up wait is stopped, its flag goes with it, or no later top-up could wait.
    if (m_isCharging) {
        // This comes before the test of the code, so even an answer that leaves the box open ends
        // the top-up wait.
        stopActionByTag(kChargeTag);
        m_isCharging = false;
    }
    // An answer that belongs to an older message does not close a newer one.
    if (code != -1 && (!m_hasCode || code != m_errorCode))
        return;
    _executeQueue(0);
    m_boxDialog->setHideContent(false);
}

void TopLayer::_executeQueue(int n) {
    // Only 0 does anything; other values leave the boxes and the message code untouched.
    if (n != 0)
        return;
    m_hasCode = false;
    // The settings box is tested before the loop hides it. When it was open the backdrop therefore
    // stays up here, and the tick lowers it once no box needs it.
    if (!m_boxSetting->isVisible())
        visibleBlackLayer(false);
    for (engine::Node* box :
         {static_cast<engine::Node*>(m_boxDialog), static_cast<engine::Node*>(m_boxInvite),
          static_cast<engine::Node*>(m_boxSetting), static_cast<engine::Node*>(m_boxInviteFacebook)}) {
        box->setPosition(aboveScreen());
        box->setVisible(false);
    }
}

void TopLayer::showProcess() {
    // Only the request clock restarts. The connection clock goes on, so that waits following each
    // other without a break add up and a silent connection is noticed.
    m_requestClock->start();
    m_boxDialog->reset();
    m_boxDialog->enableProcess();
    m_boxDialog->setTitle("txt_loadding_title", kWhite);
    dialogShow();
}

void TopLayer::showProcessCharge() {
    // One top-up wait at a time: a further call neither restarts the delay nor queues a second
    // message.
    if (m_isCharging)
        return;
    m_isCharging = true;
    showProcess();
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(kChargeSeconds), engine::CallFunc::create([this] {
             // The flag is cleared before dialogHidden, which would otherwise stop by its tag the
             // very action that is running this function.
             m_isCharging = false;
             dialogHidden(-1);
             notificationInClient(kChargeDoneCode, textOf("txt_charge_notify_rechac_success"), nullptr,
                                  nullptr);
         })});
    // The tag is how dialogHidden finds this wait to cancel it when the box is closed early.
    wait->setTag(kChargeTag);
    runAction(wait);
}

void TopLayer::resetClient() {
    // One half of a pair: the clocks restart only when the tick finds both this flag and the one
    // set by resetServer. Neither side alone puts the watchdog off.
    m_clientReady = true;
}

void TopLayer::resetServer() {
    m_serverReady = true;
}

void TopLayer::resetTimeCounter() {
    m_requestClock->start();
    m_connectionClock->start();
}

void TopLayer::update(float) {
    if (m_clientReady && m_serverReady) {
        // Both flags are used up together, so the next restart needs a fresh signal from each
        // side.
        m_clientReady = false;
        m_serverReady = false;
        resetTimeCounter();
    }
    // A message box that merely shows text does not count as waiting. Outside a wait both clocks
    // are restarted at each tick, so neither carries idle time into the next wait.
    const bool waiting = m_boxDialog->isVisible() && m_boxDialog->isEnableProcess();
    if (!waiting)
        m_connectionClock->start();
    if (waiting)
        watchdog();
    else
        m_requestClock->start();
    // This catches boxes closed without touching the backdrop, as the back key does with the
    // invite box. Left up, the backdrop would go on claiming touches with nothing in front of it.
    if (!anyBoxKeepsBackdrop())
        visibleBlackLayer(false);
}

// The request clock starts with each wait and closes a box left waiting for 30 s; the connection
// clock runs while the box stays waiting without a break, and after 30 s gives the connection up.
void TopLayer::watchdog() {
    // The reading is compared with a limit in seconds, despite the getter's name.
    if (m_requestClock->getDelayMilisecond() >= kWatchdogSeconds) {
        // Both clocks restart, so the test below does not also drop the connection in the same
        // tick. It is reached when waits follow each other: with one begun at 0 s and the next at
        // 20 s, the request clock reads 10 at 30 s while the connection clock reads 30.
        resetTimeCounter();
        _executeQueue(0);
    }
    if (m_connectionClock->getDelayMilisecond() >= kWatchdogSeconds) {
        MpClientManager::getInstance()->disconnect(true);
        notificationInClient(
            kLostConnectionCode,
            [this] {
                // The handler is read when the button is pressed, so a later setting counts, and a
                // copy is run so that the call may replace the member.
                if (Callback back = m_backToLogin)
                    back();
            },
            nullptr);
    }
}

bool TopLayer::anyBoxKeepsBackdrop() const {
    // The casts give the list one element type. Some of these pointers may be null, which shows
    // accepts. A box that is not listed, such as the chat box, does not hold the backdrop up.
    for (const engine::Node* box :
         {static_cast<const engine::Node*>(m_boxDialog), static_cast<const engine::Node*>(m_boxSetting),
          static_cast<const engine::Node*>(m_boxInvite),
          static_cast<const engine::Node*>(m_boxInviteFacebook),
          static_cast<const engine::Node*>(m_boxPlayerInfo), static_cast<const engine::Node*>(m_boxVip),
          static_cast<const engine::Node*>(m_guide), static_cast<const engine::Node*>(m_boxTopMiniGame),
          static_cast<const engine::Node*>(m_boxHuInGame),
          static_cast<const engine::Node*>(m_boxHistoryTaiXiuMini)}) {
        if (shows(box))
            return true;
    }
    return false;
}

// --- The back key ---

bool TopLayer::onKeyBack() {
    // True means the key was used here, false that it was not. The message box comes first, and
    // while it is open the boxes behind it are not closed.
    if (!m_boxDialog->isVisible())
        return closeFirstOpenBox();
    const bool input = m_boxDialog->isEnableEditText();
    // A question with an input field and no code can simply be dismissed. A wait, or an input that
    // belongs to a coded message, takes the key without closing.
    if (input && !m_hasCode) {
        dialogHidden(-1);
        return true;
    }
    if (m_boxDialog->isEnableProcess() || input)
        return true;
    if (!m_hasCode)
        return false;
    // The same number can stand in both tables, so the side that raised the message decides which
    // one is read. A code without a row gets the default behaviour.
    const messagecodes::Row* row =
        m_fromServer ? messagecodes::findServerRow(m_errorCode) : messagecodes::findClientRow(m_errorCode);
    const messagecodes::BackKey back = row ? row->back : messagecodes::kDefaultBackKey;
    if (back == messagecodes::BackKey::Nothing)
        return true;
    // As a touch on the button would, shown or not.
    WButtonSprite* button = m_boxDialog->getButton(back == messagecodes::BackKey::ButtonOne ? 1 : 2);
    // The action is copied out before it runs, because it may open another message and so replace
    // the button's function in the middle of the call.
    if (std::function<void()> press = button->getFunction())
        press();
    return true;
}

bool TopLayer::onRunningScene() const {
    const engine::Scene* scene = engine::Stage::instance().getRunningScene();
    // The walk starts at the layer and climbs its parents. It ends false when no scene holds the
    // layer or when the one that does is not the running one.
    for (const engine::Node* node = this; node; node = node->getParent()) {
        if (node == scene)
            return true;
    }
    return false;
}

void TopLayer::pageNotConfigured(const std::string& setting) {
    // The log and the toast both name the setting, so whoever sees either knows which entry is
    // empty.
    engine::Log::print("No address is set for this page (%s); nothing opened\n", setting.c_str());
    ToastLayer::getInstance()->push_back(TextFormat::fill(textOf("txt_page_not_configured"), setting));
}

TopLayer* TopLayer::existing() {
    return g_instance;
}

const BoxDialog* TopLayer::shownDialog() const {
    // The box's own flag is not enough: it can be set while the layer is hidden or hangs on a
    // scene that is not running, and then nothing is on screen.
    return onRunningScene() && isVisible() && m_boxDialog->isVisible() ? m_boxDialog : nullptr;
}

engine::Node* TopLayer::modalBox() const {
    if (!onRunningScene())
        return nullptr;
    // The message box lies in front of the others, so it is asked first.
    if (m_boxDialog->isVisible())
        return m_boxDialog;
    for (engine::Node* box : closableBoxes()) {
        // The chat box slides beside the screen; what is behind it stays in use.
        if (box != m_boxChat && box->isVisible())
            return box;
    }
    return nullptr;
}

bool TopLayer::typedIntoMessageBox(const std::string& text) {
    // False lets the text go on to others; true takes it, even where nothing is done with it.
    if (!onRunningScene() || !m_boxDialog->isVisible())
        return false;
    // During a wait typing is swallowed, so it neither edits nor confirms anything.
    if (m_boxDialog->isEnableProcess())
        return true;
    if (text == "\n") {
        // As a touch on the button would.
        WButtonSprite* first = m_boxDialog->getButton(1);
        // Enter is taken even when the first button is hidden; it just presses nothing. The back
        // key, in contrast, also works on a hidden button.
        if (first->isVisible()) {
            if (std::function<void()> press = first->getFunction())
                press();
        }
        return true;
    }
    if (m_boxDialog->isEnableEditText()) {
        engine::EditBox* field = m_boxDialog->getEditField();
        // The field is opened first, so the very first character typed already lands in it.
        if (!field->isEditing())
            field->openKeyboard();
        field->insertText(text);
    }
    return true;
}

std::vector<engine::Node*> TopLayer::closableBoxes() const {
    // The order is the one in which closeFirstOpenBox tries the boxes. Keeping the two alike makes
    // the box that receives the keys the one that back closes first, the chat box aside.
    return {m_boxVip, m_boxChat, m_boxSetting, m_boxInvite, m_boxInviteFacebook, m_boxPlayerInfo};
}

bool TopLayer::closeFirstOpenBox() {
    // One press closes one box: the chain stops at the first that is open, and false reports that
    // there was none.
    if (m_boxVip->isVisible()) {
        m_boxVip->hide();
    } else if (m_boxChat->isVisible()) {
        m_boxChat->setVisible(false, true);
    } else if (m_boxSetting->isVisible()) {
        m_boxSetting->btnCloseClicked();
    } else if (m_boxInvite->isVisible()) {
        m_boxInvite->setVisible(false);
        m_boxInvite->setPosition(aboveScreen());
    } else if (m_boxInviteFacebook->isVisible()) {
        m_boxInviteFacebook->setVisible(false);
        m_boxInviteFacebook->setPosition(aboveScreen());
    } else if (m_boxPlayerInfo->isVisible()) {
        m_boxPlayerInfo->setVisible(false);
    } else {
        return false;
    }
    return true;
}

// --- Message codes ---

void TopLayer::openCodedMessage(int code, bool fromServer, Callback callbackOne) {
    // The code and its side are stored for the repeat test, dialogHidden and the back key. Each
    // coded message starts with an OK button; rows that need another label bind button one again
    // afterwards.
    m_hasCode = true;
    m_errorCode = code;
    m_fromServer = fromServer;
    dialogShow();
    m_boxDialog->reset();
    m_boxDialog->setTitle("txt_dialog_title", kWhite);
    bindButton(1, "txt_dialog_ok", std::move(callbackOne));
}

void TopLayer::bindButton(int index, const std::string& labelKey, Callback callback) {
    // The box runs a copy of this action, so the box may be refilled from inside the callback.
    Callback action = [this, callback = std::move(callback)] {
        // The box is closed and the code forgotten before the callback runs. In the other order a
        // message opened by the callback would be closed at once, and one with the same code would
        // be dropped as a repeat.
        dialogHidden(-1);
        m_hasCode = false;
        if (callback)
            callback();
    };
    setButtonOfKey(index, labelKey, std::move(action));
}

void TopLayer::setButtonOfKey(int index, const std::string& labelKey, Callback action) {
    const std::string label = textOf(labelKey.c_str());
    if (index == 1)
        m_boxDialog->setButtonOne(label, std::move(action));
    else if (index == 2)
        m_boxDialog->setButtonTwo(label, std::move(action));
    else
        m_boxDialog->setButtonThree(label, std::move(action));
    // The index is used again here, so it must be 1, 2 or 3, although the chain above sends any
    // other value to button three. The label keeps its key beside the translated text.
    m_boxDialog->getButtonLabel(index)->setTextKey(labelKey);
}

void TopLayer::showMessage(std::string message, int code, const char* key) {
    // The last resort for a message without text: code 57 shows the text of txt_error_code
    // followed by ": 57".
    if (message.empty()) {
        message = textOf("txt_error_code") + ": " + std::to_string(code);
        key = "txt_error_code";
    }
    m_boxDialog->setMessenger(message, kWhite);
    // Scripts and tests find the message by the key it came from.
    m_boxDialog->getMessageLabel()->setTextKey(key ? key : "");
}

void TopLayer::notificationInClient(int code, std::string text, Callback callbackOne, Callback callbackTwo) {
    // A repeat of the open code is dropped with its callbacks, so those of the first message stay
    // bound. kAlwaysShownCode is exempt and replaces the box each time.
    if (m_hasCode && m_errorCode == code && code != kAlwaysShownCode)
        return;
    // The callback is copied here, not moved, because a special row below may bind it again to a
    // button with another label.
    openCodedMessage(code, false, callbackOne);
    std::string message;
    const char* key = nullptr;
    if (const messagecodes::Row* row = messagecodes::findClientRow(code)) {
        // The caller's text stands in only when the row has no key. A code without a row leaves
        // the message empty, and showMessage then shows the number.
        message = row->key ? textOf(row->key) : text;
        if (row->buttons == messagecodes::Buttons::OkCancel)
            bindButton(2, "txt_dialog_cancel", callbackTwo);
        if (row->effect == messagecodes::Effect::HideSettings)
            m_boxSetting->setVisible(false);
        // The special rows run after the ordinary button binding, so what they bind wins.
        if (row->effect == messagecodes::Effect::Special)
            message = clientSpecialRow(code, message, text, std::move(callbackOne), std::move(callbackTwo));
        key = row->key;
    }
    showMessage(std::move(message), code, key);
}

void TopLayer::notificationInClient(int code, Callback callbackOne, Callback callbackTwo) {
    notificationInClient(code, std::string(), std::move(callbackOne), std::move(callbackTwo));
}

// The rows that act beyond their text and buttons; `keyText` is the text of the row's key.
std::string TopLayer::clientSpecialRow(int code, const std::string& keyText, const std::string& text,
                                       Callback one, Callback two) {
    switch (code) {
        case 1:
            closeAllMiniGames();
            return keyText;
        case 34:
            // The caller's text is only ever an argument, never the format.
            return TextFormat::fill(keyText, text);
        case 144:
            closeAllMiniGames();
            // The recharge box is put away with its fields emptied, so the next opening does not
            // start with the old entries.
            m_boxRechacInGame->setVisible(false);
            m_boxRechacInGame->setPosition(rightOfScreen());
            m_boxRechacInGame->resetEdittext();
            return keyText;
        case 610: {
            const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
            // This replaces the OK button bound by openCodedMessage. The second callback goes to
            // button three, not two.
            bindButton(1, gold ? "txt_join_not_enought_gold" : "txt_join_not_enought_xu", std::move(one));
            bindButton(3, "txt_login_register_cancel", std::move(two));
            return textOf(gold ? "txt_kick_not_enought_money_gold" : "txt_kick_not_enought_money_xu");
        }
        default:
            return keyText;
    }
}

void TopLayer::notificationFromServer(int code, std::string text, Callback callbackOne, Callback callbackTwo,
                                      Callback callbackThree) {
    // Only the number is compared, not the side, so an open client message with the same code also
    // suppresses this one.
    if (m_hasCode && m_errorCode == code)
        return;
    openCodedMessage(code, true, callbackOne);
    // Codes beyond the table (negative ones included) have no row with a key: the caller's text.
    std::string message;
    const char* key = nullptr;
    if (const messagecodes::Row* row = messagecodes::findServerRow(code)) {
        key = row->key;
        if (row->key)
            message = textOf(row->key);
        if (row->buttons == messagecodes::Buttons::OkCancel)
            bindButton(2, "txt_dialog_cancel", callbackTwo);
        if (row->effect == messagecodes::Effect::Special) {
            if (code == 23) {
                bindButton(1, "txt_invite_join_room", std::move(callbackOne));
                // The callbacks cross over here: button two runs the third and button three the
                // second. Callers must pass the refusal last.
                bindButton(2, "txt_dialog_cancel", std::move(callbackThree));
                bindButton(3, "txt_invite_not_show", std::move(callbackTwo));
            } else {
                message = serverBalanceTooLow(text, std::move(callbackOne), std::move(callbackTwo));
            }
        }
    }
    // Without a text from the table the caller's is shown, and the key is dropped so that the
    // label does not claim a source it lacks. If that is empty too, showMessage falls back to the
    // number.
    if (message.empty()) {
        message = text;
        key = nullptr;
    }
    showMessage(std::move(message), code, key);
}

void TopLayer::notificationFromServer(int code, Callback callbackOne, Callback callbackTwo,
                                      Callback callbackThree) {
    notificationFromServer(code, std::string(), std::move(callbackOne), std::move(callbackTwo),
                           std::move(callbackThree));
}

// Codes 10 and 17: the amount the table asks for, in the currency of the room level.
std::string TopLayer::serverBalanceTooLow(const std::string& text, Callback one, Callback two) {
    const bool gold = configuration::Config::getTypeMoneyForGameLevel(-1) == 1;
    // The text carries the amount as leading digits: "5000" is read as 5000 and then formatted,
    // while a text without them yields 0.
    const std::string amount = WSupport::convertMoneyAndAddDot(leadingAmount(text));
    bindButton(1, gold ? "txt_join_not_enought_gold" : "txt_join_not_enought_xu", std::move(one));
    bindButton(3, "txt_login_register_cancel", std::move(two));
    return TextFormat::fill(
        textOf(gold ? "txt_jointable_not_enough_balance_gold" : "txt_jointable_not_enough_balance_xu"),
        amount);
}
