// The restore road's fixture: the hall's join reply of a running game entered at each of the five
// tables as the hub enters it, and its seats read against that reply. Its bodies live in the
// shedding tests' support library.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/common/support/TableRoad.h"
#include "tables/shedding/SheddingScene.h"

namespace table_road {
// A table of each game entered from a join reply the hall gave, as the hub enters it, and what
// its seats show read against that reply.
class SheddingRestoreRoad : public TableRoad, public ::testing::WithParamInterface<Game> {
public:
    // The game's table made as the hub makes it, entered with `reply` as `userName`.
    SheddingScene* enter(const testserver::Packet& reply, const std::string& userName, bool seated);
    void readPlayers(const SheddingScene::Message& message, std::vector<StructTaLaPlayer>& players,
                     uint8_t& roomState) const;
    std::string currentPlayer() const;

    // Every seat shows what the reply lists for its player.
    void expectSeatsAsListed(SheddingScene* scene, const std::vector<StructTaLaPlayer>& players);

    testserver::Packet m_lastReply{-1};

private:
    std::unique_ptr<mp::protocol::MpMessage> m_reply;
};

}  // namespace table_road
