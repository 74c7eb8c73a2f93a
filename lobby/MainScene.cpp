// The main lobby's stand-in.
#include "lobby/MainScene.h"

#include "kit/TextFormat.h"
#include "kit/WNodeCutted.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/ChatColour.h"
#include "shell/UserInfo.h"

namespace {
// The menu rows at the bottom: six buttons a row, smaller than the game buttons.
constexpr int kMenuPerRow = 6;
constexpr float kMenuScale = 0.75f;
constexpr float kMenuLeft = 75;
constexpr float kMenuStepX = 130;
constexpr float kMenuTop = 95;
constexpr float kMenuStepY = 50;
// The lobby chat room's row under the title bar: its history on the left, the last line said on
// the right.
constexpr float kChatY = 378;
}  // namespace

MainScene* MainScene::scene() {
    return engine::makeNode<MainScene>();
}

bool MainScene::init() {
    if (!StandInScreen::init())
        return false;
    m_money = addLabel("", engine::Vec2(620, getVisibleSize().height - 35), 0.4f);
    m_chatHistory = addLabel("", engine::Vec2(getVisibleSize().width / 4, kChatY), 0.35f);
    m_chatLine = addLabel("", engine::Vec2(getVisibleSize().width * 3 / 4, kChatY), 0.35f);
    addMenu();
    reloadMoney();
    // The game area: the strip's scroll views are drawn only inside it.
    const engine::Size& size = getVisibleSize();
    WNodeCutted* gameArea = WNodeCutted::create(engine::Rect(0, 0, 800, 320));
    gameArea->setPosition(size.width / 2 - 400, size.height / 2 - 172);
    addChild(gameArea);
    _initGameStrip(gameArea);
    return true;
}

void MainScene::addMenu() {
    const struct {
        const char* key;
        std::function<void()> press;
    } entries[] = {
        {"txt_main_btn_setting", [this] { call(m_funcSettingShow); }},
        {"txt_main_btn_top", [this] { call(m_funcTopShow); }},
        {"txt_main_btn_shop", [this] { call(m_FuncShopShow); }},
        {"txt_main_btn_friend", [this] { call(m_FuncFriendShow); }},
        {"txt_main_btn_mail", [this] { call(m_funcMailShow); }},
        {"txt_main_btn_lucky", [this] { call(m_FuncLuckyShow); }},
        {"txt_main_btn_event", [this] { call(m_FuncEventShow); }},
        {"txt_main_btn_mission", [this] { call(m_FuncMissionShow); }},
        {"txt_main_btn_match", [this] { call(m_FuncGoToMatch); }},
        {"txt_main_btn_charge", [this] { call(m_FuncChargeShow, 0); }},
    };
    int index = 0;
    for (const auto& entry : entries) {
        const engine::Vec2 at(kMenuLeft + kMenuStepX * (index % kMenuPerRow),
                              kMenuTop - kMenuStepY * (index / kMenuPerRow));
        WButtonSprite* button = addKeyButton(this, entry.key, at, entry.press);
        button->setScale(kMenuScale);
        if (std::string(entry.key) == "txt_main_btn_mail") {
            m_mailBadge = engine::Label::createWithBMFont("font.fnt", "");
            m_mailBadge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            m_mailBadge->setPosition(button->getContentSize().width - 8, button->getContentSize().height - 4);
            m_mailBadge->setScale(0.5f);
            m_mailBadge->setColor(engine::Color3(255, 210, 0));
            button->addChild(m_mailBadge, 1);
        }
        ++index;
    }
}

void MainScene::refreshCounterUnreadMess() {
    const int count = UserInfo::getInstance()->getUnreadMessCounter();
    note("refreshCounterUnreadMess()");
    if (m_mailBadge)
        m_mailBadge->setString(count > 0 ? std::to_string(count) : std::string());
}

void MainScene::reloadMoney() {
    note("reloadMoney()");
    UserInfo* user = UserInfo::getInstance();
    m_money->setString(TextFormat::fill(WXmlReader::getInstance()->getNodeTextByTagName("txt_lobby_balances"),
                                        WSupport::convertMoneyAndAddDot(user->getBalanceFree()),
                                        WSupport::convertMoneyAndAddDot(user->getBalanceGold())));
}

// The server's texts are shown as they are: never as a format.
void MainScene::showChatHistory(const std::string& history) {
    note("showChatHistory(" + history + ")");
    m_chatHistory->setString(history);
}

void MainScene::executeChatRoomNotify(const mp::protocol::MpMessage& message) {
    const std::string sender = message.getString(4, "");
    const std::string text = message.getString(64, "");
    const engine::Color3 colour = readChatColour(message.getString(100, ""));
    note("executeChatRoomNotify(" + sender + "," + text + ")");
    m_chatLine->setString(sender + ": " + text);
    m_chatLine->setColor(colour);
}

void MainScene::reloadFullnameForFacebook() {
    note("reloadFullnameForFacebook()");
}
