// Collects the social-network friends that can be invited, hands random selections of them to
// the social invitation box, passes the chosen ones to the platform and reports the invitations
// it sent to the game server. The platform's reports reach it on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct StructInviteStorage {
    std::string id;
    std::string picture;
    std::string name;
};

class InviteFacebookManager {
public:
    using SelectionHandler = std::function<void(std::vector<StructInviteStorage>)>;

    // Made on first use, safely from any thread; kept to the end of the process (the test rig
    // resets it).
    static InviteFacebookManager* getInstance();

    // A non-zero n becomes the selection size. Before the friend list is complete the platform
    // is asked for it and the selection follows its end.
    void preloadRandomBySize(unsigned short n);
    // An empty id is ignored.
    void push_back(std::string id, std::string picture, std::string name);
    // The last invitable friend with that id leaves the list.
    void erase(std::string id);
    // Each chosen friend to the platform, then the request to send them.
    void inviteListFriend(std::vector<StructInviteStorage> friends);
    std::string getLinkPathForFacebookId(std::string id);
    // One friend-list report: a friend, the list's end (empty id) or a friend to drop (ok clear).
    void callbackInviteFacebook(bool ok, std::string id, std::string picture, std::string name);
    // One invitation report: a friend invited or not (ok clear), or the platform done (ok set),
    // which reports the invited ids to the server.
    void callbackInvited(bool ok, std::string id, bool invited);

    void setFuncSelection(SelectionHandler handler) { m_funcSelection = std::move(handler); }
    const SelectionHandler& getFuncSelection() const { return m_funcSelection; }
    const std::vector<StructInviteStorage>& getFriends() const { return m_friends; }
    const std::vector<std::string>& getInvitedIds() const { return m_invited; }
    bool isListComplete() const { return m_listComplete; }

private:
    InviteFacebookManager() = default;
    // The platform's reports come back here.
    static void listen();

    SelectionHandler m_funcSelection;
    uint16_t m_selectionSize = 0;
    std::vector<StructInviteStorage> m_friends;
    std::vector<std::string> m_invited;
    bool m_listComplete = false;
};
