// The polled protocol client against the loopback test server: the envelope's bytes on the wire,
// scripted replies delivered poll by poll, every way the server misbehaves, and the move from the
// lobby server to the game server that a reply names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "mplib/MpClient.h"
#include "mplib/MpMessage.h"
#include "support/Bytes.h"
#include "tools/testserver/TestServer.h"

using mp::protocol::MpClient;
using mp::protocol::MpMessage;
using testing_bytes::fromHex;
using testing_bytes::toHex;
using testserver::BerForm;
using testserver::Ending;
using testserver::Expect;
using testserver::Lengths;
using testserver::Listener;
using testserver::Output;
using testserver::Packet;
using testserver::TestServer;

namespace {

// A client connected to the server's lobby port, with the connection accepted.
struct Session {
    // Declared before the client so that it is destroyed after it: members go in reverse order,
    // and the client still has a server to hang up on.
    TestServer server;
    MpClient client;

    // The checks are EXPECT because the ASSERT macros return from the function and cannot be used
    // in a constructor. A failed setup is therefore recorded, but the test body still runs.
    // connect() returning 0 does not yet mean the link is usable, so isReady() is asked up to 20
    // times.
    Session() {
        EXPECT_TRUE(server.ok());
        EXPECT_EQ(client.connect(TestServer::host(), server.port()), 0);
        bool ready = false;
        for (int i = 0; i < 20 && !ready; ++i)
            ready = client.isReady();
        EXPECT_TRUE(ready);
        // The server has to have accepted the connection too, since several tests push output
        // before the client has sent anything.
        EXPECT_TRUE(server.waitForConnections(1));
    }

    // One poll of the client, told to the server first so that answers waiting for it go out.
    std::unique_ptr<MpMessage> poll() {
        server.notePoll();
        // getMessage() hands over a raw pointer that the caller owns, or null when no complete
        // message is there; wrapping it at once keeps early returns from leaking it.
        return std::unique_ptr<MpMessage>(client.getMessage());
    }

    // Polls until a message comes or the client fails, within a generous bound.
    std::unique_ptr<MpMessage> pollFor(int maxPolls = 200) {
        for (int i = 0; i < maxPolls; ++i) {
            std::unique_ptr<MpMessage> message = poll();
            // A null result alone is ambiguous, so callers that expect a failure check getState()
            // afterwards: nonzero means the client failed, zero means the polls ran out.
            if (message || client.getState() != 0)
                return message;
        }
        return nullptr;
    }
};

// A message is a SEQUENCE of the type as an INTEGER and a SEQUENCE of parameters, each of those a
// SEQUENCE of an INTEGER id and an OCTET STRING value. Type 260 is 0x0104 and so takes two content
// bytes (02 02 01 04), while id 4 takes one. A message without parameters still carries the empty
// inner SEQUENCE, 30 00.
TEST(ClientServer, SentMessagesReachTheServerAsExactDer) {
    struct Case {
        const char* name;
        unsigned type;
        void (*fill)(MpMessage&);
        const char* hex;
    };
    const Case cases[] = {
        {"type 0, no parameters", 0, [](MpMessage&) {}, "30 05 02 01 00 30 00"},
        {"one text parameter", 260, [](MpMessage& m) { m.addString(4, "abc"); },
         "30 10 02 02 01 04 30 0A 30 08 02 01 04 04 03 61 62 63"},
        {"an empty text", 32, [](MpMessage& m) { m.addString(2167, ""); },
         "30 0D 02 01 20 30 08 30 06 02 02 08 77 04 00"},
        {"numbers keep their width", 30,
         [](MpMessage& m) {
             // Values are big-endian and keep the width of the call that added them: 12100005 is
             // 0xB8A1A5 and goes out as 00 B8 A1 A5 with its leading zero, while the 8-bit 1 is a
             // single byte. The INTEGER ids are the part that shrinks to fit.
             m.addUInt32(32, 12100005);
             m.addUInt8(54, 1);
         },
         "30 18 02 01 1E 30 13 30 09 02 01 20 04 04 00 B8 A1 A5 30 06 02 01 36 04 01 01"},
    };
    // One connection carries all the cases, so the stream keeps their order and got[i] can be
    // compared with cases[i].
    Session s;
    for (const auto& c : cases) {
        MpMessage message(c.type);
        c.fill(message);
        EXPECT_TRUE(s.client.sendMessage(&message));
    }
    // ASSERT, because the loop below indexes four received messages without checking the size.
    ASSERT_TRUE(s.server.waitForMessages(4));
    auto got = s.server.received();
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(got[i].type, cases[i].type);
        // Passing the expected text through fromHex and toHex gives both sides the same spacing
        // and letter case.
        EXPECT_EQ(toHex(got[i].bytes), toHex(fromHex(cases[i].hex)));
    }
    EXPECT_EQ(got[1].value(4), "abc");
    EXPECT_TRUE(got[2].has(2167));
}

TEST(ClientServer, AScriptedReplyArrivesOnThePollItWaitsFor) {
    Session s;
    s.server.expect(Expect(12).value(0, "token"),
                    {Output::message(Packet(13).u8(1, 0).text(2, "ok")).afterPolls(3)});
    MpMessage request(12);
    request.addString(0, "token");
    ASSERT_TRUE(s.client.sendMessage(&request));
    // The request has to be matched before polling starts, so that all three polls are counted
    // with the answer already waiting. poll() notes itself before it reads, so the third call both
    // releases the reply and returns it.
    ASSERT_TRUE(s.server.waitForMessages(1));
    EXPECT_FALSE(s.poll());
    EXPECT_FALSE(s.poll());
    std::unique_ptr<MpMessage> reply = s.poll();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->getType(), 13u);
    std::string text;
    EXPECT_TRUE(reply->getString(2, text));
    EXPECT_EQ(text, "ok");
    // The reply alone shows that the request was matched; this also catches anything the server
    // recorded as not going to script.
    EXPECT_TRUE(s.server.problems().empty());
}

TEST(ClientServer, APushOnDemandIsDeliveredWithoutARequest) {
    Session s;
    ASSERT_TRUE(s.server.push(Output::message(Packet(256).u32(3, 77))));
    auto message = s.pollFor();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getType(), 256u);
    EXPECT_EQ(message->getInt(3), 77);
}

TEST(ClientServer, SplitRepliesCompleteOnlyWithTheirLastPiece) {
    const Packet packet = Packet(258).text(4, std::string(150, 'p')).u16(5, 9);
    // Four cuts make five pieces. The packet is 178 bytes in DER and starts 30 81 AF, so the first
    // cut leaves the tag alone, the second falls inside the two-byte length, and the other two
    // fall inside the long text.
    const std::vector<size_t> cuts = {1, 2, 40, 160};
    Session s;
    ASSERT_TRUE(s.server.push(Output::split(packet, cuts)));
    // The first piece is already out; each poll brings the next one, and only the last completes.
    for (size_t piece = 1; piece < cuts.size() + 1; ++piece) {
        SCOPED_TRACE(piece);
        // Read first and note the poll afterwards, the reverse of poll(): each read then sees only
        // the pieces sent so far. The fourth note releases the fifth piece, which the read after
        // the loop picks up.
        EXPECT_FALSE(s.client.getMessage());
        s.server.notePoll();
    }
    auto message = std::unique_ptr<MpMessage>(s.client.getMessage());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getType(), 258u);
    EXPECT_EQ(message->getString(4, ""), std::string(150, 'p'));
    EXPECT_EQ(message->getInt(5), 9);
}

// Each form encodes the same three parameters, so one set of checks serves all the cases. The
// 200-character text needs a long-form length even in DER, and the short one does not.
TEST(ClientServer, BerVariantsAndBatchesAreReadLikeDer) {
    const Packet packet = Packet(300).text(4, "abcdefgh").u32(5, 123456).text(6, std::string(200, 'w'));
    struct Case {
        const char* name;
        Output output;
        int copies;
    };
    const Case cases[] = {
        {"indefinite lengths", Output::message(packet, BerForm{Lengths::Indefinite, 0, false}), 1},
        {"long-form lengths", Output::message(packet, BerForm{Lengths::LongForm, 0, false}), 1},
        {"constructed octet strings", Output::message(packet, BerForm{Lengths::Shortest, 3, false}), 1},
        {"constructed and indefinite", Output::message(packet, BerForm{Lengths::Indefinite, 1, false}), 1},
        {"padded integers", Output::message(packet, BerForm{Lengths::Shortest, 0, true}), 1},
        {"three messages in one write, one per poll", Output::batch({packet, packet, packet}), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case keeps leftover bytes or a failed state from reaching the
        // next encoding.
        Session s;
        ASSERT_TRUE(s.server.push(c.output));
        for (int i = 0; i < c.copies; ++i) {
            auto message = s.pollFor();
            ASSERT_TRUE(message);
            EXPECT_EQ(message->getType(), 300u);
            EXPECT_EQ(message->getString(4, ""), "abcdefgh");
            EXPECT_EQ(message->getInt(5), 123456);
            EXPECT_EQ(message->getString(6, ""), std::string(200, 'w'));
        }
        // Nothing may remain once the expected copies are taken; a misjudged end of an indefinite
        // or constructed value could leave bytes behind.
        EXPECT_FALSE(s.poll());
    }
}

// The two getString forms differ here: the one with an output argument returns false and leaves
// the caller's string alone, and getInt gives 0. Parameter 5 shows that parsing carries on past
// the parameter without data.
TEST(ClientServer, AnAbsentParamDataReadsAsAnEmptyValue) {
    Session s;
    ASSERT_TRUE(s.server.push(Output::message(Packet(301).absent(4).text(5, "x"))));
    auto message = s.pollFor();
    ASSERT_TRUE(message);
    std::string out = "kept";
    EXPECT_FALSE(message->getString(4, out));
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(message->getInt(4), 0);
    EXPECT_EQ(message->getString(5, ""), "x");
}

TEST(ClientServer, GarbageIsSkippedWithinOnePollWithOneLine) {
    // Tags that are no SEQUENCE and a SEQUENCE that fails inside, repeated to 2,000 bytes.
    std::string garbage;
    // The length 10 is given explicitly because the literal contains zero bytes; without it the
    // string would stop after four. 200 repeats make exactly 2,000 bytes.
    while (garbage.size() < 2000)
        garbage += std::string("\x7F\x13\xFF\x05\x00\x30\x03\x04\x01\x00", 10);
    struct Case {
        const char* name;
        std::vector<Output> writes;
    };
    const Case cases[] = {
        {"garbage, then a message in the same write", {Output::garbageThen(garbage, Packet(302).u8(1, 4))}},
        {"garbage alone, the message in a later write",
         {Output::raw(garbage), Output::message(Packet(302).u8(1, 4)).afterPolls(1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        for (const Output& write : c.writes)
            ASSERT_TRUE(s.server.push(write));
        engine::Log::startCapture();
        // Read without noting a poll, so in the second case the message is still held back and
        // this call sees garbage only. The poll() below then releases it. In the first case this
        // one call must get through all the garbage and return the message.
        std::unique_ptr<MpMessage> message(s.client.getMessage());
        if (!message)
            message = s.poll();
        std::string log = engine::Log::stopCapture();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->getType(), 302u);
        EXPECT_EQ(message->getInt(1), 4);
        // Compared whole, so a line for each of the 200 repeats, or a second line from the later
        // poll, would fail the test.
        EXPECT_EQ(log, "RC_FAIL\n");
        EXPECT_FALSE(s.poll());
        EXPECT_EQ(s.client.getState(), 0);
    }
}

// The text alone is kReadLimit characters, so with its headers the message can never be complete
// within the limit. The small message behind it must not be delivered either: the client fails
// instead of searching for the next start.
TEST(ClientServer, AMessageOverTheReadLimitGivesTheConnectionUp) {
    Session s;
    engine::Log::startCapture();
    ASSERT_TRUE(s.server.push(
        Output::batch({Packet(303).text(1, std::string(MpClient::kReadLimit, 'o')), Packet(304)})));
    auto message = s.pollFor();
    std::string log = engine::Log::stopCapture();
    EXPECT_FALSE(message);
    EXPECT_EQ(s.client.getState(), 1);
    EXPECT_NE(log.find("incomplete message fills the 20240-byte receive buffer"), std::string::npos) << log;
    EXPECT_TRUE(s.server.waitForDisconnects(1));
}

TEST(ClientServer, SilenceKeepsTheClientUsableAnOrderlyCloseOrAResetEndsIt) {
    const Packet reply = Packet(41).u8(1, 0);
    struct Case {
        const char* name;
        std::vector<Output> answers;
        bool replied;
        int state;  // after the polls: 0 usable, 1 error at the first poll that had nothing to give
    };
    const Case cases[] = {
        {"silent", {}, false, 0},
        {"orderly close", {Output::close()}, false, 1},
        {"reply, then an orderly close", {Output::message(reply), Output::close()}, true, 1},
        {"reset", {Output::close(Ending::Reset)}, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        s.server.expect(Expect(40), c.answers);
        MpMessage request(40);
        ASSERT_TRUE(s.client.sendMessage(&request));
        // The answers, including a close, must be out before the first read; otherwise that read
        // could find a quiet connection and report state 0.
        ASSERT_TRUE(s.server.waitForScriptDone());
        // What the server sent before it closed still arrives.
        if (c.replied) {
            std::unique_ptr<MpMessage> message(s.client.getMessage());
            ASSERT_TRUE(message);
            EXPECT_EQ(message->getType(), 41u);
        }
        // A failed client is read twice to show that the error stays and that calling again still
        // returns null. The silent one is read five times to show that waiting alone is no error.
        for (int i = 0; i < (c.state == 0 ? 5 : 2); ++i) {
            EXPECT_FALSE(s.client.getMessage());
            EXPECT_EQ(s.client.getState(), c.state);
        }
    }
}

TEST(ClientServer, TheClientMovesToTheGameServerTheLobbyNames) {
    Session s;
    Packet rooms(13);
    rooms.u8(1, 0);
    // Fills in parameters 13 and 14, read below as host and port, so it has to run before rooms is
    // put into the batch.
    s.server.nameGameServer(rooms);
    // The reply and a push behind it arrive together; the push is still held when the client moves.
    s.server.expect(Expect(12).on(Listener::Lobby), {Output::batch({rooms, Packet(256).u8(2, 1)})});
    // The value is the four big-endian bytes that addUInt32(12, 5) produces, with an explicit
    // length because it starts with zero bytes.
    s.server.expect(Expect(186).on(Listener::Game).value(12, std::string("\0\0\0\5", 4)),
                    {Output::message(Packet(187).u8(1, 0))});
    MpMessage request(12);
    ASSERT_TRUE(s.client.sendMessage(&request));
    auto reply = s.pollFor();
    ASSERT_TRUE(reply);
    std::string host;
    std::string port;
    ASSERT_TRUE(reply->getString(13, host));
    ASSERT_TRUE(reply->getString(14, port));

    // connect() is called on a client that is still connected: it opens the second connection and
    // drops the first. The port travels as text and is converted here.
    EXPECT_EQ(s.client.connect(host, static_cast<unsigned short>(std::stoi(port))), 0);
    EXPECT_TRUE(s.server.waitForConnections(2));
    EXPECT_TRUE(s.server.waitForDisconnects(1));
    // The lobby connection is already gone, so this message can only come from what the client had
    // received before; connect() must not discard it.
    auto held = s.pollFor();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->getType(), 256u);
    MpMessage join(186);
    join.addUInt32(12, 5);
    bool sent = false;
    // isReady() is tested first, so nothing is sent before the new connection is up, and the loop
    // ends at the first successful send so that the join goes out once.
    for (int i = 0; i < 20 && !sent; ++i)
        sent = s.client.isReady() && s.client.sendMessage(&join);
    ASSERT_TRUE(sent);
    auto joined = s.pollFor();
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->getType(), 187u);
    auto got = s.server.received();
    // Exactly two, the lobby request and the join: a repeated send, or one that went to the wrong
    // listener, shows up here or in the next check.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].listener, Listener::Game);
    EXPECT_TRUE(s.server.problems().empty());
}

}  // namespace
