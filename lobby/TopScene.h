// The leaderboard screen: on the left the category buttons (the four fixed rankings, then one per
// game in the server's order), on the right the rows of the chosen ranking. A category tap asks
// the hub for its ranking, a row tap for that player's profile; the screen sends nothing itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "shell/SceneType.h"

class TopItem;

class TopScene : public WScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // What the rows show.
    enum Kind : uint8_t { kKindChip = 1, kKindCoin = 2, kKindGame = 3, kKindLevel = 4, kKindTime = 5 };
    // The two tables' node tags.
    static constexpr int kCategoryTable = 1;
    static constexpr int kRowsTable = 2;
    static constexpr size_t kMaxCategories = 255;

    using Callback = std::function<void()>;
    using LoadByType = std::function<void(unsigned char type)>;
    using LoadGame = std::function<void(int gameId, unsigned char type)>;
    using LoadPlayerInfo =
        std::function<void(unsigned char type, std::string userName, unsigned char gameId)>;
    using GoToInfoScene = std::function<void(SceneType type, int value, std::string flag)>;

    static TopScene* scene();
    bool init() override;

    virtual Callback getFuncBack() const { return m_funcBack; }
    virtual void setFuncBack(Callback fn) { m_funcBack = std::move(fn); }
    virtual LoadByType getFuncLoadTopLevel() const { return m_funcLoadTopLevel; }
    virtual void setFuncLoadTopLevel(LoadByType fn) { m_funcLoadTopLevel = std::move(fn); }
    virtual LoadByType getFuncLoadTopBalance() const { return m_funcLoadTopBalance; }
    virtual void setFuncLoadTopBalance(LoadByType fn) { m_funcLoadTopBalance = std::move(fn); }
    virtual LoadGame getFuncLoadTopGame() const { return m_funcLoadTopGame; }
    virtual void setFuncLoadTopGame(LoadGame fn) { m_funcLoadTopGame = std::move(fn); }
    virtual Callback getFuncLoadTopHeader() const { return m_funcLoadTopHeader; }
    virtual void setFuncLoadTopHeader(Callback fn) { m_funcLoadTopHeader = std::move(fn); }
    virtual LoadPlayerInfo getFuncLoadPlayerInfo() const { return m_funcLoadPlayerInfo; }
    virtual void setFuncLoadPlayerInfo(LoadPlayerInfo fn) { m_funcLoadPlayerInfo = std::move(fn); }
    virtual GoToInfoScene getFuncGoToInfoScene() const { return m_funcGoToInfoScene; }
    virtual void setFuncGoToInfoScene(GoToInfoScene fn) { m_funcGoToInfoScene = std::move(fn); }

    virtual std::vector<StructTopInfo> getListTopLevel() const { return ListTopLevel; }
    virtual void setListTopLevel(std::vector<StructTopInfo> list) { ListTopLevel = std::move(list); }
    virtual std::vector<StructTopInfo> getListTopTime() const { return ListTopTime; }
    virtual void setListTopTime(std::vector<StructTopInfo> list) { ListTopTime = std::move(list); }
    virtual std::vector<StructTopInfo> get_listTopBalanceNormal() const { return _listTopBalanceNormal; }
    virtual void set_listTopBalanceNormal(std::vector<StructTopInfo> list) {
        _listTopBalanceNormal = std::move(list);
    }
    virtual std::vector<StructTopInfo> get_listTopBalanceGem() const { return _listTopBalanceGem; }
    virtual void set_listTopBalanceGem(std::vector<StructTopInfo> list) {
        _listTopBalanceGem = std::move(list);
    }
    virtual std::vector<StructTopInfo> getListTopGame() const { return ListTopGame; }
    virtual void setListTopGame(std::vector<StructTopInfo> list) { ListTopGame = std::move(list); }
    virtual std::vector<StructTop_Header> getListTopHeader() const { return ListTopHeader; }
    // A place in the list is one byte: categories past the 255th are left out.
    virtual void setListTopHeader(std::vector<StructTop_Header> list);
    virtual bool getIspriority() const { return Ispriority; }
    virtual void setIspriority(bool priority) { Ispriority = priority; }

    // The table views' data source and delegate.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

    void onKeyBack() override;

    // With the flag, the current game's category trades places with the fifth one.
    void resortListGame(bool flag);
    // 1 the category table, any other value the rows table.
    void reloadTableView(unsigned char which);
    // The choice of a category: its kind, its request and, with a button, the highlight on it.
    void _itemClicked(int code, TopItem* button, unsigned char index);
    // A row tapped: that player's profile with the current game.
    void _ShowPlayerDetail(const std::string& userName);
    void btnBackClicked();
    void reloadMoney() {}

    // What the screen shows (tests).
    engine::TableView* getCategoryTable() const { return m_categoryTable; }
    engine::TableView* getRowsTable() const { return m_rowsTable; }
    WSprite* getHighlight() const { return m_highlight.get(); }
    engine::Label* getTitleLabel() const { return m_titleLabel.get(); }
    WButtonSprite* getBackButton() const { return m_backButton; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    WNodeCutted* getClip() const { return m_clip; }
    uint8_t getCurrentKind() const { return m_currentKind; }
    uint8_t getSelectedIndex() const { return m_selectedIndex; }
    int getCurrentGame() const { return m_currentGame; }
    bool isFirstSelection() const { return m_firstSelection; }
    // The list the rows show for the current kind.
    const std::vector<StructTopInfo>& shownList() const;

    TopScene() = default;

private:
    void _buildFrame();
    void _buildHighlight();
    // Puts the highlight and the yellow title of the code onto the button.
    void _highlight(TopItem* button, unsigned char code);
    engine::TableView* _addTable(const engine::Size& size, const engine::Vec2& position, int tag);
    void _click();

    Callback m_funcBack;
    LoadByType m_funcLoadTopLevel;
    LoadByType m_funcLoadTopBalance;
    LoadGame m_funcLoadTopGame;
    Callback m_funcLoadTopHeader;
    LoadPlayerInfo m_funcLoadPlayerInfo;
    GoToInfoScene m_funcGoToInfoScene;

    std::vector<StructTopInfo> _listTopBalanceGem;
    std::vector<StructTopInfo> _listTopBalanceNormal;
    std::vector<StructTopInfo> ListTopLevel;
    std::vector<StructTopInfo> ListTopTime;
    std::vector<StructTopInfo> ListTopGame;
    std::vector<StructTop_Header> ListTopHeader;
    bool Ispriority = false;

    uint8_t m_currentKind = kKindChip;
    uint8_t m_selectedIndex = 0;
    bool m_firstSelection = true;
    int m_currentGame = 0;

    engine::TableView* m_categoryTable = nullptr;
    engine::TableView* m_rowsTable = nullptr;
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    WNodeCutted* m_clip = nullptr;
    engine::RefPtr<WSprite> m_highlight;
    engine::RefPtr<engine::Label> m_titleLabel;
};
