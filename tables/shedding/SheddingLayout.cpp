// The seat layout of the shedding tables: where each seat's invite button and widget stand for
// the table's seat count, and the nodes every seat is made of.
#include <initializer_list>
#include <iterator>
#include <string>

#include "kit/WAudioControl.h"
#include "overlay/BoxParts.h"
#include "tables/common/ResultBoard.h"
#include "tables/shedding/SamAvatar.h"
#include "tables/shedding/SheddingScene.h"
#include "tables/shedding/TLMNAvatar.h"
#include "tables/shedding/TalaAvatar.h"

namespace {

constexpr const char* kInvitePicture = "btn_game_adduser.png";
constexpr int kSeatZ = 10;
constexpr int kSignZ = 500;
constexpr int kCentreSignZ = ResultBoard::kZOrder + 1;
// How far Sam's announce sign stands from its seat widget, towards the table's centre.
constexpr float kAnnounceShift = 50;

// The side of the table a seat faces: where its announce sign moves towards the centre from.
enum class Side { Bottom, Right, Top, Left };

// One coordinate of a seat point: base + the visible size and the picture's size taken in the
// given shares (W, Wb or Wa for x; H, Hb or Ha for y).
struct Term {
    float base;
    float screen;
    float picture;
};

struct SeatPlace {
    Side side;
    // The picture share is the invite button's size.
    Term inviteX, inviteY;
    // The picture share is the seat widget's size.
    Term widgetX, widgetY;
    // The widget stands on the invite button's point instead.
    bool onButton = false;
};

// The four-seat table; its seats 0 and 2 also make the two-seat table.
constexpr SeatPlace kBottom{Side::Bottom, {5, 0.5f, 0}, {62, 0, 0}, {0, 0, 0.5f}, {102, 0, 0}};
constexpr SeatPlace kRight{Side::Right, {-37, 1, -0.5f}, {0, 0.5f, 0}, {0, 1, -0.5f}, {0, 0.5f, 0}};
constexpr SeatPlace kTop{Side::Top, {5, 0.5f, 0}, {-52, 1, 0}, {5, 0.5f, 0}, {0, 1, -0.5f}};
constexpr SeatPlace kLeft{Side::Left, {40, 0, 0.5f}, {0, 0.5f, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}};
// Sam's five seats: the top is split in two.
constexpr SeatPlace kTopRight{Side::Top, {155, 0.5f, 0}, {-52, 1, 0}, {155, 0.5f, 0}, {0, 1, -0.5f}};
constexpr SeatPlace kTopLeft{Side::Top, {-65, 0.5f, 0}, {-52, 1, 0}, {-65, 0.5f, 0}, {0, 1, -0.5f}};
// Sam's tournament table: the top and the left seat stand where their invite buttons do.
constexpr SeatPlace kMatchTop{Side::Top, kTop.inviteX, kTop.inviteY, {}, {}, true};
constexpr SeatPlace kMatchLeft{Side::Left, kLeft.inviteX, kLeft.inviteY, {}, {}, true};

constexpr SeatPlace kFour[] = {kBottom, kRight, kTop, kLeft};
constexpr SeatPlace kTwo[] = {kBottom, kTop};
constexpr SeatPlace kSamFive[] = {kBottom, kRight, kTopRight, kTopLeft, kLeft};
constexpr SeatPlace kSamMatch[] = {kBottom, kRight, kMatchTop, kMatchLeft, kLeft};

float at(const Term& term, float screen, float picture) {
    return term.base + term.screen * screen + term.picture * picture;
}

engine::Vec2 announceShift(Side side) {
    switch (side) {
        case Side::Right:
            return engine::Vec2(-kAnnounceShift, 0);
        case Side::Top:
            return engine::Vec2(0, -kAnnounceShift);
        case Side::Left:
            return engine::Vec2(kAnnounceShift, 0);
        case Side::Bottom:
            break;
    }
    return engine::Vec2(0, 0);
}

// The seat places of the table's layout for `count` seats; none for a count it has no layout for.
const SeatPlace* placesFor(int count, bool sam, bool tournament, size_t& placed) {
    placed = 0;
    if (count == 2) {
        placed = std::size(kTwo);
        return kTwo;
    }
    if (sam && count == 5) {
        placed = std::size(kSamFive);
        return tournament ? kSamMatch : kSamFive;
    }
    if (!sam && count == 4) {
        placed = std::size(kFour);
        return kFour;
    }
    return nullptr;
}

WButtonSprite* makeInvite(const SeatPlace& place, const engine::Size& size) {
    WButtonSprite* invite = box_parts::centred(WButtonSprite::create(kInvitePicture, ""));
    const engine::Size button = invite->getContentSize();
    invite->setPosition(at(place.inviteX, size.width, button.width),
                        at(place.inviteY, size.height, button.height));
    return invite;
}

SheddingAvatar* makeAvatar(const SheddingVariant& variant) {
    SheddingAvatar* avatar = nullptr;
    if (variant.rules == CardRules::Sam)
        avatar = SamAvatar::create();
    else if (variant.family == SheddingFamily::TaLa)
        avatar = TalaAvatar::create();
    else
        avatar = TLMNAvatar::create();
    return box_parts::centred(avatar);
}

WSprite* hiddenSign(const char* picture, const engine::Vec2& point) {
    WSprite* sign = box_parts::centred(WSprite::create(picture));
    sign->setPosition(point);
    sign->setVisible(false);
    return sign;
}

}  // namespace

void SheddingScene::_setMaxCounter(int count) {
    m_state.seatCount = count;
    _clearSeatNodes();
    size_t placed = 0;
    const SeatPlace* places = placesFor(count, m_variant.rules == CardRules::Sam, isTournament(), placed);
    const engine::Size& size = getVisibleSize();
    for (size_t s = 0; s < placed; ++s) {
        const SeatPlace& place = places[s];
        WButtonSprite* invite = makeInvite(place, size);
        SheddingAvatar* avatar = makeAvatar(m_variant);
        const engine::Size frame = avatar->getContentSize();
        const engine::Vec2 point = place.onButton
                                       ? invite->getPosition()
                                       : engine::Vec2(at(place.widgetX, size.width, frame.width),
                                                      at(place.widgetY, size.height, frame.height));
        _placeSeat(s, invite, avatar, point);
        _placeSeatMarks(s, point, announceShift(place.side));
        invite->setVisible(!_inviteHidden(s, count));
    }
    _hideReadyWhileRunning();
    _enableSeatWidgets(placed);
    if (m_variant.rules == CardRules::Sam && !m_centreSign) {
        m_centreSign = box_parts::centred(WSprite::create());
        m_centreSign->setVisible(false);
        m_centreSign->setRotation(-15);
        // Over the result board, which comes with the same result.
        addChild(m_centreSign, kCentreSignZ);
    }
}

// No ready button while a game runs (Tien len: from the deal on).
void SheddingScene::_hideReadyWhileRunning() {
    const bool running = m_variant.family == SheddingFamily::SamTienLen && m_variant.rules != CardRules::Sam
                             ? m_state.roomState > RoomState::Ready
                             : m_state.roomState != RoomState::Waiting;
    if (running && m_screen.ready)
        m_screen.ready->setVisible(false);
}

// Seat 0's button is never shown; the others but where the table has no invitations.
bool SheddingScene::_inviteHidden(size_t s, int count) const {
    return s == 0 || !m_variant.invitations || (!m_variant.inviteAtSeat1 && s == 1) ||
           (m_variant.rules == CardRules::Sam && isTournament() && s == 4 && count == 5);
}

void SheddingScene::_clearSeatNodes() {
    for (SheddingSeat& seat : m_seats) {
        for (engine::Node* node : std::initializer_list<engine::Node*>{
                 seat.invite, seat.avatar, seat.readyMark, seat.passMark, seat.announce}) {
            if (node)
                node->removeFromParent(engine::Cleanup::Yes);
        }
        seat.invite = nullptr;
        seat.avatar = nullptr;
        seat.readyMark = nullptr;
        seat.passMark = nullptr;
        seat.announce = nullptr;
    }
}

void SheddingScene::_placeSeat(size_t s, WButtonSprite* invite, SheddingAvatar* avatar,
                               const engine::Vec2& point) {
    SheddingSeat& seat = m_seats[s];
    seat.invite = invite;
    if (s != 0)
        invite->setOnTouchFunc([this] { processLoadInvite(); });
    addChild(invite);
    seat.avatar = avatar;
    avatar->setPosition(point);
    avatar->setVisible(false);
    if (s == 0)
        avatar->setMain(true);
    addChild(avatar, kSeatZ);
}

// The ready mark of every seat (seat 0's declares ready), the pass mark of Sam and Tien len and
// Sam's announce sign, shifted towards the table's centre.
void SheddingScene::_placeSeatMarks(size_t s, const engine::Vec2& point, const engine::Vec2& shift) {
    SheddingSeat& seat = m_seats[s];
    seat.readyMark = hiddenSign("img_ready_status.png", point);
    if (s == 0) {
        seat.readyMark->setOnTouchFunc([this] { processReady(); });
        seat.readyMark->registerTouch();
    }
    addChild(seat.readyMark, kSeatZ);
    if (m_variant.family == SheddingFamily::SamTienLen) {
        seat.passMark = hiddenSign("img_tlmn_6.png", point);
        addChild(seat.passMark, kSeatZ);
    }
    if (m_variant.rules == CardRules::Sam) {
        seat.announce = hiddenSign("img_sam_bao.png", point + shift);
        addChild(seat.announce, kSignZ);
    }
}

void SheddingScene::_enableSeatWidgets(size_t placed) {
    for (size_t s = 0; s < placed; ++s) {
        SheddingAvatar* avatar = m_seats[s].avatar;
        avatar->enableTouch(true);
        avatar->registerTouch();
        avatar->setOnTouchFunc([this, avatar] {
            WAudioControl::getInstance()->playEffectSound("snd_button_clicked.mp3", false, nullptr);
            processLoadPlayerInfo(0, avatar->getName(), m_variant.seatFlags && m_state.seated);
        });
    }
}
