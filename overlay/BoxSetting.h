// The settings box of the lobby and the tables: the sound and vibration switches, the rules of the
// games, and one entry that depends on the place (the notice entry in the lobby, the table's
// change-password entry at a table). It has three pages: main (0), rules (1) and password (2).
// The overlay builds it once and keeps it; the hub and the table base set its type and callbacks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class BoxSetting : public engine::Node,
                   public engine::TableViewDataSource,
                   public engine::TableViewDelegate,
                   public engine::EditBoxDelegate {
public:
    using ChangePass = std::function<void(std::string, std::string, std::string)>;

    enum Page { kPageMain = 0, kPageRules = 1, kPagePassword = 2 };
    // The entries of the main page, top-down.
    enum Entry { kEntryRules = 0, kEntryVibrate = 1, kEntrySound = 2, kEntryFourth = 3 };
    // A button's caption is its child label with this tag.
    static constexpr int kCaptionTag = 1;
    // The lottery: its rules are a fixed web page rather than a rules page of the bridge.
    static constexpr int kLotteryGameId = 55;
    static constexpr float kRowWidth = 617;
    static constexpr float kRowHeight = 75;

    static BoxSetting* create();
    bool init() override;

    // 0 in the lobby, 1 at a table.
    void setType(int type) { m_type = type; }
    int getType() const { return m_type; }
    // Shows a page: 0 main, 1 rules, 2 password. At a table the rules page is the current game's
    // rules on the bridge instead, and the page does not change.
    void changeNode(int page);
    int getPage() const { return m_page; }
    bool isSubPage() const { return m_subPage; }

    void btnSoundClicked();
    void btnVibrateClicked();
    // Lobby: the rules list; table: the current game's rules page.
    void btnRuleClicked();
    // Runs the fourth entry's action.
    void btnChangePassClicked();
    void btnAcceptClicked();
    void btnIgnoreClicked();
    // On a sub-page: back to the main page; on the main page: the close callback.
    void btnCloseClicked();
    void btnReportClicked();
    void btnMailClicked();
    void scrollViewItemClicked(int index);
    // Opens the rules of one game: the fixed lottery page for the lottery, else the bridge's
    // rules page of that id.
    void openRuleOf(int gameId);

    virtual std::function<void()> getfuncSendMail() const { return m_funcSendMail; }
    virtual void setfuncSendMail(std::function<void()> fn) { m_funcSendMail = std::move(fn); }
    virtual std::function<void()> getfuncShowRulePlay() const { return m_funcShowRulePlay; }
    virtual void setfuncShowRulePlay(std::function<void()> fn) { m_funcShowRulePlay = std::move(fn); }
    virtual std::function<void()> getfuncReport() const { return m_funcReport; }
    virtual void setfuncReport(std::function<void()> fn) { m_funcReport = std::move(fn); }
    virtual ChangePass getfuncChangePass() const { return m_funcChangePass; }
    virtual void setfuncChangePass(ChangePass fn) { m_funcChangePass = std::move(fn); }
    virtual std::function<void()> getfuncBtnClose() const { return m_funcBtnClose; }
    virtual void setfuncBtnClose(std::function<void()> fn) { m_funcBtnClose = std::move(fn); }
    virtual std::function<void(int)> getfuncScrollViewItemClicked() const {
        return m_funcScrollViewItemClicked;
    }
    virtual void setfuncScrollViewItemClicked(std::function<void(int)> fn) {
        m_funcScrollViewItemClicked = std::move(fn);
    }
    virtual std::function<bool()> getCheckIsHost() const { return m_checkIsHost; }
    virtual void setCheckIsHost(std::function<bool()> fn) { m_checkIsHost = std::move(fn); }
    virtual std::function<void()> getfuncForBtnPass() const { return m_funcForBtnPass; }
    virtual void setfuncForBtnPass(std::function<void()> fn) { m_funcForBtnPass = std::move(fn); }
    // The table's change-password action (the same field as the fourth entry's action).
    void setFuncOnChangePassClickedInGame(std::function<void()> fn) { m_funcForBtnPass = std::move(fn); }
    std::function<void()> getFuncOnChangePassClickedInGame() const { return m_funcForBtnPass; }

    // The rules list.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    // The password fields.
    void editBoxTextChanged(engine::EditBox*, const std::string&) override {}
    void editBoxReturn(engine::EditBox* box) override;

    // The pieces, for the overlay and for tests.
    WSprite* getFrame() const { return m_frame; }
    WSprite* getTitle() const { return m_title; }
    engine::Node* getPageNode(int page) const { return m_pages[static_cast<size_t>(page)]; }
    WButtonSprite* getEntry(int entry) const { return m_entries[static_cast<size_t>(entry)]; }
    WSprite* getEntryIcon(int entry) const { return m_entryIcons[static_cast<size_t>(entry)]; }
    WButtonSprite* getCloseButton() const { return m_closeButton; }
    WButtonSprite* getCornerClose() const { return m_cornerClose; }
    WButtonSprite* getAcceptButton() const { return m_acceptButton; }
    WButtonSprite* getIgnoreButton() const { return m_ignoreButton; }
    engine::TableView* getRulesList() const { return m_rulesList; }
    engine::EditBox* getPasswordField(int tag) const { return m_fields[static_cast<size_t>(tag - 1)]; }
    bool isMusicOn() const { return m_music; }
    bool isVibrateOn() const { return m_vibrate; }
    // The caption text of a button (empty when it has none).
    static std::string captionOf(const engine::Node* button);

    BoxSetting() = default;

private:
    void initBox();
    WButtonSprite* addCaptionedButton(engine::Node* parent, const std::string& picture,
                                      const std::string& key);
    WButtonSprite* addEntry(int entry, const std::string& icon, std::function<void()> press);
    void setCaption(engine::Node* button, const std::string& key);
    void showSwitches();
    void layOutEntries(const std::vector<WButtonSprite*>& entries);
    void clearFields();
    void addRow(engine::TableViewCell* cell, int gameId);

    std::function<void()> m_funcSendMail;
    std::function<void()> m_funcShowRulePlay;
    std::function<void()> m_funcReport;
    ChangePass m_funcChangePass;
    std::function<void()> m_funcBtnClose;
    std::function<void(int)> m_funcScrollViewItemClicked;
    std::function<bool()> m_checkIsHost;
    std::function<void()> m_funcForBtnPass;

    WSprite* m_frame = nullptr;
    WSprite* m_title = nullptr;
    std::vector<WButtonSprite*> m_entries;
    std::vector<WSprite*> m_entryIcons;
    WButtonSprite* m_closeButton = nullptr;
    WButtonSprite* m_acceptButton = nullptr;
    WButtonSprite* m_ignoreButton = nullptr;
    WButtonSprite* m_cornerClose = nullptr;
    std::vector<engine::Node*> m_pages;
    engine::TableView* m_rulesList = nullptr;
    std::vector<engine::EditBox*> m_fields;
    // The same four entries, laid out for the lobby and for a table.
    std::vector<WButtonSprite*> m_lobbyEntries;
    std::vector<WButtonSprite*> m_tableEntries;
    int m_type = 0;
    int m_page = 0;
    bool m_subPage = false;
    bool m_music = true;
    bool m_sound = true;
    bool m_vibrate = true;
};
