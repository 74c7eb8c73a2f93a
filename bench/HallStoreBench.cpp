// Speed of the hall's database over loopback with 10,000 accounts and 20,000 mails stored: one
// profile change and one mail (round trips, with their medians), and how long another client's
// game list waits while one client sends 1,000 profile changes and 1,000 mails in one write.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "ServedHall.h"
#include "WirePeer.h"
#include "tools/testserver/Accounts.h"
#include "tools/testserver/BerWriter.h"
#include "tools/testserver/HallStore.h"
#include "tools/testserver/Md5.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Accounts;
using testserver::HallStore;
using testserver::Packet;

namespace {

const char kKey[] = "bench-store-key";
constexpr int kAccounts = 10000;
constexpr int kMails = 20000;

std::string nameOf(int i) {
    char name[32];
    std::snprintf(name, sizeof(name), "bench_%05d", i);
    return name;
}

// A hall whose database holds the accounts and mails, read at its start like any other.
struct FullHall {
    ServedHall served{kKey};

    FullHall() {
        const std::string hash = Accounts::hash(testserver::md5Hex("bench_pass"));
        {
            HallStore store(served.folder.path() + "data", {});
            for (int i = 0; i < kAccounts; ++i) {
                const std::string name = nameOf(i);
                store.exec(
                    "INSERT INTO accounts (key, name, password, email, fullname, phone, free, gold, "
                    "checkpoint, exchangeday, exchanged, birthday, linked, avatar, level, vip, gender, "
                    "playtime, wins, losses, biggestwin, scores) VALUES (?, ?, ?, '', ?, '', 1000000, "
                    "20000, 0, 0, 0, 0, '', 1, 1, 0, 0, 0, 0, 0, 0, '')",
                    {name, name, hash, "Player " + std::to_string(i)});
            }
            for (int i = 0; i < kMails; ++i) {
                store.exec(
                    "INSERT INTO mail (sender, receiver, title, body, date, read, in_inbox, in_sent) "
                    "VALUES (?, ?, ?, ?, 1767225600, 0, 1, 1)",
                    {nameOf(i % kAccounts), nameOf((i * 7 + 1) % kAccounts), "Mail " + std::to_string(i),
                     std::string(200, 'm')});
            }
            store.finishStart();
        }
        served.restart();
    }
};

// The next message of the type, waiting up to a minute (the peer's own wait is five seconds):
// behind a long write the answer may take longer than that on a slow disk.
Packet patiently(WirePeer& peer, int64_t type) {
    for (int wait = 0; wait < 12; ++wait) {
        const Packet packet = peer.nextOfType(type);
        if (packet.type() == type)
            return packet;
    }
    return Packet(-1);
}

Packet profileChange(const std::string& token, int i) {
    return Packet(8).text(0, token).text(15, "Bench Player " + std::to_string(i)).text(25, "0901234567");
}

Packet mail(const std::string& token, int i) {
    return Packet(83)
        .text(0, token)
        .text(66, "Bench " + std::to_string(i))
        .text(4, nameOf(42))
        .text(64, "text");
}

// Round trips of one request kind; the median goes to the counter "median_us".
template <class Make>
void roundTrips(benchmark::State& state, Make make, int64_t reply) {
    FullHall hall;
    WirePeer peer(hall.served.server.port());
    const std::string token = peer.signIn(nameOf(7), "bench_pass", kKey);
    if (token.empty()) {
        state.SkipWithError("the sign-in was refused");
        return;
    }
    std::vector<double> times;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        peer.send(make(token, i++));
        if (WirePeer::number(peer.nextOfType(reply), 1) != 0)
            state.SkipWithError("a change was refused");
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
}

void BM_ProfileChange(benchmark::State& state) {
    roundTrips(state, profileChange, 9);
}
BENCHMARK(BM_ProfileChange)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

void BM_Mail(benchmark::State& state) {
    roundTrips(state, mail, 84);
}
BENCHMARK(BM_Mail)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(2000);

// The time measured is the other client's game-list round trip, sent just after the writer's
// 2,000 changes; "writer_done_ms" is how long the writer's last reply took.
void BM_GameListWhileOneClientWrites2000Changes(benchmark::State& state) {
    FullHall hall;
    WirePeer writer(hall.served.server.port());
    WirePeer other(hall.served.server.port());
    const std::string token = writer.signIn(nameOf(7), "bench_pass", kKey);
    const Packet list = Packet(10).text(0, other.signIn(nameOf(8), "bench_pass", kKey));
    double writerDone = 0;
    for (auto _ : state) {
        std::string burst;
        for (int i = 0; i < 1000; ++i)
            burst += testserver::writeBer(profileChange(token, i)) + testserver::writeBer(mail(token, i));
        const auto start = std::chrono::steady_clock::now();
        writer.sendBytes(burst);
        const auto listed = std::chrono::steady_clock::now();
        other.send(list);
        if (patiently(other, 11).type() != 11)
            state.SkipWithError("the game list was not answered");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - listed).count());
        // The replies come in order: the thousandth mail's is the last.
        for (int i = 0; i < 1000; ++i) {
            if (patiently(writer, 84).type() != 84) {
                state.SkipWithError("the writer's changes were not all answered");
                break;
            }
        }
        writerDone +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["writer_done_ms"] = writerDone / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameListWhileOneClientWrites2000Changes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
