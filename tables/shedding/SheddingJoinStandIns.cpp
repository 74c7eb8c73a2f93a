// Until the seat layout lands: the least of its members that joining needs, with their
// signatures (seats in a row, the sorted list turned so that a seated own player comes first).
#include <algorithm>

#include "kit/WSupport.h"
#include "mplib/connection/MpClientManager.h"
#include "shell/UserInfo.h"
#include "tables/shedding/SamAvatar.h"
#include "tables/shedding/SheddingScene.h"
#include "tables/shedding/TLMNAvatar.h"
#include "tables/shedding/TalaAvatar.h"

// Creates each seat's nodes and then maps a player list onto them. _setMaxCounter has to run
// before _setPlayerInfo, which needs both the avatars and the seat count. _setPlayerInfo stores
// the list and has _sortPlayer derive two parallel lists from it, the players and their seat
// numbers; screenSeatAt and _getPlayer answer from those, so they are only as fresh as the last
// sort. The remaining methods update the stake label, send a balance request and recycle floating
// nodes.
void SheddingScene::_setMaxCounter(int count) {
    m_state.seatCount = count;
    const engine::Size& size = getVisibleSize();
    // The smaller bound keeps the index within the variant's seats even when the count passed in
    // is larger.
    for (int s = 0; s < std::min(count, m_variant.seats); ++s) {
        SheddingSeat& slot = m_seats[static_cast<size_t>(s)];
        const engine::Vec2 at(80.0f + 150.0f * static_cast<float>(s), size.height / 2);
        slot.invite = WButtonSprite::create("btn_game_adduser.png", "");
        slot.invite->setPosition(at);
        slot.invite->setVisible(s != 0);
        addChild(slot.invite);
        // Sam is tested by its own bit because it shares the SamTienLen family with Tien len, so
        // the family alone could not pick its avatar.
        if (m_variant.bit == kBitSam)
            slot.avatar = SamAvatar::create();
        else if (m_variant.family == SheddingFamily::TaLa)
            slot.avatar = TalaAvatar::create();
        else
            slot.avatar = TLMNAvatar::create();
        slot.avatar->setPosition(at);
        slot.avatar->setVisible(false);
        addChild(slot.avatar, 10);
        slot.readyMark = WSprite::create("img_ready_status.png");
        slot.readyMark->setPosition(at);
        slot.readyMark->setVisible(false);
        addChild(slot.readyMark, 10);
        if (m_variant.family == SheddingFamily::SamTienLen) {
            slot.passMark = WSprite::create("img_tlmn_6.png");
            slot.passMark->setVisible(false);
            addChild(slot.passMark, 10);
        }
    }
}

void SheddingScene::_sortPlayer() {
    m_sortedPlayers = m_allPlayers;
    // Stable, so players with equal positions keep their order from m_allPlayers.
    std::stable_sort(
        m_sortedPlayers.begin(), m_sortedPlayers.end(),
        [](const StructTaLaPlayer& a, const StructTaLaPlayer& b) { return a.position < b.position; });
    m_sortedSeatsStandIn.clear();
    for (const StructTaLaPlayer& player : m_sortedPlayers)
        m_sortedSeatsStandIn.push_back(player.position);
    if (!isSeated())
        return;
    const std::string& own = UserInfo::getInstance()->getUserName();
    // Bounded by the list size: if the own name is missing, the loop ends after one full turn
    // instead of spinning forever. An empty list never reaches front().
    for (size_t i = 0; i < m_sortedPlayers.size() && m_sortedPlayers.front().userName != own; ++i) {
        std::rotate(m_sortedPlayers.begin(), m_sortedPlayers.begin() + 1, m_sortedPlayers.end());
        std::rotate(m_sortedSeatsStandIn.begin(), m_sortedSeatsStandIn.begin() + 1,
                    m_sortedSeatsStandIn.end());
        // A seat number moved to the back grows by the seat count, so the list keeps ascending.
        // With four seats, positions 0, 1, 3 and the own player at 3, two turns give 3, 4, 5,
        // which screenSeatAt reads as seats 0, 1, 2.
        m_sortedSeatsStandIn.back() += m_state.seatCount;
    }
}

int SheddingScene::screenSeatAt(size_t index) const {
    if (index >= m_sortedSeatsStandIn.size())
        return -1;
    // A watcher has no own seat to count from, so table positions serve as screen seats unchanged.
    return isSeated() ? m_sortedSeatsStandIn[index] - m_sortedSeatsStandIn.front()
                      : m_sortedSeatsStandIn[index];
}

void SheddingScene::_setPlayerInfo(std::vector<StructTaLaPlayer> players) {
    m_allPlayers = std::move(players);
    _sortPlayer();
    for (size_t i = 0; i < m_sortedPlayers.size(); ++i) {
        SheddingSeat* seat = seatAt(screenSeatAt(i));
        if (!seat || !seat->avatar)
            continue;
        seat->avatar->setVisible(true);
        seat->avatar->setStructTaLaPlayer(m_sortedPlayers[i]);
        seat->readyMark->setVisible(m_sortedPlayers[i].ready != 0);
    }
}

// Returns a screen seat, not an index into the sorted list; -1 means the name is not at the table.
int SheddingScene::_getPlayer(const std::string& userName) const {
    for (size_t i = 0; i < m_sortedPlayers.size(); ++i) {
        if (m_sortedPlayers[i].userName == userName)
            return screenSeatAt(i);
    }
    return -1;
}

void SheddingScene::_setBalanceMoney(unsigned stake) {
    if (m_screen.stakeLabel)
        m_screen.stakeLabel->setString(WSupport::convertMoneyAndAddDot(stake));
}

void SheddingScene::progressGetHuBalance(float) {
    auto* poll = new Message(212);
    poll->addString(0, UserInfo::getInstance()->getTokenId());
    MpClientManager::getInstance()->sendMessage(poll, false);
}

void SheddingScene::_returnFloatingNodes() {
    for (engine::Label* label : m_screen.usedLabels) {
        label->setVisible(false);
        // Actions stop before scale and opacity are reset, or a running one could change them
        // again on a pooled label.
        label->stopAllActions();
        label->setScale(1);
        label->setOpacity(255);
        m_screen.freeLabels.push_back(label);
    }
    // Cleared only after the walk, so each label ends up in the free list alone.
    m_screen.usedLabels.clear();
    for (WSprite* sprite : m_screen.usedSprites) {
        sprite->setVisible(false);
        sprite->stopAllActions();
        m_screen.freeSprites.push_back(sprite);
    }
    m_screen.usedSprites.clear();
}
