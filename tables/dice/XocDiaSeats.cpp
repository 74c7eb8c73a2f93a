// The Xoc Dia seats: the layouts for six and two seats as tables of points, the player lists and
// what each seat widget shows.
#include <algorithm>

#include "kit/WAudioControl.h"
#include "overlay/BoxParts.h"
#include "state/UserInfo.h"
#include "tables/dice/XocDiaScene.h"

namespace {

// A seat's point as a share of the screen plus a fixed offset: x = W * ax + bx, y = H * ay + by.
struct SeatPoint {
    float ax;
    float bx;
    float ay;
    float by;
};

// Six seats: the own seat left, then round the table.
constexpr SeatPoint kSixSeats[] = {
    {0, 75, 0, 132},     {1, -75, 0, 132},     {1, -75, 0, 282},
    {0.5f, 100, 1, -65}, {0.5f, -100, 1, -65}, {0, 75, 0, 282},
};
// Two seats: the invite buttons; the widgets stand beside them (see _setMaxCounter).
constexpr SeatPoint kTwoSeats[] = {{0.5f, 5, 0, 62}, {0.5f, 5, 1, -52}};

engine::Vec2 pointOf(const SeatPoint& p, const engine::Size& screen) {
    return engine::Vec2(screen.width * p.ax + p.bx, screen.height * p.ay + p.by);
}

}  // namespace

// Only a count of exactly 2 uses the two-seat table; every other count reads the six-seat one, so
// a four-seat layout takes its first four rows. On an 800 by 480 screen, seat 3 of six stands at
// (0.5 * 800 + 100, 480 - 65) = (500, 415).
engine::Vec2 XocDiaScene::seatPoint(int count, int seat, const engine::Size& screen) {
    if (count == 2 && seat >= 0 && seat < 2)
        return pointOf(kTwoSeats[seat], screen);
    if (seat >= 0 && seat < kSeats)
        return pointOf(kSixSeats[seat], screen);
    // A seat outside the table gives the origin instead of reading past the array.
    return engine::Vec2();
}

// Rebuilds every seat widget for the new count. It must run before _setPlayerInfo, which sorts by
// m_seatCount and fills the widgets made here; until then they stay hidden.
void XocDiaScene::_setMaxCounter(int count) {
    for (XocDiaSeat& seat : m_seats) {
        for (engine::Node* node :
             {static_cast<engine::Node*>(seat.invite), static_cast<engine::Node*>(seat.avatar),
              static_cast<engine::Node*>(seat.readyMark)}) {
            if (node)
                node->removeFromParent(engine::Cleanup::Yes);
        }
        // Resetting the slot drops pointers to the removed widgets; slots at or above the new
        // count stay null.
        seat = XocDiaSeat();
    }
    // The clamp keeps the index below inside the slots: 9 becomes 6 and -1 becomes 0.
    m_seatCount = std::clamp(count, 0, kSeats);
    const engine::Size& screen = getVisibleSize();
    for (int s = 0; s < m_seatCount; ++s) {
        XocDiaSeat& seat = m_seats[static_cast<size_t>(s)];
        const engine::Vec2 at = seatPoint(m_seatCount, s, screen);
        seat.invite = box_parts::centred(WButtonSprite::create("btn_game_adduser.png", ""));
        seat.invite->setPosition(at);
        seat.invite->setVisible(false);
        if (s > 0)
            seat.invite->setOnTouchFunc([this] { processLoadInvite(); });
        addChild(seat.invite, 10);
        seat.avatar = XocDiaAvatar::create();
        seat.avatar->setMain(s == 0);
        seat.avatar->setVisible(false);
        const engine::Size size = seat.avatar->getContentSize();
        engine::Vec2 widget = at;
        // With two seats on an 800 by 480 screen and a 100 by 120 widget, the own widget centres
        // at (50, 102) and the other at (405, 420), flush with the top edge.
        if (m_seatCount == 2)
            widget = s == 0 ? engine::Vec2(size.width / 2, at.y + 40)
                            : engine::Vec2(at.x, screen.height - size.height / 2);
        seat.avatar->setPosition(widget);
        addChild(seat.avatar, 10);
        seat.readyMark = box_parts::centred(WSprite::create("img_ready_status.png"));
        seat.readyMark->setPosition(widget);
        seat.readyMark->setVisible(false);
        // Only the own seat's mark takes touches, and touching it sends the ready request again
        // through processReady.
        if (s == 0) {
            seat.readyMark->setOnTouchFunc([this] { processReady(); });
            seat.readyMark->registerTouch();
        }
        addChild(seat.readyMark, 10);
        // The callback captures the widget itself, not the slot, which a later rebuild resets and
        // fills with another widget.
        XocDiaAvatar* avatar = seat.avatar;
        avatar->setOnTouchFunc([this, avatar] { _seatTouched(avatar); });
        avatar->registerTouch();
        avatar->enableSwallow(false);
    }
    // A rebuild during a game hides the ready button but never shows it; the null test covers a
    // call before _makeBottomButtons.
    if (isPlaying() && m_ready)
        m_ready->setVisible(false);
}

void XocDiaScene::_seatTouched(XocDiaAvatar* avatar) {
    playEffect("snd_button_clicked.mp3");
    processLoadPlayerInfo(0, avatar->getName(), false);
}

// Stores the list, then fills seats from the sorted copy in m_order, where screenSeatAt turns a
// list index into a screen seat. Seats without a named player are left as they are, not hidden.
void XocDiaScene::_setPlayerInfo(std::vector<StructTaLaPlayer> players) {
    m_players = std::move(players);
    m_order.sort(m_players, UserInfo::getInstance()->getUserName(), true, m_seatCount);
    for (size_t i = 0; i < m_order.players.size(); ++i) {
        const StructTaLaPlayer& player = m_order.players[i];
        const int s = m_order.screenSeatAt(i);
        // The name is tested first, so an empty place never reaches seatAt and its log line.
        XocDiaSeat* seat = player.userName.empty() ? nullptr : seatAt(s);
        if (!seat)
            continue;
        seat->readyMark->setVisible(false);
        seat->avatar->setVisible(true);
        seat->avatar->setStructTaLaPlayer(player);
        if (player.ready != 0)
            seat->readyMark->setVisible(true);
    }
}

// Sorts m_players again after a change to it and refills the widgets, but unlike _setPlayerInfo
// leaves the ready marks alone.
void XocDiaScene::_refreshSeats() {
    m_order.sort(m_players, UserInfo::getInstance()->getUserName(), true, m_seatCount);
    for (size_t i = 0; i < m_order.players.size(); ++i) {
        const StructTaLaPlayer& player = m_order.players[i];
        const int s = m_order.screenSeatAt(i);
        XocDiaSeat* seat = player.userName.empty() ? nullptr : seatAt(s);
        if (!seat)
            continue;
        seat->avatar->setVisible(true);
        seat->avatar->setStructTaLaPlayer(player);
    }
}
