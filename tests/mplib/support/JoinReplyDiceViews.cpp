// The dice tables' replies to the sit request as fixtures of their views.
#include <string>
#include <vector>

#include "JoinReplyViews.h"
#include "mplib/views/JoinReplies.h"

using namespace mp::views;
using namespace view_fixture;

namespace join_replies {

// Builds one fixture for each of the dice tables' replies, pairing a field's tag and hand-written
// bytes with the value its view must give back. The seated players and the door totals are made
// once and captured by copy, so the lambdas stay usable after this function returns. The vector of
// fixtures is the whole result; nothing is sent or compared here.
std::vector<View> diceTableViews() {
    std::vector<View> views;
    const Seated dice = seated(Form::Dice);
    // The dice tables: door totals four bytes each, least significant first.
    const std::string doors = x("E8 03 00 00 00 00 00 00 F4 01 00 00");
    // E8 03 00 00 read from the low end is 0x03E8 = 1000, the four zeros are a door without bets,
    // and F4 01 00 00 is 0x01F4 = 500.
    const std::vector<int> doorValues = {1000, 0, 500};
    views.push_back(FILLED_VIEW(MpJoinTableBauCuaResponseMessage, 146, [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        stakes(p);
        // Single numbers run the other way from the door totals, most significant byte first: 00
        // 00 27 10 is 0x2710 = 10000.
        FIELD(p, MaxBalance, uint32_t, 118, x("00 00 27 10"), 10000);
        FIELD(p, ListBet, std::vector<int>, 53, doors, doorValues);
        FIELD(p, LstPlayer, Players, 39, dice.bytes, dice.players);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30);
        FIELD(p, ResultInt, std::vector<int>, 117, x("00 03 05"), {0, 3, 5});
        FIELD(p, MatchNumber, uint32_t, 32, x("00 00 00 07"), 7);
    }));
    // Shared by two views: the second one calls it and then adds its own two lists.
    auto xocDia = [=](auto& p) {
        FIELD(p, StateRoom, uint8_t, 37, x("01"), 1);
        // Spelled out instead of calling stakes(p), which sets Balance and OriginBalance together;
        // here MaxBalance comes between them.
        FIELD(p, Balance, uint32_t, 18, x("00 00 03 E8"), 1000);
        FIELD(p, MaxBalance, uint32_t, 118, x("00 00 27 10"), 10000);
        FIELD(p, OriginBalance, uint32_t, 55, x("00 00 01 F4"), 500);
        FIELD(p, LstPlayer, Players, 39, dice.bytes, dice.players);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 1E"), 30);
        FIELD(p, ListBet, std::vector<int>, 53, doors, doorValues);
        FIELD(p, ListResult, std::vector<int>, 117, x("01 00 01 01"), {1, 0, 1, 1});
    };
    views.push_back(FILLED_VIEW(MpJoinTableXocDiaResponseMessage, 150, xocDia));
    views.push_back(FILLED_VIEW_WIRE(MpJoinTableXocDia2ResponseMessage, 150, 179, [=](auto& p) {
        xocDia(p);
        FIELD(p, ListSell, std::vector<int>, 94, x("64 00 00 00 00 00 00 00"), {100, 0});
        // A record is a zero-ended name and one byte, so 61 6E 6E 00 01 is ann with 1.
        FIELD(p, ListPlayerBuy, std::vector<StructPlayerGaming>, 19,
              str("ann") + x("01") + str("bob") + x("00"), {{"ann", 1}, {"bob", 0}});
    }));

    // Tai Xiu: no players; the total returns the number itself.
    views.push_back(FILLED_VIEW(MpJoinTableSicboResponseMessage, 178, [](auto& p) {
        FIELD(p, State, uint8_t, 37, x("01"), 1);
        FIELD(p, Time, uint32_t, 47, x("00 00 00 2D"), 45);
        VALUE(p, TotalBalance, uint64_t, 71, x("00 00 00 00 00 0F 42 40"), 1000000);
        // The same tag 53 that carries the list of doors above holds one number here, most
        // significant byte first.
        FIELD(p, BetBalance, uint32_t, 53, x("00 00 01 F4"), 500);
        FIELD(p, PlayerCounter, uint32_t, 92, x("00 00 00 05"), 5);
        FIELD(p, ListBet, std::vector<StructBetSicbo>, 79,
              x("00 00 03 E9 00 00 00 64 00 00 07 D2 00 00 00 C8"), {{1001, 100}, {2002, 200}});
        FIELD(p, ListResult, std::vector<int>, 76, x("01 04 06"), {1, 4, 6});
        // A count byte leads each inner list: 03 takes 01 02 03, 00 gives an empty list and 02
        // takes 06 06.
        FIELD(p, GameHistory, std::vector<std::vector<int>>, 117, x("03 01 02 03 00 02 06 06"),
              {{1, 2, 3}, {}, {6, 6}});
    }));
    return views;
}

}  // namespace join_replies
