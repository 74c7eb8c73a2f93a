// The stand-in table look: felt, rail, title, seat lines, leave, chat, top-up and jackpot.
#include "tables/common/TableStandIn.h"

#include <algorithm>
#include <cstdint>

#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "kit/WAudioControl.h"
#include "kit/WSupport.h"
#include "kit/WXmlReader.h"
#include "lobby/BoxChat.h"
#include "lobby/StandInScreen.h"
#include "mplib/MpViews.h"
#include "state/Config.h"
#include "state/UserInfo.h"
#include "tables/common/IconHuInGame.h"

namespace {

// Draws a table as a plain list of its seated players with a few buttons. Join replies and seat
// messages all end in setPlayers, which limits the list, stores it, passes it to UserInfo and has
// showSeats rebuild the labels. m_seatLabels is built in the order of m_players, and
// getPositionByUserName relies on equal indices in both. initScene has to run before setNote,
// because it creates the note label. The unread count is raised by newMessageEffect and cleared by
// chatClicked.
constexpr unsigned int kSeatTaken = 256;
constexpr unsigned int kSeatLeft = 257;

const engine::Color4 kFelt(18, 70, 48, 255);
const engine::Color4 kRail(10, 38, 26, 255);
constexpr float kRailHeight = 70;
constexpr float kSeatTop = 330;
// Each further seat goes one step down: the first line is at 330, the second at 300, the ninth at
// 330 - 8 * 30 = 90.
constexpr float kSeatStep = 30;

engine::Label* addLabel(engine::Node* parent, const engine::Vec2& at, float scale) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

}  // namespace

void TableStandInLook::initScene() {
    BaseGameScene::initScene();
    const engine::Size& size = getVisibleSize();
    // The negative depths keep the felt under the rail, and both under the labels and buttons
    // added at the default depth.
    addChild(engine::LayerColor::create(kFelt, size.width, size.height), -2);
    engine::LayerColor* rail = engine::LayerColor::create(kRail, size.width, kRailHeight);
    rail->setPosition(0, size.height - kRailHeight);
    addChild(rail, -1);
    m_title = addLabel(this, engine::Vec2(size.width / 2, size.height - kRailHeight / 2), 0.6f);
    WXmlReader::getInstance()->setTextOf(m_title, m_game.nameKey);
    WXmlReader::getInstance()->setTextOf(addLabel(this, engine::Vec2(size.width / 2, kSeatTop + 40), 0.45f),
                                         "txt_table_players");
    m_note = addLabel(this, engine::Vec2(size.width / 2, 120), 0.45f);
    m_leave = StandInScreen::addKeyButton(this, "txt_table_leave", engine::Vec2(110, 50),
                                          [this] { btnBackClick(); });
    // For a game without top-up the button is never made and getTopUpButton gives null.
    if (m_game.topUp)
        m_topUp = StandInScreen::addKeyButton(this, "txt_table_top_up", engine::Vec2(size.width - 110, 50),
                                              [] { topUpClicked(); });
    m_chatButton =
        StandInScreen::addKeyButton(this, "txt_table_chat", engine::Vec2(290, 50), [this] { chatClicked(); });
}

void TableStandInLook::showJackpotOf(const Message& reply) {
    uint32_t amount = 0;
    // Tested from left to right, so the amount is read only for a game with a jackpot and while
    // there is no icon. Once jackpotIcon() gives one, later replies change nothing here.
    if (!m_game.jackpot || jackpotIcon() || !reply.getUInt32(kJackpotTag, amount))
        return;
    IconHuInGame* icon = IconHuInGame::create();
    // The icon stands left of and above the icon's own point: its button on the rail.
    const engine::Size& size = getVisibleSize();
    icon->setPosition(size.width - 35, size.height - kRailHeight / 2 - 32);
    addChild(icon);
    showJackpot(icon, amount);
}

void TableStandInLook::setPlayers(std::vector<StructTaLaPlayer> players) {
    // The list is cut before it is stored, so the labels, m_players and UserInfo all hold the same
    // players. Of ten players the first nine stay.
    if (players.size() > kMaxSeats) {
        engine::Log::print("BaseGameScene: %zu players, the first %zu shown\n", players.size(), kMaxSeats);
        players.resize(kMaxSeats);
    }
    m_players = std::move(players);
    UserInfo::getInstance()->setLstPlayer(m_players);
    showSeats();
}

void TableStandInLook::setNote(const std::string& note) {
    m_note->setString(note);
}

void TableStandInLook::showSeats() {
    // The old labels leave the scene before their pointers are forgotten; clearing the list first
    // would leave them on screen with nothing to remove them by.
    for (engine::Label* label : m_seatLabels)
        label->removeFromParent();
    m_seatLabels.clear();
    const std::string host = WXmlReader::getInstance()->getNodeTextByTagName("txt_table_host");
    float y = kSeatTop;
    for (const StructTaLaPlayer& player : m_players) {
        // The user name stands in for an empty full name in the text only; comparisons elsewhere
        // use the user name.
        const std::string name = player.fullName.empty() ? player.userName : player.fullName;
        std::string line = name + "  " + WSupport::convertMoneyAndAddDot(player.balance);
        if (player.roomMaster == 1)
            line += "  " + host;
        engine::Label* label = addLabel(this, engine::Vec2(getVisibleSize().width / 2, y), 0.45f);
        label->setString(line);
        if (player.userName == UserInfo::getInstance()->getUserName())
            label->setColor(engine::Color3(255, 210, 0));
        // Exactly one label is added per player, in list order, which keeps the two lists
        // parallel.
        m_seatLabels.push_back(label);
        y -= kSeatStep;
    }
}

void TableStandInLook::executePacket(std::unique_ptr<Message> message) {
    const unsigned int type = message->getType();
    if (type == kSeatTaken) {
        const auto push = mp::views::readAs<MpJoinTableNotifyMessage>(*message);
        StructTaLaPlayer player;
        push.getUsername(player.userName);
        push.getFullname(player.fullName);
        push.getBalance(player.balance);
        push.getPosition(player.position);
        uint8_t host = 0;
        // The host mark is read from the message itself by its tag, while the other fields come
        // through the view.
        message->getUInt8(105, host);
        player.roomMaster = host;
        std::vector<StructTaLaPlayer> players = m_players;
        // An earlier entry of the same user is dropped before the new one is added, so a repeated
        // push refreshes the player instead of seating them twice. With A, B, C seated, a push for
        // A gives B, C, A.
        players.erase(
            std::remove_if(players.begin(), players.end(),
                           [&](const StructTaLaPlayer& p) { return p.userName == player.userName; }),
            players.end());
        players.push_back(player);
        setPlayers(std::move(players));
    } else if (type == kSeatLeft) {
        std::string name;
        mp::views::readAs<MpLeaveTableNotifyMessage>(*message).getUsername(name);
        std::vector<StructTaLaPlayer> players = m_players;
        // A name that is not seated removes nobody; the unchanged list is simply laid out again.
        players.erase(std::remove_if(players.begin(), players.end(),
                                     [&](const StructTaLaPlayer& p) { return p.userName == name; }),
                      players.end());
        setPlayers(std::move(players));
    }
}

StructTaLaPlayer TableStandInLook::getInfoByUserName(std::string userName) {
    for (const StructTaLaPlayer& player : m_players) {
        if (player.userName == userName)
            return player;
    }
    // An unlisted name gives a player with default fields, so callers have to tell that case apart
    // themselves. A listed one is returned as a copy, and changing it does not change the table.
    return {};
}

void TableStandInLook::updateChangeBalance(std::string userName, unsigned int gold, unsigned int free, int) {
    for (StructTaLaPlayer& player : m_players) {
        // Both amounts arrive, but only the one of the table's money kind is shown: gold for kind
        // 1, free for the others.
        if (player.userName == userName)
            player.balance = configuration::Config::getTypeMoneyForGameLevel(-1) == 1 ? gold : free;
    }
    showSeats();
}

bool TableStandInLook::isHost() const {
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Also false while the own player is not in the list, for example before the join reply has
    // been laid out.
    return std::any_of(m_players.begin(), m_players.end(),
                       [&](const StructTaLaPlayer& p) { return p.userName == own && p.roomMaster == 1; });
}

engine::Vec2 TableStandInLook::getPositionByUserName(const std::string& userName) const {
    for (size_t i = 0; i < m_players.size() && i < m_seatLabels.size(); ++i) {
        if (m_players[i].userName == userName)
            return m_seatLabels[i]->getPosition();
    }
    return engine::Vec2(0, 0);
}

void TableStandInLook::newMessageEffect(const std::string& userName) {
    // The own player's lines are neither sounded nor counted, nor are lines that arrive while the
    // panel is open and can be read there.
    if (userName == UserInfo::getInstance()->getUserName())
        return;
    if (TopLayer::getInstance()->getBoxChat()->isVisible())
        return;
    WAudioControl::getInstance()->playEffectSound("sound_new_message.mp3", false, nullptr);
    ++m_unreadChatCount;
}

void TableStandInLook::chatClicked() {
    // Cleared on opening and on closing alike, so counting starts afresh after each click.
    m_unreadChatCount = 0;
    WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
    BoxChat* chat = TopLayer::getInstance()->getBoxChat();
    chat->setVisible(!chat->isVisible(), true);
}
