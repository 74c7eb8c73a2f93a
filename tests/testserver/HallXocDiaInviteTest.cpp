// The hall's way to its Xoc Dia tables, which the lobby lists no game for: the first room list of
// a level of another dice game in a session brings an invitation to that level's first Xoc Dia
// table in place of the eight-card one; no later list of that level does, and the other games'
// lists still bring the eight-card invitation.
#include <gtest/gtest.h>

#include <string>

#include "mplib/support/Bytes.h"
#include "support/GameDesk.h"

using testing_hall::DeskPlayer;
using testing_hall::GameDesk;

namespace {

std::string byte(uint8_t value) {
    return std::string(1, static_cast<char>(value));
}

TEST(HallXocDiaInvite, TheFirstRoomListOfADiceGamesLevelBringsAnInvitationToAXocDiaTable) {
    GameDesk desk(testserver::games::GameSettings(), [](testserver::HallSettings& s) {
        s.eightCardInvite = true;
        s.xocDiaInvite = true;
    });
    DeskPlayer ann = desk.player("ann_player");
    desk.take(ann);
    struct Case {
        uint32_t list;
        uint8_t game;
        uint8_t level;
        uint32_t invitedTo;  // 0: none
        const char* inviter;
    };
    const Case kCases[] = {
        {12, 21, 3, 13301001, "xoc_dia_hall"},
        {184, 2, 3, 0, ""},  // once a level
        {12, 2, 1, 13101001, "xoc_dia_hall"},
        {12, 13, 2, 22201001, "eight_card_hall"},  // Xoc Dia's own list: the eight-card one
        {12, 15, 3, 22301001, "eight_card_hall"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.list) + " game " + std::to_string(c.game) + " level " +
                     std::to_string(c.level));
        desk.send(ann, c.list, {{27, byte(c.game)}, {28, byte(c.level)}});
        const auto invitation = GameDesk::ofType(desk.take(ann), 97);
        ASSERT_EQ(invitation.size(), c.invitedTo ? 1u : 0u);
        if (c.invitedTo) {
            EXPECT_EQ(GameDesk::number(invitation[0], 32), c.invitedTo);
            EXPECT_EQ(GameDesk::value(invitation[0], 4), c.inviter);
        }
    }
}

TEST(HallXocDiaInvite, SwitchedOffADiceGamesListBringsTheEightCardInvitationAsBefore) {
    GameDesk desk(testserver::games::GameSettings(),
                  [](testserver::HallSettings& s) { s.eightCardInvite = true; });
    DeskPlayer ann = desk.player("ann_player");
    desk.take(ann);
    desk.send(ann, 12, {{27, byte(21)}, {28, byte(3)}});
    const auto invitation = GameDesk::ofType(desk.take(ann), 97);
    ASSERT_EQ(invitation.size(), 1u);
    EXPECT_EQ(GameDesk::number(invitation[0], 32), 22301001u);
}

}  // namespace
