// The tournament screen: the list of the hall's tournaments, the detail of the chosen one with
// its state, countdown and registered players, registration, and the tournament's tables (the
// bracket of the last rounds or a grid of tables) with the first round's ranking. It keeps the
// connection alive while it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/ScrollView.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "kit/WScene.h"
#include "lobby/TableMatch.h"

// One row of the tournament list.
struct StructTournamentItem {
    // The id is kept signed here, while the callbacks and m_tournamentId carry tournament ids as
    // uint32_t, so a value passes through a conversion on its way to them.
    int id = 0;
    std::string name;
    int state = 0;  // 1: open
};

// Control alternates between requests and answers: a tap sends a request or calls one of the
// stored callbacks, and the owner later hands the answer text to a show method, which rebuilds the
// views from it. The tables views depend on state left by earlier calls, namely m_playerWinRound1,
// m_tournamentId and m_round1Loaded, so the order of the calls matters.
class MatchScene : public WScene {
public:
    using Callback = std::function<void()>;
    using IdCallback = std::function<void(uint32_t tournamentId)>;

    // The list panel slides left by this distance when the tables come in, and the grid's content
    // is laid out to the same width.
    static constexpr float kDesignWidth = 800;
    static constexpr double kSlideSeconds = 0.5;
    // It must stay longer than kSlideSeconds: 0.7 against 0.5 leaves 0.2 seconds after a slide of
    // that length before m_idle is true again.
    static constexpr double kIdleSeconds = 0.7;
    static constexpr double kKeepAliveSeconds = 10;

    static MatchScene* scene();
    bool init() override;
    void onKeyBack() override;

    virtual std::string getPlayerWinRound1() const { return m_playerWinRound1; }
    // Set this before showTables is called for round 4, because the text is copied into the tables
    // while the grid is being filled and a later change does not reach them.
    virtual void setPlayerWinRound1(std::string text) { m_playerWinRound1 = std::move(text); }
    virtual Callback getFuncBack() const { return m_funcBack; }
    virtual void setFuncBack(Callback fn) { m_funcBack = std::move(fn); }
    virtual IdCallback getFuncLoadTournamentDetail() const { return m_funcLoadTournamentDetail; }
    virtual void setFuncLoadTournamentDetail(IdCallback fn) { m_funcLoadTournamentDetail = std::move(fn); }
    virtual IdCallback getFuncRegisterTournament() const { return m_funcRegisterTournament; }
    virtual void setFuncRegisterTournament(IdCallback fn) { m_funcRegisterTournament = std::move(fn); }
    virtual IdCallback getFuncLoadTablesTournament() const { return m_funcLoadTablesTournament; }
    virtual void setFuncLoadTablesTournament(IdCallback fn) { m_funcLoadTablesTournament = std::move(fn); }

    // What the hub hands the screen.
    void showListTournament(std::string text);
    void showTournamentDetail(std::string info, unsigned int amount, std::string extra, std::string players,
                              unsigned char registered);
    void registerSuccess();
    void reloadMoney();
    // The text holds one record per table, separated by '/'. The round decides between bracket and
    // grid, and how many bracket slots the records can fill.
    void showTables(unsigned char round, std::string text, unsigned int avatarId, std::string socialId);
    // The text holds one row per player separated by ';', with the row's fields separated by ','.
    // The call also slides the ranking panel, so it is more than a refill of the list.
    void showTopRound1(std::string text);

    // The screen's own operations.
    void loadTournamentDetail(unsigned char index, uint32_t id);
    void updateTimeRemain(float dt);
    void btnBackClicked();
    // The argument has no effect: the request uses m_tournamentId. The parameter gives the method
    // the same shape as IdCallback.
    void loadTopRound1(uint32_t ignored);
    // The join flag selects one of two request types for the same table id.
    void progressJoinTableToViewMatch(uint32_t tableId, bool join);
    // Public and static because the record reader in the tables code, a free function, needs it as
    // well.
    static std::vector<std::string> split(const std::string& text, char separator);
    static std::string itos(int value);
    // The piece at the index, empty past the end: every text from the server is read this way.
    static const std::string& _piece(const std::vector<std::string>& pieces, size_t index);

    // What the screen shows, for its owner's checks.
    const std::vector<StructTournamentItem>& getTournaments() const { return m_tournaments; }
    const std::vector<WButtonSprite*>& getListButtons() const { return m_listButtons; }
    const std::vector<StructTableTournamentInfo>& getTables() const { return m_tables; }
    uint32_t getTournamentId() const { return m_tournamentId; }
    uint32_t getSecondsLeft() const { return m_secondsLeft; }
    // False from the start of showTables until kIdleSeconds have passed, so a check made while the
    // panels move can tell that the screen is busy.
    bool isIdle() const { return m_idle; }
    bool isRound1Loaded() const { return m_round1Loaded; }
    // The index must lie within m_detailLabels, since nothing checks it here; a negative one turns
    // into a huge size_t. The same holds for getExtraLabel.
    engine::Label* getDetailLabel(int i) const { return m_detailLabels[static_cast<size_t>(i)]; }
    engine::Label* getExtraLabel(int i) const { return m_extraLabels[static_cast<size_t>(i)]; }
    engine::Label* getCountLabel() const { return m_countLabel; }
    engine::Label* getAmountLabel() const { return m_amountLabel; }
    engine::Label* getValueLabel() const { return m_valueLabel; }
    engine::Label* getCaptionLabel() const { return m_captionLabel; }
    engine::Label* getChipLabel() const { return m_chipLabel; }
    WButtonSprite* getDetailButton() const { return m_detailButton; }
    WButtonSprite* getRulesButton() const { return m_rulesButton; }
    engine::Sprite* getMoreNamesArrow() const { return m_moreArrow; }
    engine::ScrollView* getList() const { return m_list; }
    engine::ScrollView* getPlayersList() const { return m_playersList; }
    engine::ScrollView* getGrid() const { return m_grid; }
    engine::ScrollView* getRound1List() const { return m_round1List; }
    engine::Node* getListPanel() const { return m_listPanel; }
    engine::Node* getRoundPanel() const { return m_roundPanel; }
    engine::Node* getBracketPanel() const { return m_bracketPanel; }
    WButtonSprite* getRound1Panel() const { return m_round1Panel; }
    WButtonSprite* getRound1Handle() const { return m_round1Handle; }
    const std::vector<TableMatch*>& getQuarterTables() const { return m_quarterTables; }
    const std::vector<TableMatch*>& getSemiTables() const { return m_semiTables; }
    TableMatch* getFinalTable() const { return m_finalTable; }
    Avatar* getWinnerAvatar() const { return m_winnerAvatar; }
    // The winner's picture the last tables answer named (shown only for a finished final).
    unsigned int getWinnerAvatarId() const { return m_winnerAvatarId; }
    const std::string& getWinnerSocialId() const { return m_winnerSocialId; }
    // Built anew on each call from the grid's children. Do not keep the pointers past the next
    // grid fill, which removes those children.
    std::vector<TableMatch*> getGridTables() const;

    MatchScene() = default;

private:
    // What the detail button does in the current state.
    enum class ButtonAction { None, Tables, Register };

    void _buildHeader();
    void _buildListPanel();
    void _buildTablesViews();
    void _buildRound1Panel();
    void _setTextForButton(engine::Node* node, const std::string& text);
    void _detailButtonTapped();
    void _applyState(unsigned char state, unsigned char registered);
    void _startCountdown();
    void _showCountdownValue();
    void _fillPlayers(const std::vector<std::string>& names);
    // The index is the record's place in m_tables, not the table's place in the bracket; the two
    // differ as soon as the slots start with the final or the semis.
    void _showInBracket(TableMatch* table, size_t index);
    void _fillGrid(unsigned char round);
    void _slideRound1Panel();
    // The last flag tells what the value is: a table id when true, a tournament id when false. It
    // changes both the field number and whether field 54 is sent.
    void _sendTableRequest(unsigned int type, uint32_t value, bool tableRequest);
    // Each panel that moves gets an action of its own from a separate call; the argument is the
    // position to end at, not a distance.
    static engine::Action* _slide(const engine::Vec2& to);

    std::string m_playerWinRound1;
    Callback m_funcBack;
    IdCallback m_funcLoadTournamentDetail;
    IdCallback m_funcRegisterTournament;
    IdCallback m_funcLoadTablesTournament;

    std::vector<StructTournamentItem> m_tournaments;
    std::vector<WButtonSprite*> m_listButtons;
    // Held in the reverse of the order received, so for a bracket the latest round's record comes
    // first. Each showTables call replaces the whole list.
    std::vector<StructTableTournamentInfo> m_tables;
    unsigned char m_selectedIndex = 0;
    uint32_t m_tournamentId = 0;
    uint32_t m_secondsLeft = 0;
    bool m_waitingForStart = true;
    bool m_idle = true;
    // Once true, loadTopRound1 stops asking the server and only moves the panel.
    bool m_round1Loaded = false;
    ButtonAction m_buttonAction = ButtonAction::None;
    unsigned int m_winnerAvatarId = 0;
    std::string m_winnerSocialId;

    engine::Node* m_listPanel = nullptr;
    engine::Node* m_roundPanel = nullptr;
    engine::Node* m_bracketPanel = nullptr;
    engine::ScrollView* m_list = nullptr;
    std::vector<engine::Label*> m_detailLabels;
    std::vector<engine::Label*> m_extraLabels;
    engine::Label* m_countLabel = nullptr;
    engine::Label* m_amountLabel = nullptr;
    engine::Label* m_valueLabel = nullptr;
    engine::Label* m_captionLabel = nullptr;
    engine::Label* m_chipLabel = nullptr;
    WButtonSprite* m_detailButton = nullptr;
    WButtonSprite* m_rulesButton = nullptr;
    engine::ScrollView* m_playersList = nullptr;
    engine::Sprite* m_moreArrow = nullptr;
    engine::ScrollView* m_grid = nullptr;
    std::vector<TableMatch*> m_quarterTables;
    // Must hold two tables before showTables runs, which reads entries 0 and 1 directly.
    std::vector<TableMatch*> m_semiTables;
    TableMatch* m_finalTable = nullptr;
    WSprite* m_winnerFrame = nullptr;
    Avatar* m_winnerAvatar = nullptr;
    // Its x position doubles as its open or closed state: a centre beyond the visible width means
    // closed. Moving it by other code therefore changes what the next tap does.
    WButtonSprite* m_round1Panel = nullptr;
    // Takes no touch while the panel slides, and its picture is swapped at the end of the slide.
    WButtonSprite* m_round1Handle = nullptr;
    engine::ScrollView* m_round1List = nullptr;
};
