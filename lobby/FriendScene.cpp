// The friends screen's stand-in.
#include "lobby/FriendScene.h"

FriendScene* FriendScene::scene() {
    return engine::makeNode<FriendScene>();
}

void FriendScene::clear() {
    note("clear()");
    m_shown.clear();
}

void FriendScene::setFriendLoad(std::vector<StructFriend> friends) {
    note("setFriendLoad(" + std::to_string(friends.size()) + ")");
    m_shown = std::move(friends);
}

void FriendScene::setFriendFind(const std::vector<StructFriend>& found) {
    note("setFriendFind(" + std::to_string(found.size()) + ")");
    m_shown = found;
}
