// The host resolver: one name a second on its worker, paced by the test's clock; every answer,
// failures too, reaches the asker that waits for it on the main thread, and no other.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Pacer.h"
#include "shell/HostResolver.h"

using configuration::HostResolver;
using engine::Clock;
using engine::Pacer;

namespace {
// Stands in for the main thread's queue: the worker posts, the test thread drains.
class MainQueue {
public:
    // The closure keeps a bare pointer to this queue, so the queue must outlive whatever holds the
    // poster. Posting only stores the task; nothing runs until the test calls drain().
    HostResolver::Poster poster() {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            m_changed.notify_all();
        };
    }
    // Blocks (real time, bounded) until n tasks are queued.
    bool waitPosted(size_t n) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The size is checked under the lock before sleeping, so a task posted before this call
        // still counts. It counts all undrained tasks, and gives false after ten seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_tasks.size() >= n; });
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tasks.size();
    }
    void drain() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Taking the whole batch under the lock and running it outside lets a task post again
            // without deadlocking on the mutex. Anything posted meanwhile waits for the next
            // drain.
            tasks.swap(m_tasks);
        }
        for (auto& task : tasks)
            task();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
};

// Answers from a table; names not in it fail. Counts lookups and notes where they ran.
class FakeDns {
public:
    // The closure runs on the resolver's worker while the test thread reads the counters, hence
    // the lock. A failed lookup sets only the error and leaves the address alone.
    HostResolver::Lookup lookup() {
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
        // A name never looked up reads as 0; the index operator adds the entry, so this can't be
        // const.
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
    // One entry per answer in order of arrival, with an empty string for a failed lookup.
    std::vector<std::string> addresses;
    std::vector<std::thread::id> threads;
    // No lock here: the vectors rely on answers arriving on the test thread. The callback points
    // back at this object, which must stay alive while an answer can still come.
    HostResolver::Callback callback() {
        return [this](const std::string& address) {
            addresses.push_back(address);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

struct HostResolverTest : ::testing::Test {
    void SetUp() override {
        // The clock turns manual before the resolver exists, so the worker's first wait already
        // follows the test's clock.
        Clock::setManual(true);
        resolver = std::make_unique<HostResolver>(queue.poster(), dns.lookup());
        ASSERT_TRUE(Pacer::awaitWaiting(1));  // the worker idles: nothing is pending yet
    }
    void TearDown() override {
        // The resolver goes first, while the clock is still manual and the queue and the fake
        // lookup its closures point into are alive.
        resolver.reset();
        queue.drain();  // answers posted for a resolver that is gone are dropped
        Clock::reset();
    }
    // Lets one second pass and waits for the worker's answer and its next wait.
    void nextSecond(size_t expectPosted = 1) {
        Clock::advance(1.0);
        // The count includes tasks left from earlier seconds, so the default of 1 means something
        // only if the caller drained the queue before.
        ASSERT_TRUE(queue.waitPosted(expectPosted));
        // Without this, the next advance could come before the worker is waiting again.
        ASSERT_TRUE(Pacer::awaitWaiting(1));
    }

    MainQueue queue;
    FakeDns dns;
    // Declared after the queue and the fake lookup so that it is destroyed before them; a pointer,
    // so that a test can end it early.
    std::unique_ptr<HostResolver> resolver;
    const std::thread::id mainThread = std::this_thread::get_id();
};
}  // namespace

TEST_F(HostResolverTest, ResolvesOneNameASecondAndAnswersOnTheMainThread) {
    Answers lobby, game;
    resolver->getIpByHost("lobby.example", &lobby, lobby.callback());
    resolver->getIpByHost("game.example", &game, game.callback());
    EXPECT_TRUE(resolver->_isProcessIp("lobby.example"));
    EXPECT_TRUE(resolver->_isProcessIp("game.example"));

    nextSecond();
    queue.drain();
    EXPECT_EQ(lobby.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(lobby.threads, std::vector<std::thread::id>{mainThread});
    EXPECT_NE(dns.thread(), mainThread);
    EXPECT_TRUE(game.addresses.empty());
    EXPECT_TRUE(resolver->_isProcessIp("game.example"));

    Clock::advance(0.5);  // the worker rests a full second between names
    EXPECT_EQ(queue.size(), 0u);
    Clock::advance(0.5);
    // The second half completes the full second, but the worker posts in real time, so the test
    // has to wait for it before draining.
    ASSERT_TRUE(queue.waitPosted(1));
    queue.drain();
    EXPECT_EQ(game.addresses, std::vector<std::string>{"10.0.0.2"});
    EXPECT_EQ(game.threads, std::vector<std::thread::id>{mainThread});
}

TEST_F(HostResolverTest, AskingTwiceQueuesOnceAndAStoredAnswerComesAtOnce) {
    Answers first, second;
    resolver->getIpByHost("lobby.example", &first, first.callback());
    // A second asker for a pending name joins the same wait: one lookup, two answers.
    resolver->getIpByHost("lobby.example", &second, second.callback());
    nextSecond();
    queue.drain();
    EXPECT_EQ(first.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(second.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(dns.lookups("lobby.example"), 1);

    std::string stored;
    ASSERT_TRUE(resolver->_isStorageIp("lobby.example", stored));
    EXPECT_EQ(stored, "10.0.0.1");
    Answers later;
    // A stored name needs neither the clock nor a drain: the callback runs inside this call, and
    // nothing is queued or looked up.
    resolver->getIpByHost("lobby.example", &later, later.callback());
    EXPECT_EQ(later.addresses, std::vector<std::string>{"10.0.0.1"});  // before returning
    EXPECT_EQ(later.threads, std::vector<std::thread::id>{mainThread});
    EXPECT_FALSE(resolver->_isProcessIp("lobby.example"));
    EXPECT_EQ(dns.lookups("lobby.example"), 1);
}

TEST_F(HostResolverTest, AFailureIsDeliveredAsNoAddressAndNotStored) {
    Answers asker;
    engine::Log::startCapture();
    resolver->getIpByHost("nowhere.invalid", &asker, asker.callback());
    nextSecond();
    // The worker writes this line, and nextSecond() returns only after it has posted and gone back
    // to waiting, so the capture is complete. The text after the colon is the fake lookup's error.
    EXPECT_EQ(engine::Log::stopCapture(), "getaddrinfo: Name or service not known\n");
    queue.drain();
    EXPECT_EQ(asker.addresses, std::vector<std::string>{""});
    // The marker shows that a miss leaves the output argument as it was.
    std::string stored = "untouched";
    EXPECT_FALSE(resolver->_isStorageIp("nowhere.invalid", stored));
    EXPECT_EQ(stored, "untouched");

    resolver->getIpByHost("nowhere.invalid", &asker, asker.callback());  // asking again retries
    EXPECT_TRUE(resolver->_isProcessIp("nowhere.invalid"));
    engine::Log::startCapture();
    nextSecond();
    engine::Log::stopCapture();
    queue.drain();
    EXPECT_EQ(dns.lookups("nowhere.invalid"), 2);
    // Each request is answered once, so two failed attempts leave two empty entries.
    EXPECT_EQ(asker.addresses, (std::vector<std::string>{"", ""}));
}

TEST_F(HostResolverTest, EachAskerGetsItsOwnAnswerAndGoneAskersNone) {
    Answers manager, sender, leaver, switcher;
    resolver->getIpByHost("game.example", &manager, manager.callback());
    resolver->getIpByHost("lobby.example", &sender, sender.callback());
    resolver->getIpByHost("game.example", &leaver, leaver.callback());
    // The name stays queued for the manager; only this asker's wait is removed.
    resolver->forget(&leaver);
    // Asking again replaces the asker's earlier wait.
    resolver->getIpByHost("game.example", &switcher, switcher.callback());
    resolver->getIpByHost("lobby.example", &switcher, switcher.callback());

    // The game name was asked first, so it is answered first, and only to the manager: the leaver
    // is gone and the switcher now waits for lobby.
    nextSecond();
    queue.drain();
    EXPECT_EQ(manager.addresses, std::vector<std::string>{"10.0.0.2"});
    EXPECT_TRUE(sender.addresses.empty());
    EXPECT_TRUE(switcher.addresses.empty());

    nextSecond();
    queue.drain();
    EXPECT_EQ(sender.addresses, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(switcher.addresses, std::vector<std::string>{"10.0.0.1"});
    // Still one entry: the lobby answer went only to those waiting for that name.
    EXPECT_EQ(manager.addresses.size(), 1u);
    EXPECT_TRUE(leaver.addresses.empty());
}

TEST_F(HostResolverTest, AnAnswerPostedForADestroyedResolverIsDropped) {
    Answers asker;
    resolver->getIpByHost("lobby.example", &asker, asker.callback());
    nextSecond();
    // The answer is already in the queue at this point, so the drain still runs its task, which
    // must not reach the asker.
    resolver.reset();
    queue.drain();
    EXPECT_TRUE(asker.addresses.empty());
}
