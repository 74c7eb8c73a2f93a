// The loopback test server against a raw client socket: script order, the recording, pushes on
// demand, gated answers, every misbehaviour on the wire, the game port, and clean ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "mplib/MpEnvelope.h"
#include "mplib/support/CraftedJunk.h"
#include "support/RawClient.h"
#include "tools/testserver/TestServer.h"

using testing_net::RawClient;
using testserver::BerForm;
using testserver::Ending;
using testserver::Expect;
using testserver::Lengths;
using testserver::Listener;
using testserver::Output;
using testserver::Pace;
using testserver::Packet;
using testserver::Received;
using testserver::TestServer;
using testserver::writeBer;

namespace {

// A server with one raw client connected to its lobby port and accepted.
struct Served {
    // The server is declared before the client because the client's initialiser asks it for the
    // port. Members are destroyed in reverse, so the client closes first.
    TestServer server;
    RawClient client{server.port()};

    // These are EXPECTs because a fatal gtest assertion returns from its function, which a
    // constructor does not allow. Waiting for the connection here lets a test push at once, since
    // a push with nobody connected fails.
    Served() {
        EXPECT_TRUE(server.ok());
        EXPECT_NE(server.port(), 0);
        EXPECT_NE(server.port(Listener::Game), server.port());
        EXPECT_TRUE(client.connected());
        EXPECT_TRUE(server.waitForConnections(1));
    }
};

// The text parameter `tag` of a message decoded from the front of the bytes.
std::string textOf(const std::string& bytes, int32_t tag) {
    mp::protocol::DecodeResult result;
    MsgHeader* header = mp::protocol::getMessage(bytes.data(), bytes.size(), result);
    size_t size = 0;
    const uint8_t* data = mp::protocol::getParamData(mp::protocol::getParamByTag(header, tag), size);
    // The value is copied out before FreeMsg releases the message, and missing data gives an empty
    // string.
    std::string out = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
    mp::protocol::FreeMsg(header);
    return out;
}

TEST(TestServer, RunsTheScriptInOrderAndRecordsWhatTheClientSent) {
    Served s;
    const std::string reply1 = writeBer(Packet(13).u8(1, 0));
    const std::string reply2 = writeBer(Packet(15).text(3, "room"));
    // Each step pairs what the client must send with the answers to it. The second step is reached
    // only when the first has been taken.
    s.server.expect(Expect(12).value(0, "tok"), {Output::raw(reply1)});
    s.server.expect(Expect(14).has(2), {Output::raw(reply2)});
    // Tag 5 is not named by the first step, which still matches: an expectation checks only what
    // it lists.
    const std::string request1 = writeBer(Packet(12).text(0, "tok").u32(5, 7));
    const std::string request2 = writeBer(Packet(14).absent(2));
    // Two requests in one write still get their answers one after the other, in script order.
    ASSERT_TRUE(s.client.send(request1 + request2));
    // Reading exactly both lengths and comparing with the joined replies checks their order as
    // well as their content.
    EXPECT_EQ(s.client.read(reply1.size() + reply2.size()), reply1 + reply2);
    EXPECT_TRUE(s.server.waitForScriptDone());

    std::vector<Received> got = s.server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, 12u);
    EXPECT_EQ(got[0].bytes, request1);
    ASSERT_EQ(got[0].params.size(), 2u);
    EXPECT_EQ(got[0].params[0].tag, 0);
    EXPECT_EQ(got[0].params[0].value, "tok");
    // A u32 travels as four bytes, highest first, so 7 is 00 00 00 07.
    EXPECT_EQ(got[0].value(5), std::string("\x00\x00\x00\x07", 4));
    EXPECT_EQ(got[1].type, 14u);
    // A parameter sent without data still counts as present; its value reads as empty.
    EXPECT_TRUE(got[1].has(2));
    EXPECT_EQ(got[1].value(2), "");
    EXPECT_EQ(got[1].bytes, request2);
    for (const Received& r : got) {
        EXPECT_EQ(r.connection, 0);
        EXPECT_EQ(r.listener, Listener::Lobby);
    }
    EXPECT_TRUE(s.server.problems().empty());
}

TEST(TestServer, ReportsMessagesAgainstTheScriptAndBytesThatAreNoMessage) {
    struct Case {
        const char* name;
        std::string sent;
        // Problems counts the complaints, recorded the decoded messages. A message of the wrong
        // type adds to both, while bytes that are no message add one problem for the whole run and
        // nothing to the recording.
        size_t problems;
        size_t recorded;
    };
    const std::string expected = writeBer(Packet(12).text(0, "tok"));
    const Case cases[] = {
        {"the expected message", expected, 0, 1},
        {"another type first: reported, and the step still waits", writeBer(Packet(14)) + expected, 1, 2},
        {"a tag value that differs", writeBer(Packet(12).text(0, "other")) + expected, 1, 2},
        {"garbage bytes before the message: one problem for the run",
         std::string("\xFF\x30\xFF", 3) + expected, 1, 1},
        {"crafted junk whose every start walks all that follows: one problem",
         "\xFF" + testing_bytes::craftedJunk(256 * 1024) + expected, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new server, so the counts start from zero.
        Served s;
        const std::string reply = writeBer(Packet(13));
        s.server.expect(Expect(12).value(0, "tok"), {Output::raw(reply)});
        ASSERT_TRUE(s.client.send(c.sent));
        // The reply can come only from the waiting step, so reading it shows that what was sent
        // before the expected message neither used up the step nor stopped the decoding.
        EXPECT_EQ(s.client.read(reply.size()), reply);
        EXPECT_TRUE(s.server.waitForMessages(c.recorded));
        EXPECT_EQ(s.server.problems().size(), c.problems);
        EXPECT_EQ(s.server.received().size(), c.recorded);
    }
}

TEST(TestServer, PushesOnDemandToTheNewestConnectionOfAPort) {
    TestServer server;
    const Output push = Output::message(Packet(300).u32(1, 5));
    // With no connection there is nobody to push to, and the push says so instead of being kept
    // for later.
    EXPECT_FALSE(server.push(push));
    RawClient first(server.port());
    RawClient second(server.port());
    // Both must be accepted before the push; otherwise the first client could still be the newest
    // connection.
    ASSERT_TRUE(server.waitForConnections(2));
    EXPECT_TRUE(server.push(push));
    // Connections are looked up per port: two on the lobby do not help a push to the game port.
    EXPECT_FALSE(server.push(push, Listener::Game));
    const std::string bytes = writeBer(Packet(300).u32(1, 5));
    EXPECT_EQ(second.read(bytes.size()), bytes);
    // Read after the second client has its bytes, so a push sent to both would be likely to show
    // here.
    EXPECT_EQ(first.readAvailable(), "");
}

TEST(TestServer, GatedAnswersWaitForPollsOrTriggers) {
    Served s;
    const std::string polled = writeBer(Packet(21));
    const std::string triggered = writeBer(Packet(23));
    const std::string early = writeBer(Packet(25));
    // Three kinds of gate are set up: one that counts polls, one opened by a trigger fired later,
    // and one whose trigger is fired before the request is sent.
    s.server.expect(Expect(20), {Output::raw(polled).afterPolls(2)});
    s.server.expect(Expect(22), {Output::raw(triggered).onTrigger("go")});
    s.server.expect(Expect(24), {Output::raw(early).onTrigger("early")});

    ASSERT_TRUE(s.client.send(writeBer(Packet(20))));
    // The request has to be in before the first poll is noted, so that both polls fall after it.
    // One poll then leaves the answer held, and the second lets it go.
    ASSERT_TRUE(s.server.waitForMessages(1));
    EXPECT_EQ(s.client.readAvailable(), "");
    s.server.notePoll();
    EXPECT_EQ(s.client.readAvailable(), "");
    s.server.notePoll();
    EXPECT_EQ(s.client.read(polled.size()), polled);

    ASSERT_TRUE(s.client.send(writeBer(Packet(22))));
    ASSERT_TRUE(s.server.waitForMessages(2));
    // Neither a poll nor a trigger of another name opens a gate that waits for "go".
    s.server.notePoll();
    s.server.trigger("other");
    EXPECT_EQ(s.client.readAvailable(), "");
    s.server.trigger("go");
    EXPECT_EQ(s.client.read(triggered.size()), triggered);

    // A trigger fired before its answer was due is kept for it.
    s.server.trigger("early");
    ASSERT_TRUE(s.client.send(writeBer(Packet(24))));
    EXPECT_EQ(s.client.read(early.size()), early);
    EXPECT_TRUE(s.server.waitForScriptDone());
}

TEST(TestServer, MisbehavesOnTheWireAsAsked) {
    const Packet packet = Packet(260).text(4, "abcdef").u8(5, 1);
    const std::string der = writeBer(packet);
    const Packet other = Packet(261).text(1, "x");
    // The text alone is 21,000 bytes; the server has to send the message whole and uncut.
    const Packet oversized = Packet(262).text(1, std::string(21000, 'o'));
    struct Case {
        const char* name;
        Output output;
        // What arrives after the push, then after each further noted poll.
        std::vector<std::string> arrivals;
    };
    // The numbers given to split are offsets to cut at, not lengths: {1, 9} gives byte 0, then
    // bytes 1 to 8, then the rest from 9. With Pace::Together the cuts do not show to the reader,
    // who gets the whole message without a poll.
    const Case cases[] = {
        {"DER", Output::message(packet), {der}},
        {"indefinite lengths",
         Output::message(packet, BerForm{Lengths::Indefinite, 0, false}),
         {writeBer(packet, BerForm{Lengths::Indefinite, 0, false})}},
        {"constructed octet strings",
         Output::message(packet, BerForm{Lengths::Shortest, 2, false}),
         {writeBer(packet, BerForm{Lengths::Shortest, 2, false})}},
        {"absent paramData", Output::message(Packet(260).absent(4)), {writeBer(Packet(260).absent(4))}},
        {"several messages in one write",
         Output::batch({packet, other, packet}),
         {der + writeBer(other) + der}},
        {"garbage before a message",
         Output::garbageThen(std::string("\xFF\x00\x13", 3), packet),
         {std::string("\xFF\x00\x13", 3) + der}},
        {"split, one piece per poll",
         Output::split(packet, {1, 9}),
         {der.substr(0, 1), der.substr(1, 8), der.substr(9)}},
        {"split, pieces together", Output::split(packet, {3, 5}, Pace::Together), {der}},
        {"a message over the client's read limit", Output::message(oversized), {writeBer(oversized)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Served s;
        ASSERT_TRUE(s.server.push(c.output));
        // The first piece comes with the push itself, so a poll is noted only from the second on.
        // The empty read after each piece shows that the next one is held back until its poll.
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            SCOPED_TRACE(i);
            if (i > 0)
                s.server.notePoll();
            EXPECT_EQ(s.client.read(c.arrivals[i].size()), c.arrivals[i]);
            EXPECT_EQ(s.client.readAvailable(), "");
        }
        EXPECT_TRUE(s.server.waitForScriptDone());
    }
}

TEST(TestServer, StaysSilentOrEndsTheConnectionAsScripted) {
    struct Case {
        const char* name;
        std::vector<Output> answers;
        std::string before;
        int end;  // what the client's wait for the end of stream gives; -1: no end
    };
    const std::string reply = writeBer(Packet(7));
    const Case cases[] = {
        {"silent", {}, "", -1},
        {"answer, then an orderly close", {Output::raw(reply), Output::close()}, reply, 0},
        {"a reset", {Output::close(Ending::Reset)}, "", ECONNRESET},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Served s;
        // A step with no answers is still taken and done once its message arrives, so the silent
        // case gets past the wait for the script below.
        s.server.expect(Expect(6), c.answers);
        ASSERT_TRUE(s.client.send(writeBer(Packet(6))));
        ASSERT_TRUE(s.server.waitForScriptDone());
        // For the silent case and the reset this reads zero bytes and compares empty with empty.
        EXPECT_EQ(s.client.read(c.before.size()), c.before);
        if (c.end < 0) {
            EXPECT_EQ(s.client.readAvailable(), "");
            EXPECT_EQ(s.server.disconnects(), 0);
        } else {
            // An orderly close gives 0 and a reset gives ECONNRESET. The server counts a
            // connection it ended itself as a disconnect too.
            EXPECT_EQ(s.client.waitForEnd(), c.end);
            EXPECT_TRUE(s.server.waitForDisconnects(1));
        }
        EXPECT_TRUE(s.server.problems().empty());
    }
}

TEST(TestServer, TheLobbyNamesTheGamePortWhereTheGameServerAnswers) {
    Served s;
    Packet named(13);
    // This writes the game server's address into the packet as text, the host under tag 13 and the
    // port under tag 14. It has to run before the packet is handed to the step.
    s.server.nameGameServer(named);
    s.server.expect(Expect(12).on(Listener::Lobby), {Output::message(named)});
    s.server.expect(Expect(186).on(Listener::Game), {Output::message(Packet(187).u8(1, 0))});
    ASSERT_TRUE(s.client.send(writeBer(Packet(12))));
    const std::string reply = s.client.read(writeBer(named).size());
    EXPECT_EQ(textOf(reply, 13), "127.0.0.1");
    const std::string gamePort = textOf(reply, 14);
    EXPECT_EQ(gamePort, std::to_string(s.server.port(Listener::Game)));

    // The port is taken from the reply, as a client would do it, so a wrong number on the wire
    // fails here and not only in the comparison above.
    RawClient game(static_cast<uint16_t>(std::stoi(gamePort)));
    ASSERT_TRUE(s.server.waitForConnections(2));
    // The step waits for the game port: the same type on the lobby port does not take it.
    ASSERT_TRUE(s.client.send(writeBer(Packet(186))));
    // Waiting for the second message before the game client sends fixes the order of the
    // recording, which the check of got[2] relies on.
    ASSERT_TRUE(s.server.waitForMessages(2));
    // The 186 on the lobby port is recorded and reported as a problem, and the step goes on
    // waiting.
    EXPECT_EQ(s.server.problems().size(), 1u);
    ASSERT_TRUE(game.send(writeBer(Packet(186))));
    const std::string joined = writeBer(Packet(187).u8(1, 0));
    EXPECT_EQ(game.read(joined.size()), joined);
    std::vector<Received> got = s.server.received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].listener, Listener::Game);
    // Connections are numbered across both ports in the order they came: the lobby client is 0 and
    // the game client 1.
    EXPECT_EQ(got[2].connection, 1);
}

TEST(TestServer, StandingAnswersTakeWhatTheScriptDoesNot) {
    Served s;
    // An empty list of answers keeps the server silent on type 32 without a problem being
    // reported. A standing answer can also be a function, which builds its reply from the message
    // received.
    s.server.respond(32, std::vector<Output>{});
    s.server.respond(40, [](const Received& message) {
        return std::vector<Output>{Output::message(Packet(41).text(1, message.value(1)))};
    });
    const std::string reply = writeBer(Packet(13));
    s.server.expect(Expect(12), {Output::raw(reply)});
    // The step for 12 is already waiting when 32 and 40 arrive. They go to their standing answers
    // and do not count against the script, so the echo comes first and the scripted reply after
    // it.
    ASSERT_TRUE(
        s.client.send(writeBer(Packet(32)) + writeBer(Packet(40).text(1, "echo")) + writeBer(Packet(12))));
    const std::string echo = writeBer(Packet(41).text(1, "echo"));
    EXPECT_EQ(s.client.read(echo.size() + reply.size()), echo + reply);
    EXPECT_TRUE(s.server.waitForMessages(3));
    EXPECT_TRUE(s.server.problems().empty());
}

TEST(TestServer, CountsClientClosesAndEndsCleanlyWithAnswersPending) {
    // Both are held by pointer so that the test can end each at a chosen moment.
    auto server = std::make_unique<TestServer>();
    auto client = std::make_unique<RawClient>(server->port());
    ASSERT_TRUE(server->waitForConnections(1));
    client.reset();
    EXPECT_TRUE(server->waitForDisconnects(1));

    RawClient waiting(server->port());
    // No polls are noted in this test, so the answer is still held when the server is destroyed.
    server->expect(Expect(1), {Output::raw("never").afterPolls(100)});
    ASSERT_TRUE(waiting.send(writeBer(Packet(1))));
    // Without this wait the server could be gone before it had read the request, and no answer
    // would be pending.
    ASSERT_TRUE(server->waitForMessages(1));
    // A zero timeout asks for the state now: the step was taken, but its answer is still owed.
    EXPECT_FALSE(server->waitForScriptDone(std::chrono::milliseconds(0)));
    server.reset();
    // The 0 is an orderly end of stream, so destroying the server closes the connection and does
    // not reset it.
    EXPECT_EQ(waiting.waitForEnd(), 0);
}

}  // namespace

// One connection's write of 2,000 costly requests does not hold another back: the server serves
// each connection a few requests a round, so the other's request, sent while the first is being
// worked through, is answered within a round or two of its arrival, long before the 2,000th.
TEST(TestServer, ASlowReaderLosesItsOldestDroppableWritesAndStaysOpen) {
    // The client reads nothing while 2,000 droppable lines are pushed, then reads all that is
    // left. The numbers in the lines show which ones the server gave up.
    TestServer server;
    std::mutex mutex;
    std::vector<std::string> notices;
    server.setNotice([&](const std::string& text) {
        // The list is shared between the server's callback and the checks at the end, so both take
        // the lock.
        std::lock_guard<std::mutex> lock(mutex);
        notices.push_back(text);
    });
    RawClient reader(server.port());
    ASSERT_TRUE(server.waitForConnections(1));
    // Far more than the socket buffers and the outgoing bound together hold, while it reads nothing.
    const int lines = 2000;
    const auto line = [](int i) {
        return Packet(289).u32(1, static_cast<uint32_t>(i)).text(64, std::string(10000, 'c'));
    };
    // Each push must succeed although older lines are being dropped to make room; for droppable
    // writes a full queue is not a failure.
    for (int i = 0; i < lines; ++i)
        ASSERT_TRUE(server.push(Output::message(line(i)).droppable()));
    // This one is not droppable, so it is sure to arrive and marks the end for the reading loop.
    ASSERT_TRUE(server.push(Output::message(Packet(257))));
    const size_t size = writeBer(line(0)).size();
    std::vector<uint32_t> heard;
    for (;;) {
        // The marker is shorter than a line, so its length is read first. If the bytes are not the
        // marker they are the head of a line, and the rest of that line is read to complete it.
        const std::string head = reader.read(writeBer(Packet(257)).size());
        if (head == writeBer(Packet(257)))
            break;
        // An empty read means the stream has ended; without this check the loop would go on with
        // no marker to stop it.
        ASSERT_FALSE(head.empty()) << "the stream ended";
        const std::string bytes = head + reader.read(size - head.size());
        ASSERT_EQ(bytes.size(), size);
        mp::protocol::DecodeResult result;
        MsgHeader* header = mp::protocol::getMessage(bytes.data(), bytes.size(), result);
        ASSERT_NE(header, nullptr);
        size_t length = 0;
        const uint8_t* number = mp::protocol::getParamData(mp::protocol::getParamByTag(header, 1), length);
        // The four bytes are indexed next, so a shorter value has to stop the test first.
        ASSERT_EQ(length, 4u);
        // The highest byte comes first: 00 00 07 CF gives 7 x 256 + 207 = 1999, the newest line.
        // The number is read before FreeMsg releases the message.
        heard.push_back(uint32_t{number[0]} << 24 | uint32_t{number[1]} << 16 | uint32_t{number[2]} << 8 |
                        number[3]);
        mp::protocol::FreeMsg(header);
    }
    // What it heard is in order, ends with the newest line, and lacks a run of older ones.
    ASSERT_FALSE(heard.empty());
    // Fewer than 2,000 lines show that some were dropped, and the last one being 1999 shows that
    // the newest was kept.
    EXPECT_LT(heard.size(), static_cast<size_t>(lines));
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), static_cast<uint32_t>(lines - 1));
    EXPECT_EQ(server.disconnects(), 0);
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices[0].find("dropped, oldest first"), std::string::npos) << notices[0];
}

TEST(TestServer, AReaderThatReadsNothingIsClosedForWritesThatMayNotBeLost) {
    TestServer server;
    RawClient reader(server.port());
    ASSERT_TRUE(server.waitForConnections(1));
    // The same bulk as above but not marked droppable, so the server may not discard it and has to
    // give up the connection instead.
    const Output line = Output::message(Packet(80).text(64, std::string(10000, 'c')));
    int pushed = 0;
    // A push starts to fail once the connection is given up. The limit of 2,000 ends the loop even
    // if that does not happen, and the check after it then fails.
    while (pushed < 2000 && server.push(line))
        ++pushed;
    EXPECT_LT(pushed, 2000);
    ASSERT_TRUE(server.waitForDisconnects(1));
    // This must be fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(server.problems().empty());
    EXPECT_NE(server.problems().back().find("reads too slowly"), std::string::npos)
        << server.problems().back();
}

TEST(TestServer, UnfinishedInputIsBoundedOverAllConnections) {
    TestServer server;
    // The limit is on the sum over all connections: two halves of about 100 KiB and 900 KiB from
    // the trickler make some 1,100 KiB, over the 1,024 KiB allowed, though each alone is below it.
    server.setHeldLimit(1024 * 1024);
    RawClient first(server.port());
    RawClient second(server.port());
    RawClient trickler(server.port());
    ASSERT_TRUE(server.waitForConnections(3));
    // Two small messages that arrive in two halves, and one that would never end.
    const std::string small = writeBer(Packet(32).text(1, std::string(200 * 1024, 's')));
    const std::string endless = writeBer(Packet(32).text(1, std::string(2 * 1024 * 1024, 'e')));
    ASSERT_TRUE(first.send(small.substr(0, small.size() / 2)));
    ASSERT_TRUE(second.send(small.substr(0, small.size() / 2)));
    ASSERT_TRUE(trickler.send(endless.substr(0, 900 * 1024)));
    // One connection is ended, and it is the trickler, which holds the most. Without its 900 KiB
    // the two halves fit again.
    ASSERT_TRUE(server.waitForDisconnects(1));
    EXPECT_NE(trickler.waitForEnd(), -1);  // ended, orderly or reset
    // No step or standing answer is set here for type 32; the test counts on the server answering
    // it with 33 by itself.
    const std::string answer = writeBer(Packet(33));
    for (RawClient* client : {&first, &second}) {
        // The second halves complete both messages, which shows that the input held for these two
        // outlived the closing of the third.
        ASSERT_TRUE(client->send(small.substr(small.size() / 2)));
        EXPECT_EQ(client->read(answer.size()), answer);
    }
    ASSERT_EQ(server.problems().size(), 1u);
    EXPECT_NE(server.problems()[0].find("closed: it holds"), std::string::npos) << server.problems()[0];
    EXPECT_EQ(server.disconnects(), 1);
}

TEST(TestServer, AConnectionsLongWriteIsServedInTurnWithTheOthers) {
    TestServer server;
    std::mutex mutex;
    std::condition_variable changed;
    // Guarded by the mutex together with the order, as the handlers run while the test thread is
    // still sending.
    bool otherSent = false;
    std::vector<int> order;  // the connections, in the order their requests were served
    server.respond(44, [&](const Received& message) {
        // A unique_lock, because the wait has to release the mutex; otherwise the test could not
        // take it to set the flag.
        std::unique_lock<std::mutex> lock(mutex);
        // The first costly request waits until the other's request is in the server's socket, so
        // that it arrives while the rest of the write is still to be served.
        if (order.empty())
            changed.wait(lock, [&] { return otherSent; });
        order.push_back(message.connection);
        return std::vector<Output>{};
    });
    server.respond(10, [&](const Received& message) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(message.connection);
        return std::vector<Output>{Output::message(Packet(11))};
    });
    RawClient busy(server.port());
    RawClient other(server.port());
    ASSERT_TRUE(server.waitForConnections(2));
    std::string costly;
    for (int i = 0; i < 2000; ++i)
        costly += writeBer(Packet(44).text(1, "a change"));
    // The busy client sends first, so its requests are there to be served before the other's
    // arrives.
    ASSERT_TRUE(busy.send(costly));
    ASSERT_TRUE(other.send(writeBer(Packet(10))));
    {
        // The flag is set under the lock and tested by the wait's predicate, so the handler goes
        // on whether it began to wait before or after the notification.
        std::lock_guard<std::mutex> lock(mutex);
        otherSent = true;
    }
    changed.notify_all();
    const std::string answer = writeBer(Packet(11));
    EXPECT_EQ(other.read(answer.size()), answer);
    // The 2,000 costly requests and the other client's one.
    ASSERT_TRUE(server.waitForMessages(2001));
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(order.size(), 2001u);
    size_t served = 0;
    // This counts the leading run of requests from the connection served first: an order of 0, 0,
    // 0, 1, 0 gives 3. Served strictly by arrival, the run would be 2,000 long, so a bound of 100
    // leaves ample room for a few rounds.
    while (served < order.size() && order[served] == order.front())
        ++served;
    // The other's request came after a few rounds' shares of the busy one, not after all of them.
    EXPECT_LT(served, 100u) << TestServer::kRequestsPerRound << " a round";
}
