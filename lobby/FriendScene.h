// The friends screen: the player's friend list, loaded page by page, and a search for players by
// name, each entry a FriendItem row. From a row the player opens the overlay's player-info box and,
// on the list tab, answers friend requests. The screen sends nothing: the hub binds its callbacks
// to requests and hands the answers back through clear, setFriendLoad and setFriendFind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/ScrollView.h"
#include "kit/WButtonSprite.h"
#include "kit/WNodeCutted.h"
#include "kit/WScene.h"
#include "kit/WSprite.h"
#include "lobby/FriendItem.h"
#include "mplib/Records.h"

class BoxPlayerInfo;

class FriendScene : public WScene, public engine::EditBoxDelegate {
public:
    static constexpr int kTabList = 1;
    static constexpr int kTabSearch = 2;
    // A page of the friend list holds this many entries; a full page may have more behind it.
    static constexpr size_t kPageSize = 50;
    static constexpr float kRowHeight = 66;
    // The busy window after a removal, run under this action tag.
    static constexpr int kBusyTag = 88;
    static constexpr float kBusySeconds = 0.3f;
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kArrowSeconds = 0.15f;
    static constexpr int kSearchLength = 15;

    static FriendScene* scene();
    bool init() override;
    ~FriendScene() override;

    void onKeyBack() override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    virtual std::function<void()> getFuncBack() { return m_funcBack; }
    virtual void setFuncBack(std::function<void()> fn) { m_funcBack = std::move(fn); }
    virtual std::function<void(int)> getFuncProgressLoadFriend() { return m_funcLoadFriend; }
    virtual void setFuncProgressLoadFriend(std::function<void(int)> fn) { m_funcLoadFriend = std::move(fn); }
    virtual std::function<void(std::string)> getFuncProgressAddUser() { return m_funcAddUser; }
    virtual void setFuncProgressAddUser(std::function<void(std::string)> fn) {
        m_funcAddUser = std::move(fn);
    }
    virtual std::function<void(std::string)> getFuncProgressRemoveUser() { return m_funcRemoveUser; }
    virtual void setFuncProgressRemoveUser(std::function<void(std::string)> fn) {
        m_funcRemoveUser = std::move(fn);
    }
    virtual std::function<void(std::string)> getFuncProgressFindUser() { return m_funcFindUser; }
    virtual void setFuncProgressFindUser(std::function<void(std::string)> fn) {
        m_funcFindUser = std::move(fn);
    }
    virtual std::function<void(std::string, int)> getFuncProgressAnswer() { return m_funcAnswer; }
    virtual void setFuncProgressAnswer(std::function<void(std::string, int)> fn) {
        m_funcAnswer = std::move(fn);
    }
    using PlayerInfoCallback = std::function<void(unsigned char, std::string, unsigned char)>;
    virtual PlayerInfoCallback getFuncLoadPlayerInfo() { return m_funcLoadPlayerInfo; }
    virtual void setFuncLoadPlayerInfo(PlayerInfoCallback fn) { m_funcLoadPlayerInfo = std::move(fn); }

    // The hub, just before it asks for a page of the list: the waiting state on the list tab.
    void clear();
    // A page of the friend list (ignored on the search tab).
    void setFriendLoad(std::vector<StructFriend> friends);
    // The players found (ignored on the list tab).
    void setFriendFind(const std::vector<StructFriend>& found);
    // The hub, after showing the server's refusal of a list or a search: the waiting state ends
    // and the list shows as it was, so that the tabs, the search and Back work again. A page that
    // was refused is not counted as shown.
    void showListAsItWas();

    void btnBackClicked();
    void changeTab();
    void addFriendInList(const StructFriend& record);
    void reloadFriendInList();
    void removeFriendInList(const std::string& userName);
    void _callbackAddFriendAnswer(std::string userName, int answer);
    void _showInfomationUser(std::string userName);

    // --- What the screen shows ---
    const std::vector<engine::RefPtr<FriendItem>>& getRows() const { return m_rows; }
    FriendItem* rowOf(const std::string& userName) const;
    int getTab() const { return m_tab; }
    int getPage() const { return m_page; }
    bool isBusy() const { return m_busy; }
    bool hasMore() const { return m_hasMore; }
    const std::string& getLastSearch() const { return m_lastSearch; }
    WSprite* getSpinner() const { return m_spinner; }
    engine::ScrollView* getList() const { return m_list; }
    engine::EditBox* getSearchBox() const { return m_searchBox; }
    WButtonSprite* getSearchButton() const { return m_searchButton; }
    WButtonSprite* getNotFound() const { return m_notFound; }
    WButtonSprite* getLoadMore() const { return m_loadMore; }
    WButtonSprite* getTabButton(int tab) const { return tab == kTabList ? m_tabList : m_tabSearch; }
    engine::Label* getTabCaption(int tab) const { return tab == kTabList ? m_captionList : m_captionSearch; }
    WSprite* getArrow() const { return m_arrow; }
    WButtonSprite* getSettingsButton() const { return m_settingsButton; }
    WButtonSprite* getBackButton() const { return m_backButton; }

    FriendScene() = default;

private:
    void _buildTopBar(WSprite* background);
    void _buildTabs();
    void _tabClicked(int tab);
    void _searchClicked();
    void _loadMoreClicked();
    void _hideNotFoundWhenChanged();
    void _emptyRows();
    void _showWaiting(bool waiting);
    // The x of a node's right edge in its parent.
    static float _rightEdge(const engine::Node* node);

    std::function<void()> m_funcBack;
    std::function<void(int)> m_funcLoadFriend;
    std::function<void(std::string)> m_funcAddUser;
    std::function<void(std::string)> m_funcRemoveUser;
    std::function<void(std::string)> m_funcFindUser;
    std::function<void(std::string, int)> m_funcAnswer;
    PlayerInfoCallback m_funcLoadPlayerInfo;

    std::vector<engine::RefPtr<FriendItem>> m_rows;
    int m_tab = kTabList;
    int m_page = 0;
    // The last page the screen has shown, to which a refused page falls back.
    int m_shownPage = 0;
    bool m_busy = false;
    bool m_hasMore = false;
    std::string m_lastSearch;

    WSprite* m_background = nullptr;
    WSprite* m_topBar = nullptr;
    WButtonSprite* m_settingsButton = nullptr;
    WButtonSprite* m_backButton = nullptr;
    WSprite* m_spinner = nullptr;
    engine::ScrollView* m_list = nullptr;
    engine::EditBox* m_searchBox = nullptr;
    WButtonSprite* m_searchButton = nullptr;
    WButtonSprite* m_notFound = nullptr;
    WButtonSprite* m_loadMore = nullptr;
    WNodeCutted* m_tabPanel = nullptr;
    WButtonSprite* m_tabList = nullptr;
    WButtonSprite* m_tabSearch = nullptr;
    engine::Label* m_captionList = nullptr;
    engine::Label* m_captionSearch = nullptr;
    WSprite* m_arrow = nullptr;
    // The overlay's player-info box, whose friend-change callback the screen sets and empties.
    engine::Weak<BoxPlayerInfo> m_infoBox;
};
