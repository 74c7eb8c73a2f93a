// What the shedding tables' rig tests share: each of the five tables opened on the rig with a
// player list, seats put into its slots as the seat layout makes them, and cards for its hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "tables/shedding/SheddingScene.h"

namespace shedding_test {

enum Table { kSam, kTlmn, kTlmn123, kTala, kTala8 };
constexpr Table kTables[] = {kSam, kTlmn, kTlmn123, kTala, kTala8};
constexpr const char* kNames[] = {"Sam", "TLMN", "TLMN123", "Ta La", "Ta La 8"};

StructTaLaPlayer player(const std::string& userName, uint8_t position, bool host = false);

class SheddingTables : public ::testing::Test {
public:
    void SetUp() override;
    // The table made as the hub makes it, running, with the players of its join reply.
    SheddingScene* open(Table table, std::vector<StructTaLaPlayer> players = {});
    // Seats 0 to count - 1 with an invite button, a widget and a ready mark, as the seat layout
    // makes them; the widget of seat 0 hosts when told.
    static void seat(SheddingScene* table, int count, bool ownHost = false);
    // A card sprite taken from the pool into the own hand.
    static void deal(SheddingScene* table, const std::vector<StructCard>& cards);
    // How often a sound has been started since the rig began (or its record was cleared).
    size_t playsOf(const std::string& file) const;

    engine::TestRig rig;
};

}  // namespace shedding_test
