// What the Ta La rig tests share: a Ta La table with named seated players, cards written as short
// text ("5/1 6/1 7/1*": number/suit, * for an eaten card) put into hands, piles and melds, the
// notifies built as the hall sends them, and what the table queued for the hall.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SheddingTables.h"
#include "mplib/views/PlayPushes.h"

namespace shedding_test {

std::vector<StructCard> cards(const std::string& text);

std::string text(const std::vector<CardItem*>& items);

class TaLaTables : public SheddingTables {
public:
    static constexpr const char* kPlayers[] = {"lan_pham", "bac", "chi", "dung"};

    // A table of count seated players, the own player at seat 0, a game running (turn mode 1).
    SheddingScene* table(Table which = kTala, int count = 4);
    static CardItem* take(SheddingScene* scene, const StructCard& card);
    static void hand(SheddingScene* scene, const std::string& shown);
    static void list(SheddingScene* scene, std::vector<CardItem*>& to, const std::string& shown);
    static void pile(SheddingScene* scene, int seat, const std::string& shown);
    static void laid(SheddingScene* scene, int seat, const std::string& shown);
    static void raise(SheddingScene* scene, std::vector<size_t> indexes);
    static std::string raised(SheddingScene* scene);
    // The messages queued for the hall, oldest first.
    static std::vector<const mp::protocol::MpMessage*> sent();
    // The types queued after the first `skip` messages (the table's own 94 when built).
    static std::vector<unsigned int> sentTypes(size_t skip = 0);
    static std::string encoded(const mp::protocol::MpMessage& message);
    // A request of the type carrying the token only, as the table sends it with nothing in it.
    static std::string bare(unsigned int type);
    // The toast shown since the last call, or an empty text (the toasts skip a text equal to the
    // last one: each call leaves a mark behind).
    static std::string toast();
    static constexpr const char* kToastMark = "-";

    static std::unique_ptr<MpPutCardNotifyMessage> discard(const std::string& user, const std::string& next,
                                                           const char* card);
    static std::unique_ptr<MpGetCardNotifyMessage> drawOf(const std::string& user, const char* card);
    static std::unique_ptr<MpDownCardNotifyMessage> layDownOf(const std::string& user,
                                                              const std::string& next,
                                                              const std::vector<std::string>& melds);
};

}  // namespace shedding_test
