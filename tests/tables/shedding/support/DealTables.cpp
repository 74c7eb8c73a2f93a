// The deal's rig: seats at the points of each layout, the own cards and the start notify.
#include "tables/shedding/support/DealTables.h"

#include "mplib/views/SeatPushes.h"

namespace shedding_test {

std::vector<StructTaLaPlayer> fourPlayers() {
    return {player("lan_pham", 0, true), player("ann", 1), player("binh", 2), player("chi", 3)};
}

// Flags the starter with 1 and the others with 0, keeping the order of the names. A starter that
// matches no name leaves every flag at 0.
std::vector<StructPlayerGaming> gaming(const std::vector<std::string>& names, const std::string& starter) {
    std::vector<StructPlayerGaming> players;
    for (const std::string& name : names)
        players.push_back(StructPlayerGaming{name, static_cast<uint8_t>(name == starter ? 1 : 0)});
    return players;
}

// The hand holds two threes and no eight; every other number occurs once.
std::vector<StructCard> thirteen() {
    return {{7, 3},  {3, 1}, {13, 4}, {2, 2}, {9, 1},  {1, 3}, {5, 4},
            {12, 2}, {3, 3}, {10, 1}, {6, 2}, {11, 4}, {4, 1}};
}

// A count of 9 ends with the second three. Above 13, resize would pad the hand with default cards,
// so keep to 13 or fewer.
std::vector<StructCard> firstOf(size_t count) {
    std::vector<StructCard> cards = thirteen();
    cards.resize(count);
    return cards;
}

SheddingScene* DealTables::table(Table t, int count, bool seated, std::vector<StructTaLaPlayer> players) {
    SheddingScene* scene = open(t, std::move(players));
    // The seats are set up before the loop below indexes the scene's slots. Counts up to 5 have
    // layout points; the four-seat arrays would be overrun by 6.
    seat(scene, count);
    const engine::Size& size = scene->getVisibleSize();
    const float W = size.width;
    const float H = size.height;
    // The invite buttons and seat widgets of the four-seat layout; a two-seat table has its
    // second seat at the top.
    const engine::Vec2 invites[] = {{W / 2 + 5, 62}, {W - 67, H / 2}, {W / 2 + 5, H - 52}, {70, H / 2}};
    // Both arrays run bottom, right, top, left, so one index picks the invite button and the
    // avatar of the same seat.
    const engine::Vec2 widgets[] = {{50, 102}, {W - 50, H / 2}, {W / 2 + 5, H - 40}, {50, H / 2}};
    // Sam's five seats: the top seat split into top right and top left.
    const engine::Vec2 samInvites[] = {
        invites[0], invites[1], {W / 2 + 155, H - 52}, {W / 2 - 65, H - 52}, invites[3]};
    // With the top seat split, the left seat moves from index 3 to 4.
    const engine::Vec2 samWidgets[] = {
        widgets[0], widgets[1], {W / 2 + 155, H - 40}, {W / 2 - 65, H - 40}, widgets[3]};
    for (int s = 0; s < count; ++s) {
        // Only the layout point changes, not the slot: at a table of two, slot 1 takes point 2.
        // Three seats fill bottom, right and top.
        const int at = count == 2 && s == 1 ? 2 : s;
        SheddingSeat& slot = scene->seatSlots()[static_cast<size_t>(s)];
        if (count == 5) {
            slot.invite->setPosition(samInvites[s]);
            slot.avatar->setPosition(samWidgets[s]);
            slot.avatar->setVisible(true);
            // Falling through would read the four-seat arrays at index 4, past their end, for the
            // fifth seat.
            continue;
        }
        slot.invite->setPosition(invites[at]);
        slot.avatar->setPosition(widgets[at]);
        slot.avatar->setVisible(true);
    }
    // Set before sorting, so _sortPlayer runs with the seats placed and the seated flag already
    // final.
    scene->state().seated = seated;
    scene->_sortPlayer();
    return scene;
}

// The caller owns the message. Without withCards the card list is never set, whatever cards holds,
// which differs from setting an empty list.
std::unique_ptr<mp::protocol::MpMessage> DealTables::start(const std::vector<StructCard>& cards,
                                                           const std::vector<StructPlayerGaming>& players,
                                                           bool withCards) {
    auto message = std::make_unique<MpTLMNStartGameNotifyMessage>();
    if (withCards)
        message->setLstCard(cards);
    message->setLstPlayer(players);
    message->setTime(20);
    message->addUInt32(32, 7);
    return message;
}

// Reads number and suit back in list order, so the result can be compared with the cards given to
// start. The items are only borrowed and must not be null.
std::vector<StructCard> DealTables::cardsOf(const std::vector<CardItem*>& list) {
    std::vector<StructCard> cards;
    for (CardItem* card : list)
        cards.emplace_back(static_cast<uint8_t>(card->getCardNumber()),
                           static_cast<uint8_t>(card->getCardType()));
    return cards;
}

}  // namespace shedding_test
