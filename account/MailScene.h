// The mail screen: the inbox, the sent mails and a compose tab. The two lists come page by page,
// each row a MailView, under which an end-of-list row offers the next page or says the list is
// complete. A row opens its mail in the read form of the mail box (reply, delete, close); the
// compose tab and reply open the input form (send, close). The screen sends nothing itself: the
// hub binds its callbacks to requests and hands it the answers. It keeps a record of the calls
// the hub makes on it, which the hub's tests read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "account/BoxMail.h"
#include "account/MailView.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/TableView.h"
#include "kit/WButtonSprite.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/StandInScreen.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"

class MailScene : public WScene,
                  public StandInJournal,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate {
    SCREEN_CALLBACK(FuncBack, void())
    SCREEN_CALLBACK(FuncLoadMail, void(int tab, int page))
    SCREEN_CALLBACK(FuncDeleteMal, void(int mailId))
    SCREEN_CALLBACK(FuncReadMal, void(int mailId))
    SCREEN_CALLBACK(FuncSendMal, void(StructMail mail))

public:
    static constexpr int kInboxTab = 0;
    static constexpr int kSentTab = 1;
    static constexpr int kComposeTab = 2;
    // A full page: the hub says more may follow it.
    static constexpr int kFullPage = 1;
    // Between two rows of the list.
    static constexpr float kRowGap = 5;
    static constexpr float kListHeight = 340;
    static constexpr int kBoxOrder = 999;
    // The client message codes of a mail without a receiver or a title.
    static constexpr int kNoReceiver = 38;
    static constexpr int kNoTitle = 39;

    static MailScene* scene();
    bool init() override;
    ~MailScene() override;

    void onKeyBack() override;

    // --- What the hub calls ---
    void chooseTab(int tab, int page);
    void enableCreateMail(bool enabled);
    void showBoxMail(StructMail mail);
    void addNewMail(StructMail mail);
    // After a page's mails: 1 when the page was full (the row offers the next one), else 0.
    void addStatusCount(int flag);
    // Hides the box; a tab of 0 or more other than the current one is chosen then.
    void hideDialog(engine::Node* node, int tab);

    // --- Inside the screen ---
    void sendMail();
    void replyMess(StructMail mail);
    void deleteMail(int id);
    void mailView(MailView* row);
    void clearData();
    void onReload();

    // The table view's data source and delegate: one cell holding both lists.
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    // --- What the screen shows ---
    int getTab() const { return m_tab; }
    int getPage() const { return m_page; }
    bool isCreateMailEnabled() const { return m_createMail; }
    // The record the box was last filled from.
    const StructMail& getBoxMail() const { return m_boxMail; }
    // The mails listed now, top to bottom.
    std::vector<StructMail> getMails() const;
    // The rows listed now, top to bottom: the mail rows, then the end-of-list row when it shows.
    const std::vector<engine::Node*>& getRows() const { return m_rows; }
    std::vector<MailView*> getMailRows() const;
    BoxMail* getBoxMailNode() const { return m_box; }
    WButtonSprite* getEndRow() const { return m_endRow.get(); }
    engine::Label* getEndRowLabel() const { return m_endLabel; }
    WButtonSprite* getTabButton(int tab) const { return m_tabButtons[tab]; }
    WButtonSprite* getBackButton() const { return m_backButton; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    engine::TableView* getList() const { return m_list; }
    engine::Node* getContainer(int tab) const { return m_containers[tab]; }

    MailScene() = default;

private:
    void loadMore();
    engine::Node* currentContainer() const;
    void buildTopBar();

    int m_tab = kInboxTab;
    int m_page = 0;
    bool m_createMail = false;
    engine::Size m_listSize;
    engine::TableView* m_list = nullptr;
    engine::RefPtr<engine::TableViewCell> m_cell;
    engine::Node* m_containers[2] = {nullptr, nullptr};
    std::vector<engine::Node*> m_rows;
    std::vector<float> m_rowHeights;
    WButtonSprite* m_tabButtons[3] = {nullptr, nullptr, nullptr};
    WButtonSprite* m_backButton = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    BoxMail* m_box = nullptr;
    // Boxes replaced (perhaps from one of their own buttons) live until the next frame.
    std::vector<engine::RefPtr<BoxMail>> m_retired;
    engine::RefPtr<WButtonSprite> m_endRow;
    engine::Label* m_endLabel = nullptr;
    StructMail m_boxMail;
};
