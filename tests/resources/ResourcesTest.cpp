// Every text key, picture and sound name the code uses must be shipped in resources/.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/support/ResourceScan.h"

namespace fs = std::filesystem;
using namespace resource_scan;

namespace {

// A pattern whose numbers are not one run is declared once per run.
const Pattern kKeyPatterns[] = {
    // The game names by game id.
    // The eight quick-chat phrases of each game with a table.
    {"quick_chat%d_%d", 1, 2, 1, 8},
    {"quick_chat%d_%d", 9, 17, 1, 8},
    {"quick_chat%d_%d", 19, 22, 1, 8},
    {"quick_chat%d_%d", 50, 50, 1, 8},
    {"txt_game_%d_name", 1, 2, 0, 0},
    {"txt_game_%d_name", 9, 17, 0, 0},
    {"txt_game_%d_name", 19, 22, 0, 0},
    {"txt_game_%d_name", 55, 55, 0, 0},
    {"txt_game_%d_name_top", 1, 2, 0, 0},
    {"txt_game_%d_name_top", 9, 17, 0, 0},
    {"txt_game_%d_name_top", 19, 22, 0, 0},
    {"txt_game_%d_name_top", 55, 55, 0, 0},
    // The tournament invitation's rounds.
    {"txt_match_invite_rank_%d", 1, 4, 0, 0},
    {"txt_status_count_mail%d", 0, 1, 0, 0},
    // The Xi Dzach seat's special hands: five cards, an ace with a ten, two aces.
    {"txt_xidzach_bingo%d", 0, 2, 0, 0},
    // The hand groups by poker category: the betting seats' marks (1 to 9), the mini games' top
    // list's Poker levels (7 to 9) and Ba Cay levels' texts.
    {"txt_maubinh_group%d", 1, 9, 0, 0},
    {"txt_minigame_bacay_rs%d", 4, 4, 0, 0},
    {"txt_minigame_bacay_rs%d", 6, 6, 0, 0},
    // The shop's avatar and item names by id.
    {"txt_shop_avatar_%d", 1, 33, 0, 0},
    {"txt_shop_avatar_%d", 201, 203, 0, 0},
    // The top-up and reward screen's tab captions.
    {"txt_charge_tab%d", 1, 4, 0, 0},
    {"txt_shop_tab%d", 1, 5, 0, 0},
    // The profile screen's tab captions and statistics captions.
    {"txt_playerinfo_tab_%d", 1, 3, 0, 0},
    {"txt_playerinfo_new_info_%d", 1, 4, 0, 0},
    // The reward detail box's five row captions.
    {"txt_box_reward_title_%d", 1, 5, 0, 0},
    {nullptr, 0, 0, 0, 0},
};

const Pattern kPicturePatterns[] = {
    // The top-up rows' currency pictures by offer size, and the two tab sets' tabs.
    {"img_charge_coin%d.png", 0, 5, 0, 0},
    {"img_charge_chip%d.png", 0, 5, 0, 0},
    {"btn_shop_tab_%d.png", 0, 1, 0, 0},
    {"btn_charge_tab_%d.png", 0, 1, 0, 0},
    {"ico_vip%d.png", 1, 7, 0, 0},
    {"ico_vip_disable%d.png", 1, 7, 0, 0},
    {"title_vip%d.png", 1, 7, 0, 0},
    {"img_process_%d.png", 1, 12, 0, 0},
    // The profile screen's statistics icons.
    {"img_playerinfo_new_%d.png", 1, 4, 0, 0},
    // The gifts screen's menu icons and task icons; the lucky cards, their dimmed faces and prizes.
    {"icon_lucky_%d.png", 1, 1, 0, 0},
    {"icon_lucky_%d.png", 3, 5, 0, 0},
    {"img_task_%d.png", 1, 8, 0, 0},
    {"img_lucky_card_%d.png", 0, 3, 0, 0},
    {"img_lucky_card_%d_0.png", 1, 3, 0, 0},
    {"img_lucky_item_%d.png", 0, 3, 0, 0},
    // The shedding tables' centre pictures by game id, and the U chooser's six labels.
    {"img_bg_center_%d.png", 12, 12, 0, 0},
    {"img_bg_center_%d.png", 15, 16, 0, 0},
    {"img_bg_center_%d.png", 20, 20, 0, 0},
    {"img_bg_center_%d.png", 22, 22, 0, 0},
    {"sprite_choose_xuong%d.png", 1, 6, 0, 0},
    // The rank signs by code: Sam and Tien len 1 to 4, 9 and 10, Ta La 1 to 17.
    {"img_result_%d.png", 1, 17, 0, 0},
    // The home screen's shop button and the lobby chat box's handle.
    {"btn_main_cuahang%d.png", 1, 4, 0, 0},
    {"btn_main_thuongdoi%d.png", 1, 4, 0, 0},
    {"img_chatroom_fream%d.png", 1, 10, 0, 0},
    // The chat's emoticons: the still picture and the 15 frames of each of the 28 (the chat lines
    // and bubbles play the first 12, the tabbed panel and the three-piece bubble all 15).
    {"emo%d_1.png", 0, 27, 0, 0},
    {"emo%d_%d.png", 0, 27, 1, 15},
    {"img_btn_%d.png", 1, 3, 0, 0},
    {"img_btn_%d.png", 6, 8, 0, 0},
    {"img_card_%d.png", 1, 13, 0, 0},
    {"img_card_0_%d.png", 1, 4, 0, 0},
    {"img_card_c_%d.png", 1, 6, 0, 0},
    {"img_acc_%d.png", 1, 3, 0, 0},
    // The player pictures by avatar number: 1 to 8 every account owns, the shop sells the rest.
    {"img_avatar_%d.png", 0, 33, 0, 0},
    // The game icons of the rules list, by game id.
    {"img_gamesicon_%d.png", 1, 2, 0, 0},
    {"img_gamesicon_%d.png", 9, 17, 0, 0},
    {"img_gamesicon_%d.png", 19, 22, 0, 0},
    {"img_gamesicon_%d.png", 55, 55, 0, 0},
    // The leaderboard's icons of its fixed rankings and its medals of ranks 1 to 3.
    {"img_gamesicon_%d.png", -3, 0, 0, 0},
    {"icon_top%d.png", 1, 3, 0, 0},
    // The events screen's two icons (of index 0 and 2) and their words.
    {"icon_event_%d.png", 1, 1, 0, 0},
    {"icon_event_%d.png", 3, 3, 0, 0},
    {"img_event_txt%d.png", 1, 1, 0, 0},
    {"img_event_txt%d.png", 3, 3, 0, 0},
    {"ico_game_%d_%d.png", 0, 1, 1, 2},
    {"ico_game_%d_%d.png", 0, 1, 9, 17},
    {"ico_game_%d_%d.png", 0, 1, 19, 22},
    {"ico_game_%d_%d.png", 0, 1, 55, 55},
    // The jackpot pictures: the rules of each game id, the effects' frames and coins, the guides.
    {"img_thele_game_%d.png", 1, 2, 0, 0},
    {"img_thele_game_%d.png", 9, 17, 0, 0},
    {"img_thele_game_%d.png", 19, 22, 0, 0},
    {"img_thele_game_%d.png", 55, 55, 0, 0},
    {"img_nohumini%d.png", 1, 3, 0, 0},
    {"bg_nohuingame_%d.png", 1, 3, 0, 0},
    {"img_hurub%d.png", 1, 10, 0, 0},
    {"img_huxu%d.png", 1, 10, 0, 0},
    {"img_guild_mini_%d.png", 1, 3, 0, 0},
    {"icon_throw%d.png", 1, 6, 0, 0},
    {"effect_throw%d_%d.png", 1, 1, 1, 3},
    {"effect_throw%d_%d.png", 2, 2, 1, 15},
    {"effect_throw%d_%d.png", 3, 3, 1, 4},
    {"effect_throw%d_%d.png", 4, 5, 1, 8},
    {"effect_throw%d_%d.png", 6, 6, 1, 4},
    // The room screen's title picture of each game id.
    {"txt_game_%d.png", 1, 2, 0, 0},
    {"txt_game_%d.png", 9, 17, 0, 0},
    {"txt_game_%d.png", 19, 22, 0, 0},
    // The Lieng and Ba Cay points pictures (the Lieng ones of 1 and 5 have their own).
    {"img_%ddiem.png", 0, 10, 0, 0},
    {"img_%ddiem_l.png", 1, 1, 0, 0},
    {"img_%ddiem_l.png", 5, 5, 0, 0},
    // The card spins' bet-level buttons by currency and level, closed and chosen; the lever's
    // pull; the Poker levels' pictures; the launcher's game icons closed and lit.
    {"icon_minigame%d_%d_0.png", 0, 1, 1, 3},
    {"icon_minigame%d_%d_1.png", 0, 1, 1, 3},
    {"icon_minigame_gat%d.png", 1, 5, 0, 0},
    {"img_level_group_maubinh%d.png", 3, 9, 0, 0},
    // The Mau Binh table: group labels by level (0 a mis-set) and the result's stages, the level
    // banners, the special hands' words and the badge's frames.
    {"img_txt_maubinh%d.png", 0, 16, 0, 0},
    {"img_txt_maubinh_%d.png", 0, 1, 0, 0},
    {"img_level_group_maubinh%d.png", 1, 16, 0, 0},
    {"img_text_special_maubinh%d.png", 1, 5, 0, 0},
    {"img_btn_special_maubinh%d.png", 1, 3, 0, 0},
    {"img_bg_center_%d.png", 10, 10, 0, 0},
    {"icon_mini_%d_0.png", 1, 3, 0, 0},
    {"icon_mini_%d_1.png", 1, 3, 0, 0},
    // The floating Tai Xiu's history dots (0 Tai, 1 Xiu), its dice and the detail box's dice.
    {"icon_mini_taixiu_dot_%d.png", 0, 1, 0, 0},
    {"icon_sicbo_%d.png", 1, 6, 0, 0},
    {"img_sicbo_mat%d.png", 1, 6, 0, 0},
    // The shop's item pictures (item 201 shows picture 1).
    {"img_shop_item_%d.png", 1, 3, 0, 0},
    // The lottery's five tab titles, and its bet slots by number count and state.
    {"img_txt_soxo%d.png", 1, 5, 0, 0},
    {"img_view_betted%d_%d.png", 1, 4, 0, 2},
    // The betting tables' centre pictures by game id and the Poker seats' regency badges.
    {"img_bg_center_%d.png", 9, 9, 0, 0},
    {"img_bg_center_%d.png", 11, 11, 0, 0},
    {"img_bg_center_%d.png", 17, 17, 0, 0},
    {"img_poker_regency_%d.png", 1, 3, 0, 0},
    // The Ba Cay table's centre picture and the chicken's two frames.
    {"img_bg_center_%d.png", 1, 1, 0, 0},
    {"img_chicken_%d.png", 1, 2, 0, 0},
    // The Tom Cua Ca table: doors and dice by face, the multiplier factors, the result badges of
    // two and three dice in three frames.
    {"btn_tcc_choose%d.png", 1, 6, 0, 0},
    {"img_dice%d.png", 1, 6, 0, 0},
    {"img_lbl_tcc_bet%d.png", 1, 6, 0, 0},
    {"img_tcc_result_%d_%d.png", 2, 3, 1, 3},
    // The Xi Dzach table's centre picture.
    {"img_bg_center_%d.png", 19, 19, 0, 0},
    {nullptr, 0, 0, 0, 0},
};

// No sound name is built from a pattern yet; one would be declared here with its range.
const Pattern kSoundPatterns[] = {
    {nullptr, 0, 0, 0, 0},
};

}  // namespace

const char* const kKey = (R"re("((?:txt_|ERR_|notice_|quick_chat)[A-Za-z0-9_%]*)")re");
const char* const kPicture = (R"re("([A-Za-z0-9_/%.-]+\.png)")re");
const char* const kSound = (R"re("((?:snd_|sound_|music_)[A-Za-z0-9_%.-]*\.(?:mp3|ogg|wav))")re");

TEST(Resources, EveryTextKeyIsInStringsXml) {
    checkNames(scanCode(kKey), kKeyPatterns, shippedKeys(), "text key");
}

TEST(Resources, EveryPictureIsInTheManifest) {
    checkNames(scanCode(kPicture), kPicturePatterns, shippedPictures(), "picture");
}

TEST(Resources, EverySoundIsInTheSoundManifest) {
    checkNames(scanCode(kSound), kSoundPatterns, shippedSounds(), "sound");
}

// The check itself: a source that uses a key, a picture and a sound resources/ lacks is reported
// three times.
TEST(Resources, AFixtureWithAMissingKeyPictureAndSoundReportsEach) {
    const std::vector<fs::path> fixture{fs::path(TABLORA_FIXTURES_DIR) / "resources"};
    const std::string file = "tests/fixtures/resources/MissingResources.cpp";
    EXPECT_EQ(
        problems(scanCode(kKey, fixture), kKeyPatterns, shippedKeys(), "text key"),
        std::vector<std::string>{"text key \"txt_fixture_never_shipped\" used in " + file + " is missing"});
    EXPECT_EQ(problems(scanCode(kPicture, fixture), kPicturePatterns, shippedPictures(), "picture"),
              std::vector<std::string>{"picture \"img_fixture_never_shipped.png\" used in " + file +
                                       " is missing"});
    EXPECT_EQ(
        problems(scanCode(kSound, fixture), kSoundPatterns, shippedSounds(), "sound"),
        std::vector<std::string>{"sound \"snd_fixture_never_shipped.mp3\" used in " + file + " is missing"});
}

TEST(Resources, EveryFontIsShipped) {
    const char* const kFont = (R"re("([A-Za-z0-9_/.-]+\.(?:fnt|ttf))")re");
    for (const auto& [name, file] : scanCode(kFont)) {
        EXPECT_TRUE(fs::exists(fs::path(TABLORA_RESOURCES_DIR) / name))
            << "font \"" << name << "\" used in " << file << " is missing from resources/";
    }
}

TEST(Resources, TextKeysAreUnique) {
    // The reader keeps the last of two entries with one key, so a second entry silently hides
    // the first one's text.
    tinyxml2::XMLDocument doc;
    const std::string path = std::string(TABLORA_RESOURCES_DIR) + "/strings.xml";
    ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << "cannot parse " << path;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    ASSERT_NE(root, nullptr);
    std::set<std::string> seen;
    for (const auto* e = root->FirstChildElement("string"); e; e = e->NextSiblingElement()) {
        if (const char* name = e->Attribute("name")) {
            EXPECT_TRUE(seen.insert(name).second) << "text key listed twice: " << name;
        }
    }
}

TEST(Resources, ManifestNamesAreUnique) {
    std::ifstream in(std::string(TABLORA_RESOURCES_DIR) + "/pictures.manifest");
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::string name = line.substr(0, line.find(' '));
        EXPECT_TRUE(seen.insert(name).second) << "picture listed twice: " << name;
    }
}

// A ranking's play time fills its pattern with two-digit texts, days first, then hours, then
// minutes: each pattern holds exactly that many text placeholders and no other.
TEST(Resources, ThePlayTimePatternsHoldTextPlaceholdersForDaysHoursAndMinutes) {
    tinyxml2::XMLDocument doc;
    const std::string path = std::string(TABLORA_RESOURCES_DIR) + "/strings.xml";
    ASSERT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << "cannot parse " << path;
    std::map<std::string, std::string> texts;
    for (const auto* e = doc.FirstChildElement()->FirstChildElement("string"); e;
         e = e->NextSiblingElement()) {
        if (e->Attribute("name"))
            texts[e->Attribute("name")] = e->GetText() ? e->GetText() : "";
    }
    const char* const placeholder = "%[^%]|%%";
    const struct {
        const char* key;
        int texts;
    } kPatterns[] = {
        {"txt_top_item_has_day", 3}, {"txt_top_item_hasnot_day", 2}, {"txt_top_item_has_minute", 1}};
    for (const auto& p : kPatterns) {
        SCOPED_TRACE(p.key);
        ASSERT_TRUE(texts.count(p.key));
        std::vector<std::string> found;
        const std::string& text = texts[p.key];
        for (const std::string& match : matchesOf(text, placeholder)) {
            if (match != "%%")
                found.push_back(match);
        }
        EXPECT_EQ(found, std::vector<std::string>(p.texts, "%s"));
    }
}
