// The popup with another player's profile and the actions the place allows: profile, friend and
// mail in the lobby; friend and kick at a table. The overlay builds it once and keeps it hidden;
// the box itself sends nothing, its callbacks do.
#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "overlay/StructPlayerInfo.h"

class Avatar;
class WButtonSprite;
class WSprite;

class BoxPlayerInfo : public engine::LayerColor {
public:
    using UserAction = std::function<void(std::string userName)>;
    // What a tap on one of the two action buttons does.
    enum class Action { None, Details, AddFriend, RemoveFriend, Kick };
    // The events of funcFriendChanged.
    static constexpr int kFriendAdded = 1;
    static constexpr int kFriendRemoved = 2;
    // The opacity of an action the viewer may not take, and of the mail button at a table.
    static constexpr uint8_t kDisabledOpacity = 120;
    static constexpr uint8_t kMailAtTableOpacity = 50;

    static BoxPlayerInfo* create();

    // hostState: 1 the viewer is the table's host, 0 not, 3 outside a table.
    void showPlayerInfo(StructPlayerInfo player, bool inLobby, int hostState);
    // Shows the box at (0, 0), or hides it and moves it to the right of the screen; its action and
    // close buttons follow.
    void setVisible(bool visible) override;
    // The two action buttons and the close button take the visibility; the mail button hides.
    void hideElements(bool visible);
    // The close button: the box moves to the right of the screen and hides.
    void closeBox();
    // The button's children give way to one label showing the text at its centre.
    void setTextForButton(WButtonSprite* button, const std::string& text);

    UserAction getfuncGoToInfoScene() const { return m_goToInfoScene; }
    void setfuncGoToInfoScene(UserAction fn) { m_goToInfoScene = std::move(fn); }
    UserAction getFuncAddFriend() const { return m_addFriend; }
    void setFuncAddFriend(UserAction fn) { m_addFriend = std::move(fn); }
    UserAction getFuncDeleteFriend() const { return m_deleteFriend; }
    void setFuncDeleteFriend(UserAction fn) { m_deleteFriend = std::move(fn); }
    UserAction getFuncKickPlayer() const { return m_kickPlayer; }
    void setFuncKickPlayer(UserAction fn) { m_kickPlayer = std::move(fn); }
    std::function<void(std::string, std::string)> getFuncSendMail() const { return m_sendMail; }
    void setFuncSendMail(std::function<void(std::string, std::string)> fn) { m_sendMail = std::move(fn); }

    // Run with kFriendAdded after the add-friend button and kFriendRemoved after the remove-friend
    // button, once the box's own request has gone. A screen that shows friends sets it.
    std::function<void(int)> funcFriendChanged;

    // The record last shown.
    const StructPlayerInfo& getPlayer() const { return m_player; }
    const std::string& getUserName() const { return m_userName; }
    WButtonSprite* getButtonFirst() const { return m_buttonFirst; }
    WButtonSprite* getButtonSecond() const { return m_buttonSecond; }
    WButtonSprite* getButtonClose() const { return m_buttonClose; }
    WButtonSprite* getButtonMail() const { return m_buttonMail; }
    Action getFirstAction() const { return m_firstAction; }
    Action getSecondAction() const { return m_secondAction; }
    engine::Label* getLabelName() const { return m_labelName; }
    engine::Label* getLabelLevel() const { return m_labelLevel; }
    engine::Label* getLabelMail() const { return m_labelMail; }
    engine::Label* getLabelGames() const { return m_labelGames; }
    engine::Label* getLabelWinRate() const { return m_labelWinRate; }
    engine::Label* getLabelRank() const { return m_labelRank; }
    engine::Label* getLabelXu() const { return m_labelXu; }
    engine::Label* getLabelChip() const { return m_labelChip; }
    // The player's picture.
    Avatar* getAvatar() const { return m_avatar; }
    // The label a button shows (set by setTextForButton), or null.
    static engine::Label* buttonLabel(const WButtonSprite* button);

    // Games played and the win rate as the box shows them: the games summed in 64 bits, so no
    // counters of the server can wrap the sum, and the rate taken from that sum.
    static std::string gamesText(uint32_t wins, uint32_t losses);
    static std::string winRateText(uint32_t wins, uint32_t losses);

    BoxPlayerInfo() = default;
    bool init() override;

private:
    void initBox();
    void buildPicturePanel(WSprite* background);
    void buildStatistics(WSprite* background, float panelY);
    void buildButtons(WSprite* background);
    // The button takes touches and shows at full opacity, or takes none and shows faded.
    void enableButton(WButtonSprite* button, bool enabled, uint8_t fadedOpacity);
    void setAction(WButtonSprite* button, Action action, const char* textKey);
    void runAction(Action action);
    void sendMail();

    UserAction m_goToInfoScene;
    UserAction m_addFriend;
    UserAction m_deleteFriend;
    UserAction m_kickPlayer;
    std::function<void(std::string, std::string)> m_sendMail;
    WSprite* m_background = nullptr;
    Avatar* m_avatar = nullptr;
    WButtonSprite* m_buttonFirst = nullptr;
    WButtonSprite* m_buttonSecond = nullptr;
    WButtonSprite* m_buttonClose = nullptr;
    WButtonSprite* m_buttonMail = nullptr;
    engine::Label* m_labelName = nullptr;
    engine::Label* m_labelLevel = nullptr;
    engine::Label* m_labelMail = nullptr;
    engine::Label* m_labelGames = nullptr;
    engine::Label* m_labelWinRate = nullptr;
    engine::Label* m_captionRank = nullptr;
    engine::Label* m_labelRank = nullptr;
    engine::Label* m_labelXu = nullptr;
    engine::Label* m_labelChip = nullptr;
    Action m_firstAction = Action::None;
    Action m_secondAction = Action::None;
    std::string m_userName;
    StructPlayerInfo m_player;
    engine::Size m_windowSize;
};
