// Speed of the game hall over loopback: the input it works through from one connection (a burst
// of keep-alives and the game list behind it, at three burst sizes to show it is linear), game-list
// round trips with 50 clients, and how long another client's game list waits while 50 sign-ins are
// hashed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "WirePeer.h"
#include "engine/support/TempFolder.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/Md5.h"
#include "tools/testserver/TestServer.h"

using testing_hall::WirePeer;
using testserver::Hall;
using testserver::Packet;

namespace {

const char kKey[] = "bench-hall-key";

// A hall on a test server as the program runs it: no records kept, its log off.
struct BenchHall {
    testsupport::TempFolder folder;
    testserver::TestServer server;
    std::unique_ptr<Hall> hall;
    std::string demoPassword;

    BenchHall() {
        testserver::HallSettings settings;
        settings.dataFolder = folder.path() + "data";
        settings.signingKey = kKey;
        settings.logLevel = testserver::LogLevel::Off;
        hall = std::make_unique<Hall>(settings);
        demoPassword = hall->takeDemoPassword();
        server.keepRecords(false);
        hall->serveOn(server);
    }

    // A signed-in session of a player made for the purpose.
    std::string playerToken(WirePeer& peer, const std::string& name) {
        peer.send(Packet(4)
                      .text(4, name)
                      .text(5, testserver::md5Hex("bench_pass"))
                      .text(10, Hall::signature(name, kKey)));
        peer.nextOfType(5);
        return peer.signIn(name, "bench_pass", kKey);
    }
};

Packet signIn(const std::string& name, const std::string& password) {
    return Packet(0)
        .text(4, name)
        .text(5, testserver::md5Hex(password))
        .text(10, Hall::signature(name, kKey));
}

void BM_KeepAliveInput(benchmark::State& state) {
    BenchHall h;
    WirePeer peer(h.server.port());
    const std::string keepAlive = testserver::writeBer(Packet(32).text(0, std::string(32, 'k')));
    std::string burst;
    for (int64_t i = 0; i < state.range(0); ++i)
        burst += keepAlive;
    burst += testserver::writeBer(Packet(10));
    for (auto _ : state) {
        peer.sendBytes(burst);
        if (peer.next().type() != 11)
            state.SkipWithError("the game list behind the burst was not answered");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(burst.size()));
}
BENCHMARK(BM_KeepAliveInput)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GameListRoundTrips50Clients(benchmark::State& state) {
    BenchHall h;
    std::vector<std::unique_ptr<WirePeer>> peers;
    for (int i = 0; i < 50; ++i)
        peers.push_back(std::make_unique<WirePeer>(h.server.port()));
    const std::string token = h.playerToken(*peers[0], "list_reader");
    const Packet request = Packet(10).text(0, token);
    for (auto _ : state) {
        for (auto& peer : peers)
            peer->send(request);
        for (auto& peer : peers) {
            if (WirePeer::number(peer->next(), 1) != 0)
                state.SkipWithError("a game list was refused");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 50);
}
BENCHMARK(BM_GameListRoundTrips50Clients)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The time measured is the other client's game-list round trip; "all_signed_in_s" is how long the
// 50 sign-ins took to be answered in all.
void BM_GameListWhile50SignInsHash(benchmark::State& state) {
    BenchHall h;
    std::vector<std::unique_ptr<WirePeer>> signers;
    for (int i = 0; i < 50; ++i)
        signers.push_back(std::make_unique<WirePeer>(h.server.port()));
    WirePeer other(h.server.port());
    const Packet list = Packet(10).text(0, h.playerToken(other, "waiting_one"));
    const Packet request = signIn(testserver::Accounts::kDemoName, h.demoPassword);
    double allSignedIn = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (auto& signer : signers)
            signer->send(request);
        const auto asked = std::chrono::steady_clock::now();
        other.send(list);
        const bool listed = WirePeer::number(other.next(), 1) == 0;
        const auto answered = std::chrono::steady_clock::now();
        for (auto& signer : signers) {
            if (WirePeer::number(signer->next(), 1) != 0)
                state.SkipWithError("a sign-in was refused");
        }
        allSignedIn += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!listed)
            state.SkipWithError("the game list was refused");
        state.SetIterationTime(std::chrono::duration<double>(answered - asked).count());
    }
    state.counters["all_signed_in_s"] = allSignedIn / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameListWhile50SignInsHash)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
