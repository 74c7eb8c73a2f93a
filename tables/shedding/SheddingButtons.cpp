// The frame loop's button rules: the ready caption, and the visibility, caption and art of the
// action buttons, Sam and Tien len by the turn, Ta La by the turn mode.
#include "kit/WXmlReader.h"
#include "tables/shedding/SamTienLenPlay.h"
#include "tables/shedding/SheddingScene.h"
#include "tables/shedding/TaLaPlay.h"

namespace {

// Where a button's art puts it: a bottom corner, or just left of the other action button.
enum class ArtPlace { BottomLeft, BottomRight, LeftOfOther };

// The picture, flip, place and caption offset that a frame rule gives a button, named by its tag.
struct Art {
    // The tag is the art's identity on its button: applyArt stores it there and skips the work
    // while it matches. It need only differ among the arts of one button, so a left and a right
    // art may share a number.
    int tag;
    const char* picture;
    bool flipped;
    ArtPlace place;
    // Added to the middle of the button to give the caption's x, so a positive value moves the
    // text right.
    float offset;
};

// The declaring pair depends on order: the right button goes to its corner first, because the left
// one is placed against it.
constexpr Art kSamRightDeclare{1, "btn_game_eat.png", false, ArtPlace::BottomRight, 0};
constexpr Art kSamLeftDeclare{1, "btn_game_bottom1.png", true, ArtPlace::LeftOfOther, 10};
constexpr Art kSamRightPass{2, "btn_game_bottom.png", true, ArtPlace::BottomRight, 10};
// The left button has two arts, with and without the quick button beside it. Their separate tags
// make applyArt switch when the quick button appears or goes.
constexpr Art kSamLeftWithQuick{3, "btn_game_eat.png", true, ArtPlace::BottomLeft, 0};
constexpr Art kSamLeftAlone{4, "btn_game_bottom.png", false, ArtPlace::BottomLeft, 0};

// When a Ta La button shows on the own turn.
enum class When { Never, Seated, SeatedLayDown, SeatedSend, Free, FreeSeated, Unchanged };
// None leaves the caption's present text alone; it does not clear it.
enum class Caption { None, Draw, Eat, Put, LayDown, Send, Resume };
// No value shows the bet box. Keep leaves its visibility as it is, and the other two can only hide
// it.
enum class Bet { Keep, HiddenWithOwnSeat, Hidden };
enum class Which { None, Left, Right };

struct TurnArt {
    Which button;
    Art art;
};

// One turn mode of the Ta La tables on the own turn. sendPhase: -1 either, else the flag.
struct TurnRow {
    OwnState mode;
    int sendPhase;
    Caption left;
    Caption right;
    When leftShown;
    When rightShown;
    When sortShown;
    Bet bet;
    // The first art is applied before the second. A LeftOfOther art therefore belongs in the
    // second slot, where the button it is measured against already has its new place.
    TurnArt first;
    TurnArt second;
};

// The modes that share this look still pass tags of their own, so a change of mode applies the art
// again and resets the place of button and caption.
constexpr Art kTaLaPlain(int tag) {
    return {tag, "btn_game_bottom.png", true, ArtPlace::BottomRight, 10};
}
// Marks an unused slot: showTurnRow skips a Which::None entry and so never reaches the null
// picture.
constexpr TurnArt kNoArt{Which::None, {0, nullptr, false, ArtPlace::BottomLeft, 0}};

// Each row holds all that one mode decides. MaySend has two rows told apart by sendPhase: with the
// flag set, the send button takes the right corner and the put button stands to its left; without
// it, only the put button shows, in the corner.
constexpr TurnRow kTurnRows[] = {
    {OwnState::MayEat,
     -1,
     Caption::Draw,
     Caption::Eat,
     When::Seated,
     When::Seated,
     When::Free,
     Bet::Keep,
     {Which::Right, {10, "btn_game_eat.png", false, ArtPlace::BottomRight, 0}},
     {Which::Left, {10, "btn_game_bottom1.png", true, ArtPlace::LeftOfOther, 10}}},
    {OwnState::Waiting,
     -1,
     Caption::None,
     Caption::Draw,
     When::Never,
     When::Seated,
     When::FreeSeated,
     Bet::Keep,
     {Which::Right, kTaLaPlain(11)},
     kNoArt},
    {OwnState::MustDiscard,
     -1,
     Caption::None,
     Caption::Put,
     When::Never,
     When::Seated,
     When::Free,
     Bet::Keep,
     {Which::Right, kTaLaPlain(12)},
     kNoArt},
    {OwnState::LayDownTurn,
     -1,
     Caption::None,
     Caption::LayDown,
     When::Never,
     When::SeatedLayDown,
     When::FreeSeated,
     Bet::Keep,
     {Which::Right, kTaLaPlain(13)},
     kNoArt},
    {OwnState::MaySend,
     1,
     Caption::Send,
     Caption::Put,
     When::SeatedSend,
     When::Seated,
     When::FreeSeated,
     Bet::Keep,
     {Which::Left, {14, "btn_game_eat.png", false, ArtPlace::BottomRight, -10}},
     {Which::Right, {14, "btn_game_bottom1.png", true, ArtPlace::LeftOfOther, 10}}},
    {OwnState::MaySend,
     0,
     Caption::Send,
     Caption::Put,
     When::Never,
     When::Seated,
     When::FreeSeated,
     Bet::Keep,
     {Which::Right, kTaLaPlain(15)},
     kNoArt},
    {OwnState::Finished,
     -1,
     Caption::Resume,
     Caption::None,
     When::Seated,
     When::Never,
     When::Never,
     Bet::HiddenWithOwnSeat,
     {Which::Left, {16, "btn_game_bottom.png", false, ArtPlace::BottomLeft, -10}},
     kNoArt},
    {OwnState::Starting, -1, Caption::None, Caption::None, When::Never, When::Never, When::Unchanged,
     Bet::Hidden, kNoArt, kNoArt},
};

// The row of the own turn mode (and send phase), or null.
const TurnRow* turnRowOf(const SheddingState& st) {
    // The first match wins, so a row with sendPhase -1 placed ahead of another row of the same
    // mode would hide that one.
    for (const TurnRow& r : kTurnRows) {
        if (r.mode == st.ownState && (r.sendPhase < 0 || r.sendPhase == (st.sendPhase ? 1 : 0)))
            return &r;
    }
    // A mode without a row gives null, and frameButtons then leaves the buttons as they are.
    return nullptr;
}

// Returns a pointer into the caller's texts, valid only as long as they are, or null when the
// caption is to stay.
const std::string* captionText(const SheddingTexts& texts, Caption c) {
    switch (c) {
        case Caption::Draw:
            return &texts.draw;
        case Caption::Eat:
            return &texts.eat;
        case Caption::Put:
            return &texts.put;
        case Caption::LayDown:
            return &texts.layDown;
        case Caption::Send:
            return &texts.send;
        case Caption::Resume:
            return &texts.resume;
        case Caption::None:
            break;
    }
    return nullptr;
}

// Whether a row shows a button: free while no deal runs and the own player is not watching.
struct Shown {
    // Held by reference, so a Shown must not outlive the state it reads; it is built for a single
    // call.
    const SheddingState& st;
    bool seated;
    bool operator()(When when, const WButtonSprite* button) const {
        const bool free = !st.dealing && !st.watching;
        switch (when) {
            case When::Never:
                return false;
            case When::Seated:
                return seated;
            case When::SeatedLayDown:
                return seated && st.layDown;
            case When::SeatedSend:
                return seated && st.send;
            case When::Free:
                return free;
            case When::FreeSeated:
                return free && seated;
            case When::Unchanged:
                break;
        }
        // Reached for Unchanged: handing back the present visibility makes the caller's setVisible
        // change nothing.
        return button->isVisible();
    }
};

void setCaption(engine::Label* caption, const std::string& text) {
    // This runs every frame, so the label is touched only when the text differs.
    if (caption->getString() != text)
        caption->setString(text);
}

// Applies the art once: only when the button's tag names another art.
void applyArt(WButtonSprite* button, engine::Label* caption, const Art& art, const WButtonSprite* other,
              float width) {
    // While the tag matches, the place is not worked out again either, even if the width or the
    // other button has changed. A new place needs a new tag.
    if (button->getTag() == art.tag)
        return;
    button->setFrame(art.picture, "", true);
    button->setFlippedX(art.flipped);
    // Read after setFrame, because the new picture may bring another size and all the sums below
    // use it.
    const engine::Size size = button->getContentSize();
    // The sums treat x as the button's centre; this starting value is the bottom left place.
    float x = size.width / 2;
    if (art.place == ArtPlace::BottomRight) {
        x = width - size.width / 2;
    } else if (art.place == ArtPlace::LeftOfOther) {
        // Sets the two edge to edge: with the other at x 900 and 200 wide, a button 160 wide lands
        // at 900 - 100 - 80 = 720, its right edge at 800.
        x = other->getPositionX() - other->getContentSize().width / 2 - size.width / 2;
    }
    button->setPosition(x, size.height / 2);
    if (caption)
        caption->setPosition(size.width / 2 + art.offset, size.height / 2);
    button->setTag(art.tag);
}

// The own turn's buttons by the turn mode's row: captions, visibility and art.
void showTurnRow(const TurnRow& row, const SheddingScreen& screen, const SheddingTexts& texts,
                 const Shown& shown, bool ownSeat, float width) {
    // A null text means that the row has no say in this caption.
    if (const std::string* text = captionText(texts, row.left))
        setCaption(screen.leftCaption, *text);
    if (const std::string* text = captionText(texts, row.right))
        setCaption(screen.rightCaption, *text);
    WButtonSprite* left = screen.left;
    WButtonSprite* right = screen.right;
    left->setVisible(shown(row.leftShown, left));
    // Ta La 8 offers the discard of turn mode 2 only once the U chooser is closed.
    if (row.mode == OwnState::MustDiscard && screen.chooser) {
        // While the chooser is open the right button keeps the visibility it had; this branch
        // never hides it.
        if (!screen.chooser->isVisible())
            right->setVisible(true);
    } else {
        right->setVisible(shown(row.rightShown, right));
    }
    screen.sort->setVisible(shown(row.sortShown, screen.sort));
    if (row.bet == Bet::Hidden || (row.bet == Bet::HiddenWithOwnSeat && ownSeat))
        screen.bet->setVisible(false);
    // The order matters: for MayEat the right button takes the corner and the left is then
    // measured from it, and for MaySend with the flag set the roles are swapped.
    for (const TurnArt* art : {&row.first, &row.second}) {
        if (art->button == Which::Left)
            applyArt(left, screen.leftCaption, art->art, right, width);
        else if (art->button == Which::Right)
            applyArt(right, screen.rightCaption, art->art, left, width);
    }
}

}  // namespace

void SheddingScene::_frameReadyCaption() {
    engine::Label* caption = m_screen.readyCaption;
    if (m_variant.family == SheddingFamily::TaLa) {
        setCaption(caption, m_texts.ready);
        return;
    }
    // Only a player who sat through a result is asked to resume; a watcher gets the ready text.
    const bool resume = m_state.afterResult && !m_state.watching;
    if (m_variant.readyTextEachTime) {
        // The Sam table looks its texts up whenever it sets them.
        WXmlReader::getInstance()->setTextOf(caption, resume ? "txt_gaming_resume" : "txt_three_tree_ready");
        return;
    }
    setCaption(caption, resume ? m_texts.resume : m_texts.ready);
}

void SheddingScene::_frameActionButtons() {
    m_play->frameButtons();
}

// Works in two steps: visibility first, then Sam's art, which depends on it. Sam has play on the
// left and pass on the right, Tien len the other way round.
void SamTienLenPlay::frameButtons() {
    const bool sam = m_variant.rules == CardRules::Sam;
    WButtonSprite* play = sam ? m_screen.left : m_screen.right;
    WButtonSprite* pass = sam ? m_screen.right : m_screen.left;
    WButtonSprite* quick = m_screen.quickPlay;
    // Cleared by each Sam case that settles the visibility by itself, so that the shared rules
    // below do not overwrite it.
    bool general = true;
    if (sam) {
        // Watching is tested first and so outranks the own state.
        if (m_state.watching) {
            for (WButtonSprite* button : {m_screen.left, m_screen.right, m_screen.bet, quick})
                button->setVisible(false);
            general = false;
        } else if (m_state.ownState == OwnState::Declaring && m_table.isSeated()) {
            // Both buttons show whichever seat is current, since declaring does not go by turns
            // here. An unseated player in this state falls through to the shared rules.
            m_screen.left->setVisible(true);
            m_screen.right->setVisible(true);
            m_screen.bet->setVisible(false);
            quick->setVisible(false);
            general = false;
        } else if (m_state.ownState == OwnState::Dealt) {
            for (WButtonSprite* button : {m_screen.left, m_screen.right, m_screen.bet, quick})
                button->setVisible(false);
            general = false;
        }
    }
    if (general) {
        if (m_state.roomState == RoomState::Running && m_table.isSeated()) {
            m_screen.bet->setVisible(false);
            // On the own turn the pass button stays as the turn handlers left it.
            if (m_state.currentSeat != 0)
                pass->setVisible(false);
            // Seat 0 is the own seat here, as the branch requires a seated player.
            play->setVisible(m_state.currentSeat == 0);
            quick->setVisible(m_state.currentSeat == 0);
        } else {
            // Without an own avatar the bet box keeps its visibility.
            if (m_table.ownAvatar())
                m_screen.bet->setVisible(false);
            play->setVisible(false);
            pass->setVisible(false);
            quick->setVisible(false);
        }
    }
    // Must follow the visibility rules, because the left button's art depends on whether the quick
    // button is showing.
    if (sam && !m_state.watching)
        _frameSamArt();
}

void SamTienLenPlay::_frameSamArt() {
    const float width = m_table.getVisibleSize().width;
    WButtonSprite* left = m_screen.left;
    WButtonSprite* right = m_screen.right;
    WButtonSprite* quick = m_screen.quickPlay;
    if (m_state.ownState == OwnState::Declaring) {
        // The right button comes first: the left one's place is computed from it.
        applyArt(right, m_screen.rightCaption, kSamRightDeclare, left, width);
        applyArt(left, m_screen.leftCaption, kSamLeftDeclare, right, width);
        quick->setVisible(false);
        return;
    }
    if (quick->isVisible()) {
        // Tested here as well as in applyArt, so that the quick button is moved only when the left
        // art changes.
        if (left->getTag() != kSamLeftWithQuick.tag) {
            applyArt(left, m_screen.leftCaption, kSamLeftWithQuick, right, width);
            // Puts the quick button against the left one's right edge: with a left button 160 wide
            // at x 80 and a quick one 120 wide, x is 80 + 80 + 60 = 220.
            quick->setPosition(
                left->getPositionX() + left->getContentSize().width / 2 + quick->getContentSize().width / 2,
                quick->getContentSize().height / 2);
        }
    } else {
        applyArt(left, m_screen.leftCaption, kSamLeftAlone, right, width);
    }
    // Brings the right button back from its declaring art; in later frames the matching tag makes
    // this a no-op.
    applyArt(right, m_screen.rightCaption, kSamRightPass, left, width);
}

// Narrows down in three steps: the room state, then whose turn it is, then the table row of the
// own mode. Each early return leaves the later steps undone.
void TaLaPlay::frameButtons() {
    const SheddingState& st = m_state;
    // A running room goes on to the turn rules with the bet box hidden, a ready room with it
    // untouched; in any other state the action buttons are hidden and the work ends.
    if (st.roomState == RoomState::Running) {
        m_screen.bet->setVisible(false);
    } else if (st.roomState != RoomState::Ready) {
        if (m_table.ownAvatar())
            m_screen.bet->setVisible(false);
        for (WButtonSprite* button : {m_screen.left, m_screen.right, m_screen.sort})
            button->setVisible(false);
        return;
    }
    // A turn at seat 0 is the own one only for a player of the running game: at the eight-card
    // table a watcher's seat 0 is another player's. The result's resume button is everyone's.
    const bool ownTurn = st.currentSeat == 0 && (st.ownState == OwnState::Finished || m_table._ownInGame());
    if (!ownTurn) {
        m_screen.left->setVisible(false);
        m_screen.right->setVisible(false);
        if (st.ownState == OwnState::Starting) {
            m_screen.bet->setVisible(false);
            m_screen.sort->setVisible(false);
        } else {
            // Sorting does not need the turn: a seated player may sort while others play, but not
            // during the deal.
            m_screen.sort->setVisible(!st.dealing && !st.watching && m_table.isSeated());
        }
        return;
    }
    // The row pointer leads into a constant table, while Shown is a temporary that lasts for this
    // call only.
    if (const TurnRow* row = turnRowOf(st))
        showTurnRow(*row, m_screen, m_texts, Shown{st, m_table.isSeated()}, m_table.ownAvatar() != nullptr,
                    m_table.getVisibleSize().width);
}
