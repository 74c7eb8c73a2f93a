// The hall's way to a Xoc Dia table, which the lobby lists no game for: the first room list of
// each level of another dice game in a session is followed by the hall's invitation (97) to that
// level's first Xoc Dia table.
#include "tools/testserver/Hall.h"
#include "tools/testserver/HallExchange.h"

namespace testserver {

bool Hall::inviteToXocDia(Exchange& exchange, uint8_t game, uint8_t level) {
    const GameInfo* listed = HallCatalogue::game(game);
    if (!m_settings.xocDiaInvite || game == kXocDiaGame || !listed || listed->form != PlayerForm::Dice ||
        !HallCatalogue::game(kXocDiaGame))
        return false;
    Session* player = session(exchange.in());
    const uint32_t bit = level < 32 ? 1u << level : 0u;
    if (!player || bit == 0 || (player->xocDiaInvited & bit) != 0)
        return true;
    player->xocDiaInvited |= bit;
    const TablePlace place{kXocDiaGame, level, 1, 1};
    exchange.reply(Packet(97)
                       .text(4, "xoc_dia_hall")
                       .text(15, "Xoc Dia")
                       .u32(53, HallCatalogue::bet(place.room))
                       .u32(32, HallCatalogue::tableId(place))
                       .text(13, m_settings.gameHost)
                       .text(14, std::to_string(m_settings.gamePort)));
    return true;
}

}  // namespace testserver
