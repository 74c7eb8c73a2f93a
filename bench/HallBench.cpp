// Speed of the game hall over loopback: the input it works through from one connection (a burst
// of keep-alives and the game list behind it, at three burst sizes to show it is linear), game-list
// round trips with 50 clients, and how long another client's game list waits while 50 sign-ins are
// hashed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ServedHall.h"
#include "WirePeer.h"
#include "tools/testserver/Hall.h"
#include "tools/testserver/TestServer.h"

using testing_hall::ServedHall;
using testing_hall::WirePeer;
using testserver::Hall;
using testserver::Packet;

namespace {

const char kKey[] = "bench-hall-key";

void BM_KeepAliveInput(benchmark::State& state) {
    ServedHall h(kKey);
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
    ServedHall h(kKey);
    std::vector<std::unique_ptr<WirePeer>> peers;
    for (int i = 0; i < 50; ++i)
        peers.push_back(std::make_unique<WirePeer>(h.server.port()));
    const std::string token = peers[0]->registerAndSignIn("list_reader", "bench_pass", kKey);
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
    ServedHall h(kKey);
    std::vector<std::unique_ptr<WirePeer>> signers;
    for (int i = 0; i < 50; ++i)
        signers.push_back(std::make_unique<WirePeer>(h.server.port()));
    WirePeer other(h.server.port());
    const Packet list = Packet(10).text(0, other.registerAndSignIn("waiting_one", "bench_pass", kKey));
    const Packet request = WirePeer::signInRequest(testserver::Accounts::kDemoName, h.demoPassword, kKey);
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
