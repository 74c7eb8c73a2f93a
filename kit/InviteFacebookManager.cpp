// The social invitation manager.
#include "kit/InviteFacebookManager.h"

#include <mutex>

#include "engine/Random.h"
#include "engine/ResetRegistry.h"
#include "kit/WHelper.h"
#include "overlay/TopLayer.h"

namespace {
// Gathers invitable friends from platform reports, hands out random selections and keeps the ids
// of sent invitations until they go to the server. A selection asked for too early starts the
// friend list request; reports fill the list one by one, and the end report marks it complete and
// makes the selection. Invitation reports then shrink the list and collect ids until the closing
// report sends them off. The mutex guards only the making and deleting of the instance, not its
// lists.
std::mutex g_instanceMutex;
InviteFacebookManager* g_instance = nullptr;
}  // namespace

InviteFacebookManager* InviteFacebookManager::getInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance) {
        g_instance = new InviteFacebookManager();
        // The reset action takes the same non-recursive mutex, so it must not run while
        // getInstance still holds it.
        engine::ResetRegistry::add("InviteFacebookManager", [] {
            std::lock_guard<std::mutex> guard(g_instanceMutex);
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return g_instance;
}

void InviteFacebookManager::listen() {
    WHelper* helper = WHelper::getInstance();
    // The handlers look the instance up on each call instead of capturing it, so they stay valid
    // after a reset deletes it.
    helper->funcInviteFacebook = [](bool ok, std::string id, std::string picture, std::string name) {
        getInstance()->callbackInviteFacebook(ok, std::move(id), std::move(picture), std::move(name));
    };
    helper->funcInvited = [](bool ok, std::string id, bool invited) {
        getInstance()->callbackInvited(ok, std::move(id), invited);
    };
}

void InviteFacebookManager::preloadRandomBySize(unsigned short n) {
    if (n != 0)
        m_selectionSize = n;
    if (!m_listComplete) {
        listen();
        WHelper::getInstance()->inviteFriend();
        return;
    }
    // Drawing from a copy leaves the friend list whole for the next selection, and removing each
    // drawn entry keeps it from being drawn twice. With a size of 3, five friends give 3 and two
    // friends give 2.
    std::vector<StructInviteStorage> pool = m_friends;
    std::vector<StructInviteStorage> selection;
    while (!pool.empty()) {
        const int index = engine::Random::nextInt(0, static_cast<int>(pool.size()) - 1);
        selection.push_back(std::move(pool[index]));
        pool.erase(pool.begin() + index);
        if (selection.size() >= m_selectionSize)
            break;
    }
    if (m_funcSelection)
        m_funcSelection(std::move(selection));
}

void InviteFacebookManager::push_back(std::string id, std::string picture, std::string name) {
    if (id.empty())
        return;
    m_friends.push_back(StructInviteStorage{std::move(id), std::move(picture), std::move(name)});
}

void InviteFacebookManager::erase(std::string id) {
    // Nothing stops an id from being listed twice. With a, b, a, erasing a drops the third entry,
    // while getLinkPathForFacebookId still finds the first.
    for (auto it = m_friends.end(); it != m_friends.begin();) {
        --it;
        if (it->id == id) {
            m_friends.erase(it);
            return;
        }
    }
}

void InviteFacebookManager::inviteListFriend(std::vector<StructInviteStorage> friends) {
    listen();
    WHelper* helper = WHelper::getInstance();
    for (const StructInviteStorage& item : friends)
        helper->addListFriend(false, item.id);
    helper->addListFriend(true, "");
}

std::string InviteFacebookManager::getLinkPathForFacebookId(std::string id) {
    for (const StructInviteStorage& item : m_friends) {
        if (item.id == id)
            return item.picture;
    }
    return "";
}

void InviteFacebookManager::callbackInviteFacebook(bool ok, std::string id, std::string picture,
                                                   std::string name) {
    if (!ok) {
        erase(std::move(id));
    } else if (!id.empty()) {
        push_back(std::move(id), std::move(picture), std::move(name));
    } else {
        // Set before the call, which would otherwise ask the platform for the list again; 0 keeps
        // the size requested earlier.
        m_listComplete = true;
        preloadRandomBySize(0);
    }
}

void InviteFacebookManager::callbackInvited(bool ok, std::string id, bool invited) {
    if (!ok) {
        if (id.empty())
            return;
        // The id is copied here because the erase below moves it away.
        if (invited)
            m_invited.push_back(id);
        erase(std::move(id));
        return;
    }
    std::vector<std::string> ids;
    // The swap leaves the member list empty, so the next batch of invitations starts from nothing.
    ids.swap(m_invited);
    TopLayer::getInstance()->progressSendInvite(std::move(ids));
}
