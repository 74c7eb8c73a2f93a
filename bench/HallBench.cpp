// Speed of the game hall over loopback: the input it works through from one connection (a burst
// of keep-alives and the game list behind it, at three burst sizes to show it is linear), game-list
// round trips with 50 clients, and how long another client's game list waits while 50 sign-ins are
// hashed; and the hall program with its default log against an echo server, 50 clients each.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "ServedHall.h"
#include "WirePeer.h"
#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "testserver/support/HallProcess.h"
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

// A sign-in sent after 100 registrations of other connections: the time measured is its answer's
// wait (the registrations' hashes wait behind it on the same workers).
void BM_SignInBehind100Registrations(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ServedHall h(kKey);
        std::vector<std::unique_ptr<WirePeer>> registering;
        for (int i = 0; i < 100; ++i)
            registering.push_back(std::make_unique<WirePeer>(h.server.port()));
        WirePeer signer(h.server.port());
        const Packet signIn = WirePeer::signInRequest(testserver::Accounts::kDemoName, h.demoPassword, kKey);
        state.ResumeTiming();
        for (size_t i = 0; i < registering.size(); ++i)
            registering[i]->send(WirePeer::registration("joiner_" + std::to_string(i), "bench_pass", kKey));
        signer.send(signIn);
        if (WirePeer::number(signer.next(), 1) != 0)
            state.SkipWithError("the sign-in was refused");
        state.PauseTiming();
        for (auto& peer : registering)
            peer->next();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SignInBehind100Registrations)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a server can do: a loop that writes back whatever each connection sends. Each
// client's request comes back as it went, so a client reads one packet a request as from the hall.
// It runs in a process of its own, as the hall does: a thread of the benchmark would share the
// clients' address space, and the switches between them would cost it less than the hall's do.
class EchoServer {
public:
    EchoServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        int stop[2];
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener, 128) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            ::pipe2(stop, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(stop[1]);
            run(stop[0]);
            ::_exit(0);
        }
        ::close(stop[0]);
        m_stop = stop[1];
        if (m_pid > 0)
            m_port = ntohs(address.sin_port);
    }
    ~EchoServer() {
        // The end of the pipe tells the echo process to leave.
        if (m_stop >= 0)
            ::close(m_stop);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;
    uint16_t port() const { return m_port; }

private:
    void run(int stop) {
        char chunk[65536];
        std::vector<int> clients;
        for (;;) {
            std::vector<pollfd> polled{pollfd{stop, POLLIN, 0}, pollfd{m_listener, POLLIN, 0}};
            for (int fd : clients)
                polled.push_back(pollfd{fd, POLLIN, 0});
            if (::poll(polled.data(), polled.size(), -1) <= 0)
                continue;
            if (polled[0].revents != 0)
                return;
            if (polled[1].revents & POLLIN) {
                const int fd = ::accept(m_listener, nullptr, nullptr);
                if (fd >= 0)
                    clients.push_back(fd);
            }
            for (size_t i = 2; i < polled.size(); ++i) {
                if (!(polled[i].revents & POLLIN))
                    continue;
                const ssize_t n = ::recv(polled[i].fd, chunk, sizeof(chunk), MSG_DONTWAIT);
                // A loopback echo that cannot write back in one go is no yardstick: it stops
                // answering, and the benchmark reports a request that was not answered.
                if (n > 0 && ::send(polled[i].fd, chunk, static_cast<size_t>(n), MSG_NOSIGNAL) != n)
                    return;
            }
        }
    }

    int m_listener = -1;
    int m_stop = -1;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

// Rounds of one request from each of the 50 clients, answered before the next round; requests a
// second over `seconds` of wall time.
double requestsPerSecond(std::vector<std::unique_ptr<WirePeer>>& peers, const Packet& request, double seconds,
                         bool& failed) {
    const auto start = std::chrono::steady_clock::now();
    long requests = 0;
    std::chrono::duration<double> spent{};
    while (spent.count() < seconds && !failed) {
        for (auto& peer : peers)
            peer->send(request);
        for (auto& peer : peers)
            failed = failed || peer->next().type() == 0;
        requests += static_cast<long>(peers.size());
        spent = std::chrono::steady_clock::now() - start;
    }
    return static_cast<double>(requests) / spent.count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The hall program as ./run.sh starts it (its default log into a file) and the echo server, each
// in a process of its own with 50 clients asking for the game list in rounds. Both are warmed up
// alike, then measured in turns that alternate which goes first, so that a change of the machine's
// load falls on both; "share_of_echo" is the median of the turns' shares, the rates their medians.
void BM_HallProgramAgainstEcho50Clients(benchmark::State& state) {
    constexpr int kTurns = 7;
    constexpr double kTurnSeconds = 0.6;
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    const std::string key = "00112233445566778899aabbccddeeff";
    engine::Files::writeAll(keyFile, key + "\n", 0600);
    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall", keyFile,
                                   {"--log", folder.path() + "hall.log", "--bots", "0"});
    if (!hall.started()) {
        state.SkipWithError("the game hall did not start");
        return;
    }
    EchoServer echo;
    if (echo.port() == 0) {
        state.SkipWithError("the echo server did not start");
        return;
    }
    std::vector<std::unique_ptr<WirePeer>> hallPeers;
    std::vector<std::unique_ptr<WirePeer>> echoPeers;
    for (int i = 0; i < 50; ++i) {
        hallPeers.push_back(std::make_unique<WirePeer>(hall.lobbyPort()));
        echoPeers.push_back(std::make_unique<WirePeer>(echo.port()));
    }
    const std::string token = hallPeers[0]->registerAndSignIn("list_reader", "bench_pass", key);
    const Packet request = Packet(10).text(0, token);
    bool failed = false;
    std::vector<double> hallRates, echoRates, shares;
    for (auto _ : state) {
        requestsPerSecond(echoPeers, request, kTurnSeconds / 2, failed);
        requestsPerSecond(hallPeers, request, kTurnSeconds / 2, failed);
        for (int turn = 0; turn < kTurns && !failed; ++turn) {
            double echoRate = 0, hallRate = 0;
            if (turn % 2 == 0) {
                echoRate = requestsPerSecond(echoPeers, request, kTurnSeconds, failed);
                hallRate = requestsPerSecond(hallPeers, request, kTurnSeconds, failed);
            } else {
                hallRate = requestsPerSecond(hallPeers, request, kTurnSeconds, failed);
                echoRate = requestsPerSecond(echoPeers, request, kTurnSeconds, failed);
            }
            hallRates.push_back(hallRate);
            echoRates.push_back(echoRate);
            shares.push_back(hallRate / echoRate);
        }
    }
    if (failed || shares.empty()) {
        state.SkipWithError("a request was not answered");
        return;
    }
    state.counters["hall_requests_per_s"] = median(hallRates);
    state.counters["echo_requests_per_s"] = median(echoRates);
    state.counters["share_of_echo"] = median(shares);
}
BENCHMARK(BM_HallProgramAgainstEcho50Clients)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
