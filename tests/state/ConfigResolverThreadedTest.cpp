// The configuration's host resolver under the test rig: one name a second on its worker, paced
// by the test's clock; every answer, failures too, reaches the asker that waits for it on the
// main thread at the next frame, and no other asker.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/Clock.h"
#include "engine/Pacer.h"
#include "engine/TestRig.h"
#include "state/Config.h"

using configuration::Config;
using engine::Clock;
using engine::Pacer;

namespace {
// Answers from a table; names not in it fail. Counts lookups and notes where they ran.
class FakeDns {
public:
    configuration::HostResolver::Lookup lookup() {
        return [this](const std::string& host, std::string& address, std::string& error) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_lookups[host];
            m_thread = std::this_thread::get_id();
            auto it = m_answers.find(host);
            if (it == m_answers.end()) {
                error = "Name or service not known";
                return false;
            }
            address = it->second;
            return true;
        };
    }
    int lookups(const std::string& host) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lookups[host];
    }
    std::thread::id thread() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_thread;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_answers{{"lobby.example", "10.0.0.1"}, {"game.example", "10.0.0.2"}};
    std::map<std::string, int> m_lookups;
    std::thread::id m_thread;
};

// What one asker received, and on which thread.
struct Answers {
    std::vector<std::string> addresses;
    std::vector<std::thread::id> threads;
    configuration::HostResolver::Callback callback() {
        return [this](const std::string& address) {
            addresses.push_back(address);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

struct ConfigResolverTest : ::testing::Test {
    void SetUp() override {
        Clock::setManual(true);
        Config::setLookup(dns.lookup());
        config = Config::getInstance();
        ASSERT_TRUE(Pacer::awaitWaiting(1));  // the worker idles: nothing is pending yet
    }
    // Lets one second pass, waits for the worker's answer and its next wait, and runs the
    // frame that delivers the answer.
    void nextSecond() {
        Clock::advance(1.0);
        ASSERT_TRUE(rig.waitPosted(1));
        ASSERT_TRUE(Pacer::awaitWaiting(1));
        rig.frame();
    }

    FakeDns dns;  // outlives the rig, whose reset stops the resolver that calls it
    engine::TestRig rig;
    Config* config = nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();
};
}  // namespace

TEST_F(ConfigResolverTest, ResolvesOneNameASecondAndAnswersOnTheMainThread) {
    Answers lobby, game;
    config->getIpByHost("lobby.example", &lobby, lobby.callback());
    config->getIpByHost("game.example", &game, game.callback());
    EXPECT_TRUE(config->_isProcessIp("lobby.example"));
    EXPECT_TRUE(config->_isProcessIp("game.example"));

    nextSecond();
    EXPECT_EQ(lobby.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(lobby.threads, std::vector<std::thread::id>{mainThread});
    EXPECT_NE(dns.thread(), mainThread);
    EXPECT_TRUE(game.addresses.empty());
    EXPECT_TRUE(config->_isProcessIp("game.example"));

    Clock::advance(0.5);  // the worker rests a full second between names
    EXPECT_FALSE(rig.waitPosted(1, 0.05));
    Clock::advance(0.5);
    ASSERT_TRUE(rig.waitPosted(1));
    rig.frame();
    EXPECT_EQ(game.addresses, std::vector<std::string>{"10.0.0.2"});
    EXPECT_EQ(game.threads, std::vector<std::thread::id>{mainThread});
}

TEST_F(ConfigResolverTest, AskingTwiceQueuesOnceAndAStoredAnswerComesAtOnce) {
    Answers first, second;
    config->getIpByHost("lobby.example", &first, first.callback());
    config->getIpByHost("lobby.example", &second, second.callback());
    nextSecond();
    EXPECT_EQ(first.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(second.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(dns.lookups("lobby.example"), 1);

    std::string stored;
    ASSERT_TRUE(config->_isStorageIp("lobby.example", stored));
    EXPECT_EQ(stored, "10.0.0.1");
    Answers later;
    config->getIpByHost("lobby.example", &later, later.callback());
    EXPECT_EQ(later.addresses, std::vector<std::string>{"10.0.0.1"});  // before returning
    EXPECT_EQ(later.threads, std::vector<std::thread::id>{mainThread});
    EXPECT_FALSE(config->_isProcessIp("lobby.example"));
    EXPECT_EQ(dns.lookups("lobby.example"), 1);
}

TEST_F(ConfigResolverTest, AFailureIsDeliveredAsNoAddressAndNotStored) {
    Answers asker;
    config->getIpByHost("nowhere.invalid", &asker, asker.callback());
    nextSecond();
    EXPECT_NE(rig.logText().find("getaddrinfo: Name or service not known\n"), std::string::npos);
    EXPECT_EQ(asker.addresses, std::vector<std::string>{""});
    std::string stored = "untouched";
    EXPECT_FALSE(config->_isStorageIp("nowhere.invalid", stored));
    EXPECT_EQ(stored, "untouched");

    config->getIpByHost("nowhere.invalid", &asker, asker.callback());  // asking again retries
    EXPECT_TRUE(config->_isProcessIp("nowhere.invalid"));
    nextSecond();
    EXPECT_EQ(dns.lookups("nowhere.invalid"), 2);
    EXPECT_EQ(asker.addresses, (std::vector<std::string>{"", ""}));
}

TEST_F(ConfigResolverTest, EachAskerGetsItsOwnAnswerAndGoneAskersNone) {
    Answers manager, sender, leaver, switcher;
    config->getIpByHost("game.example", &manager, manager.callback());
    config->getIpByHost("lobby.example", &sender, sender.callback());
    config->getIpByHost("game.example", &leaver, leaver.callback());
    config->forgetAsker(&leaver);
    // Asking again replaces the asker's earlier wait.
    config->getIpByHost("game.example", &switcher, switcher.callback());
    config->getIpByHost("lobby.example", &switcher, switcher.callback());

    nextSecond();
    EXPECT_EQ(manager.addresses, std::vector<std::string>{"10.0.0.2"});
    EXPECT_TRUE(sender.addresses.empty());
    EXPECT_TRUE(switcher.addresses.empty());

    nextSecond();
    EXPECT_EQ(sender.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(switcher.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(manager.addresses.size(), 1u);
    EXPECT_TRUE(leaver.addresses.empty());
}

TEST_F(ConfigResolverTest, AnAnswerPostedBeforeTheConfigurationWentIsDropped) {
    Answers asker;
    config->getIpByHost("lobby.example", &asker, asker.callback());
    Clock::advance(1.0);
    ASSERT_TRUE(rig.waitPosted(1));
    Config::destroyInstance();
    rig.frame();
    EXPECT_TRUE(asker.addresses.empty());
}
