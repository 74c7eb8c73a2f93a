// The client's configuration: the game server and other deployment settings, the identifiers
// the sign-in sends, which games are enabled, small per-game and per-level tables, and the
// host-name resolver that connections go through.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "state/HostResolver.h"

namespace configuration {

class Config {
public:
    // The configuration; the first call creates it and starts the resolver's worker. The test
    // rig's reset destroys it, and puts the deployment values and the lookup back.
    static Config* getInstance();
    // Stops the worker and drops the instance (tests; the next getInstance() makes a fresh one).
    static void destroyInstance();

    // Deployment settings. Each comes from, in rising order of precedence: its default, the
    // deployment file, the environment (TABLORA_HOST, TABLORA_PORT, TABLORA_MAIN_SERVER_1,
    // TABLORA_MAIN_SERVER_2, TABLORA_HOTLINE, TABLORA_SIGNING_KEY, TABLORA_SIGNING_KEY_FILE,
    // TABLORA_NOTIFICATION_PAGE, TABLORA_LOTTERY_RULES_PAGE, TABLORA_TOURNAMENT_RULES_SITE,
    // TABLORA_GAME_RULES_PAGE, TABLORA_STATEMENT_SCHEME, TABLORA_STATEMENT_HOST,
    // TABLORA_STATEMENT_PORT), then setDeploymentValue() (command-line options). Keys in the
    // file: host, port, main_server_1, main_server_2, hotline, signing_key, signing_key_file,
    // notification_page, lottery_rules_page, tournament_rules_site, game_rules_page,
    // statement_scheme, statement_host, statement_port.
    static std::string defaultDeploymentFile();
    // Reads the file (a missing file is fine) and the environment. Until it is called only the
    // defaults and values set by hand apply, so tests never see a home folder's settings.
    static void loadDeployment(const std::string& file = defaultDeploymentFile());
    static void setDeploymentValue(const std::string& key, const std::string& value);
    // Back to the defaults.
    static void resetDeployment();

    // The game server's host name (a name, despite the operation's name).
    static std::string getHostIp();
    static unsigned short getHostPort();
    // The two addresses of the default game server, which count as one server.
    static std::pair<std::string, std::string> getMainServerPair();
    static std::string getGroupId();
    static std::string getGameVersion();
    static std::string getHotline();
    // The operator's notice page (key notification_page, TABLORA_NOTIFICATION_PAGE); no built-in address.
    static std::string getNoticePage();
    // The rules page of the lottery (key lottery_rules_page, TABLORA_LOTTERY_RULES_PAGE); no
    // built-in address.
    static std::string getLotteryRulesPage();
    // The site of the tournament rules (key tournament_rules_site, TABLORA_TOURNAMENT_RULES_SITE),
    // whose "/rule/" page the tournament screen opens; no built-in address.
    static std::string getTournamentRulesSite();
    // The address of the games' rules pages on the desktop, to which a game's id is appended
    // (key game_rules_page, TABLORA_GAME_RULES_PAGE); no built-in address.
    static std::string getGameRulesPage();
    // The statement web server, whose page lists a player's lottery bets: its scheme (key
    // statement_scheme, TABLORA_STATEMENT_SCHEME; default http), host (statement_host,
    // TABLORA_STATEMENT_HOST; default the game server's host) and port (statement_port,
    // TABLORA_STATEMENT_PORT; default 9080).
    static std::string getStatementScheme();
    static std::string getStatementHost();
    static unsigned short getStatementPort();
    // The signing key shared with the server. It has no built-in value: empty until the
    // deployment gives one, and then sign-in must refuse. Never log or show it.
    static std::string getKeyMD5();

    static bool isEnableGameID(unsigned char& gameId);
    // The enabled games among 1 to 21, ascending.
    static std::vector<unsigned char> getLstGame();
    // Removes every disabled game from the list, keeping the order of the others.
    static void fillListGameEnable(std::vector<unsigned char>& games);
    // In these -1 stands for the player's current game or room level.
    // 1: the level plays for the gold currency, 0: for the free one.
    static int getTypeMoneyForGameLevel(int level);
    static int getMaxCounterForGameIdAndLevel(int gameId, int level);
    // The seat count and whether the game's rooms use the four-seat table layout.
    static std::pair<int, bool> getInfomationForGameIdAndLevel(int gameId, int level);

    // The resolver (see HostResolver): every asker gets its own answer on the main thread.
    void getIpByHost(const std::string& host, const void* asker, HostResolver::Callback callback);
    void forgetAsker(const void* asker);
    bool _isStorageIp(const std::string& host, std::string& address);
    bool _isProcessIp(const std::string& host);
    void update(float seconds);

    // The resolver's answers run at the next frame of the stage that was current when the
    // configuration was made; destroy the configuration before that stage (tests).
    // Replaces the system's name lookup for the next instance (tests).
    static void setLookup(HostResolver::Lookup lookup);

    ~Config();

private:
    Config();
    std::unique_ptr<HostResolver> m_resolver;
};

}  // namespace configuration
