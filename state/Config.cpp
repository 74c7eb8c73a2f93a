// The configuration: the per-game facts from the game catalogue, deployment settings read once,
// and the resolver.
#include "state/Config.h"

#include <cstdlib>
#include <mutex>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "state/GameCatalogue.h"
#include "state/UserInfo.h"

namespace configuration {
namespace {
// Answers questions about the deployment, the games and host names. Deployment values lie in one
// map of texts, filled from a file, the environment and direct setters, and the static getters
// look them up by key at each call, so a change shows at once. Questions about games go to the
// catalogue, with the player's state standing in for an id or level of -1. The single instance
// exists only for the host resolver, to which it passes its calls on. A replacement lookup must
// therefore be set before the first getInstance().
const char kDefaultHost[] = "127.0.0.1";
const unsigned short kDefaultPort = 8886;
const char kDefaultStatementScheme[] = "http";
const unsigned short kDefaultStatementPort = 9080;

struct Deployment {
    std::map<std::string, std::string> values;
};

// Guards the three variables below. It is not recursive, so code that holds it must not call
// deploymentValue or anything built on it.
std::mutex g_mutex;
Deployment g_deployment;
std::unique_ptr<Config> g_instance;
HostResolver::Lookup g_lookup;

struct EnvironmentKey {
    const char* variable;
    const char* key;
};
// Pairs each environment variable with the key it overrides. A setting without a row here can
// still come from the file or the setter, but not from the environment.
const EnvironmentKey kEnvironment[] = {
    {"TABLORA_HOST", "host"},
    {"TABLORA_PORT", "port"},
    {"TABLORA_MAIN_SERVER_1", "main_server_1"},
    {"TABLORA_MAIN_SERVER_2", "main_server_2"},
    {"TABLORA_HOTLINE", "hotline"},
    {"TABLORA_SIGNING_KEY", "signing_key"},
    {"TABLORA_SIGNING_KEY_FILE", "signing_key_file"},
    {"TABLORA_NOTIFICATION_PAGE", "notification_page"},
    {"TABLORA_LOTTERY_RULES_PAGE", "lottery_rules_page"},
    {"TABLORA_TOURNAMENT_RULES_SITE", "tournament_rules_site"},
    {"TABLORA_GAME_RULES_PAGE", "game_rules_page"},
    {"TABLORA_STATEMENT_SCHEME", "statement_scheme"},
    {"TABLORA_STATEMENT_HOST", "statement_host"},
    {"TABLORA_STATEMENT_PORT", "statement_port"},
};

// The fallback stands in for a missing key only; a key stored with an empty text returns that
// empty text. The result is a copy, so it stays valid after the lock is released.
std::string deploymentValue(const std::string& key, const std::string& fallback = "") {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_deployment.values.find(key);
    return it == g_deployment.values.end() ? fallback : it->second;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // For " key\n" the first kept character is at 1 and the last at 3, giving a length of 3 - 1 +
    // 1 = 3.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The game list runs to this id; the enabled games above it (the lottery) are reached otherwise.
constexpr int kLastListedGame = games::kXocDiaDoors;

int currentGame(int gameId) {
    return gameId == -1 ? UserInfo::getInstance()->getGameId() : gameId;
}
int currentLevel(int level) {
    return level == -1 ? UserInfo::getInstance()->getRoomLevel() : level;
}

// The port a key holds, else the default (a value that is no port is logged).
unsigned short portOf(const char* key, unsigned short fallback) {
    const std::string text = deploymentValue(key);
    char* end = nullptr;
    const long port = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    // The empty test must come first, because end is still null then. The whole text has to be a
    // number from 1 to 65535: "8886" passes, while "88x", "80 " and "70000" give the fallback. An
    // overflowing number is clamped by strtol to the largest long and fails the range test too.
    if (text.empty() || *end != '\0' || port <= 0 || port > 65535) {
        if (!text.empty())
            engine::Log::print("[config] %s \"%s\" is not a port; using %u\n", key, text.c_str(), fallback);
        return fallback;
    }
    return static_cast<unsigned short>(port);
}

// Values set through the static setters go back to their defaults with the test rig's reset.
void registerDeploymentReset() {
    engine::ResetRegistry::add("configuration deployment", [] { Config::resetDeployment(); });
}
}  // namespace

Config* Config::getInstance() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_instance) {
        // The constructor runs with g_mutex held, so it must not read a deployment value.
        g_instance.reset(new Config());
        engine::ResetRegistry::add("configuration::Config", [] { Config::destroyInstance(); });
    }
    return g_instance.get();
}

void Config::destroyInstance() {
    // Declared outside the locked block so that the instance dies after the lock is released.
    // Otherwise every reader of a setting would wait while the resolver is torn down.
    std::unique_ptr<Config> old;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        old = std::move(g_instance);
    }
}

Config::Config() {
    // Made on the main thread, so this is the stage whose frames run the answers.
    engine::Stage* stage = &engine::Stage::instance();
    auto poster = [stage](std::function<void()> task) { stage->post(std::move(task)); };
    // g_lookup is read without locking because getInstance already holds the mutex. The resolver
    // gets its lookup here once, so a later setLookup leaves this instance as it is.
    m_resolver = std::make_unique<HostResolver>(poster, g_lookup ? g_lookup : HostResolver::systemLookup);
}

Config::~Config() = default;

void Config::setLookup(HostResolver::Lookup lookup) {
    engine::ResetRegistry::add("configuration lookup", [] {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lookup = nullptr;
    });
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lookup = std::move(lookup);
}

std::string Config::defaultDeploymentFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path is ignored, as the XDG base directory rules ask, and the search moves on to
    // HOME.
    if (xdg && *xdg == '/')
        return std::string(xdg) + "/tablora/tablora.conf";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/tablora/tablora.conf";
}

void Config::loadDeployment(const std::string& file) {
    std::map<std::string, std::string> values;
    if (auto text = engine::Files::readFile(file))
        values = engine::Settings::decode(*text);
    for (const auto& e : kEnvironment) {
        // Runs after the file so that the environment wins. A variable that is set but empty also
        // replaces the file's value.
        if (const char* value = std::getenv(e.variable))
            values[e.key] = value;
    }
    registerDeploymentReset();
    std::lock_guard<std::mutex> lock(g_mutex);
    // Merged key by key: values set earlier survive unless the file or the environment names them
    // too. Command-line values must therefore be set after this call to take precedence.
    for (auto& [key, value] : values)
        g_deployment.values[key] = value;
}

void Config::setDeploymentValue(const std::string& key, const std::string& value) {
    registerDeploymentReset();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_deployment.values[key] = value;
}

void Config::resetDeployment() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_deployment.values.clear();
}

std::string Config::getHostIp() {
    return deploymentValue("host", kDefaultHost);
}

unsigned short Config::getHostPort() {
    return portOf("port", kDefaultPort);
}

std::pair<std::string, std::string> Config::getMainServerPair() {
    return {deploymentValue("main_server_1"), deploymentValue("main_server_2")};
}

std::string Config::getGroupId() {
    return "tablora";
}
std::string Config::getGameVersion() {
    return "6.1";
}
std::string Config::getHotline() {
    return deploymentValue("hotline");
}

std::string Config::getNoticePage() {
    return deploymentValue("notification_page");
}

std::string Config::getLotteryRulesPage() {
    return deploymentValue("lottery_rules_page");
}

std::string Config::getTournamentRulesSite() {
    return deploymentValue("tournament_rules_site");
}

std::string Config::getGameRulesPage() {
    return deploymentValue("game_rules_page");
}

std::string Config::getStatementScheme() {
    return deploymentValue("statement_scheme", kDefaultStatementScheme);
}

std::string Config::getStatementHost() {
    const std::string host = deploymentValue("statement_host");
    // Tests for empty instead of passing a fallback, so a key present with no text also leads to
    // the game server's host.
    return host.empty() ? getHostIp() : host;
}

unsigned short Config::getStatementPort() {
    return portOf("statement_port", kDefaultStatementPort);
}

// Returns the key itself; nothing is hashed here. A signing_key that is not blank wins over
// signing_key_file, and the file is read again at each call.
std::string Config::getKeyMD5() {
    std::string key = trimmed(deploymentValue("signing_key"));
    if (!key.empty())
        return key;
    const std::string file = deploymentValue("signing_key_file");
    if (file.empty())
        return std::string();
    auto text = engine::Files::readFile(file);
    // Only the file's name is logged, never its content.
    if (!text)
        engine::Log::print("[config] cannot read the signing key file %s\n", file.c_str());
    // Trimming matters because an editor's closing line break would otherwise become part of the
    // key and change every signature.
    return text ? trimmed(*text) : std::string();
}

// The id is only read, though the reference is not const, so callers need a variable to pass. An
// id the catalogue does not know counts as disabled.
bool Config::isEnableGameID(unsigned char& gameId) {
    const games::GameInfo* game = games::find(gameId);
    return game && game->enabled;
}

std::vector<unsigned char> Config::getLstGame() {
    std::vector<unsigned char> list;
    // The result follows the order of the catalogue's rows, so it ascends only as long as the rows
    // do.
    for (const games::GameInfo& game : games::kGames) {
        if (game.enabled && game.id <= kLastListedGame)
            list.push_back(static_cast<unsigned char>(game.id));
    }
    return list;
}

void Config::fillListGameEnable(std::vector<unsigned char>& games) {
    // Walks from the back, so that an erase shifts only entries already checked. With three games
    // i takes the values 2, 1 and 0, and the test before the decrement stops the loop at zero.
    for (size_t i = games.size(); i-- > 0;) {
        if (!isEnableGameID(games[i]))
            games.erase(games.begin() + static_cast<long>(i));
    }
}

int Config::getTypeMoneyForGameLevel(int level) {
    static const int kMoneyByLevel[] = {0, 1, 0, 1, 1, 0};  // levels 0 to 5
    level = currentLevel(level);
    // Checked after -1 is resolved, since the player's stored level may lie outside the table too.
    // Level 3 gives 1, level 5 gives 0, and level 7 gives 0 without touching the table.
    return level >= 1 && level <= 5 ? kMoneyByLevel[level] : 0;
}

int Config::getMaxCounterForGameIdAndLevel(int gameId, int level) {
    gameId = currentGame(gameId);
    level = currentLevel(level);
    // Decided before the lookup, so these levels seat two even for an unknown game. A game with 4
    // seats gives 4 at level 3 and 2 at level 5.
    if (level == 5 || level == 1)
        return 2;
    const games::GameInfo* game = games::find(gameId);
    return game ? game->seats : 2;
}

std::pair<int, bool> Config::getInfomationForGameIdAndLevel(int gameId, int level) {
    gameId = currentGame(gameId);
    const games::GameInfo* game = games::find(gameId);
    // The level is passed on as it came, because the seat count resolves -1 itself. An unknown
    // game yields 2 and false.
    return {getMaxCounterForGameIdAndLevel(gameId, level), game && game->playerCountChoice};
}

void Config::getIpByHost(const std::string& host, const void* asker, HostResolver::Callback callback) {
    m_resolver->getIpByHost(host, asker, std::move(callback));
}

// Must be given the same pointer that was passed to getIpByHost, as that is what names the asker.
void Config::forgetAsker(const void* asker) {
    m_resolver->forget(asker);
}
bool Config::_isStorageIp(const std::string& host, std::string& address) {
    return m_resolver->_isStorageIp(host, address);
}
bool Config::_isProcessIp(const std::string& host) {
    return m_resolver->_isProcessIp(host);
}
// There is nothing to do per frame: answers arrive through the stage's post, set up in the
// constructor.
void Config::update(float) {}

}  // namespace configuration
