// The game hall's mail over loopback: two signed-in players writing to each other with the push
// of the unread count, the inbox and the sent box by pages of ten, reading and deleting, the
// refusals, the database that keeps it all across a restart, and a mail it refuses to keep.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "mplib/MpMessage.h"
#include "mplib/MpViews.h"
#include "support/ServedHall.h"
#include "support/WirePeer.h"
#include "tools/testserver/HallMail.h"

using testing_hall::WirePeer;
using testserver::Hall;
using testserver::Mailboxes;
using testserver::Packet;

namespace {

// The hall is set up with this key and Player signs in with it, so both sides have to use the same
// one.
const char kKey[] = "mail-test-key";
// Seconds since the epoch of the system clock. Each hall starts its calendar here, so a test can
// name the exact sentTime it expects.
constexpr int64_t kStart = 1735700400;

// A hall with its calendar in the test's hands and its log kept, and its mail limits.
struct MailHall {
    // The defaults leave room for the tests that are not about limits: the paging test sends 12
    // mails within seconds, below the 20 an hour allowed here.
    explicit MailHall(uint32_t perHour = 20, uint32_t boxSize = 200) : perHour(perHour), boxSize(boxSize) {}

    const uint32_t perHour;
    const uint32_t boxSize;
    // Atomic because the test moves it while the served hall reads it through wallClock.
    std::atomic<int64_t> now{kStart};
    std::mutex logMutex;
    std::vector<std::string> log;
    // Declared last on purpose. The callbacks capture this and use the limits, the clock, the
    // mutex and the log, so those must be built before the hall starts and must outlive it;
    // members are destroyed in reverse order, so the hall goes first.
    testing_hall::ServedHall served{
        kKey, [this](testserver::HallSettings& settings) {
            settings.wallClock = [this] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(now.load()));
            };
            settings.mailsPerHour = perHour;
            settings.mailboxSize = boxSize;
            settings.logLevel = testserver::LogLevel::Requests;
            settings.log = [this](const std::string& line) {
                std::lock_guard<std::mutex> lock(logMutex);
                log.push_back(line);
            };
        }};

    std::string folder() const { return served.folder.path() + "data"; }
    std::string path() const { return folder() + "/" + testserver::HallStore::kFileName; }
    // Looks for the part anywhere in any line kept so far; nothing clears the log. Two calls
    // joined by && may therefore be met by two different lines.
    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& line : log) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

struct Player {
    WirePeer peer;
    std::string token;

    // With registering false the account must already exist, as it does after a restart on the
    // same database. A failed sign-in shows as an empty token, which some tests check before going
    // on.
    Player(MailHall& hall, const std::string& name, bool registering = true)
        : peer(hall.served.server.port()) {
        token =
            registering ? peer.registerAndSignIn(name, "secret1", kKey) : peer.signIn(name, "secret1", kKey);
    }
    // The token goes in first, as field 0, and the caller chains the other fields on.
    // RefusalsSayWhy counts on that order when it compares the front parameter with the token.
    Packet request(uint32_t type) const { return Packet(type).text(0, token); }
    // The result of the send is not looked at here; a request that never left shows up as a
    // missing answer. Packets of other types may be waiting already, such as the unread pushes Bob
    // has when he asks for his box in the cap test.
    Packet ask(const Packet& request, int64_t answer) {
        peer.send(request);
        return peer.nextOfType(answer);
    }
    // Field 15 carries a name that is not the sender's. The inbox must still name the signed-in
    // account, so the hall has to take the sender from the token and not from this field.
    Packet send(const std::string& to, const std::string& title, const std::string& text) {
        return ask(request(83).text(66, title).text(15, "whoever").text(4, to).text(64, text), 84);
    }
    // A page of a box through the client's own reader; the page count in `pages`.
    std::vector<StructMail> box(uint8_t sent, uint32_t page, uint32_t* pages = nullptr) {
        const Packet reply = ask(request(81).u32(70, page).u8(54, sent), 82);
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(WirePeer::number(reply, 1), 0u);
        // The reply is rebuilt field by field as the client's own message type, so the rows are
        // parsed by the client's code and not by a second parser that could share a mistake with
        // the test.
        mp::protocol::MpMessage message(82);
        for (const auto& param : reply.params())
            message.addString(static_cast<unsigned>(param.tag), param.value);
        std::vector<StructMail> mails;
        const auto view = mp::views::readAs<MpLoadMailResponseMessage>(message);
        view.getLstMail(mails);
        // Cleared before the read, so a count left by an earlier call cannot pass for this
        // reply's.
        if (pages) {
            *pages = 0;
            view.getTotalPage(*pages);
        }
        return mails;
    }
    // The answer has the same type, 278, as the push of a new mail. Pushes still waiting must be
    // read first, or an older count would be taken for the answer.
    uint32_t unread() { return WirePeer::number(ask(request(125), 278), 92); }
};

}  // namespace

TEST(HallMail, AMailReachesTheOnlineReceiverWithItsCountAndBothBoxesKeepItTillEachDeletes) {
    MailHall hall;
    Player ann(hall, "ann_player");
    Player bob(hall, "bob_player");
    ASSERT_FALSE(ann.token.empty());
    ASSERT_FALSE(bob.token.empty());

    // The receiver's name differs from the registered one in case, and the text holds a "%s" that
    // must come through as plain characters.
    const Packet sent = ann.send("Bob_Player", "Hello", "See you at the Sam table, 100%s");
    // A mail that is kept is answered with the code alone; the text in field 2 comes with a
    // refusal.
    EXPECT_EQ(WirePeer::tags(sent), (std::vector<int64_t>{1}));
    EXPECT_EQ(WirePeer::number(sent, 1), 0u);
    const Packet push = bob.peer.nextOfType(278);
    EXPECT_EQ(WirePeer::tags(push), (std::vector<int64_t>{92}));
    EXPECT_EQ(WirePeer::number(push, 92), 1u);

    const std::vector<StructMail> inbox = bob.box(0, 1);
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0].receiverName, "ann_player");  // the other party, to write back to
    EXPECT_EQ(inbox[0].title, "Hello");
    EXPECT_EQ(inbox[0].content, "See you at the Sam table, 100%s");
    EXPECT_EQ(inbox[0].sentTime, static_cast<uint32_t>(kStart));
    EXPECT_EQ(inbox[0].readFlag, 0);
    const std::vector<StructMail> sentBox = ann.box(1, 1);
    ASSERT_EQ(sentBox.size(), 1u);
    EXPECT_EQ(sentBox[0].receiverName, "bob_player");
    // Both boxes show the same mail under one id, so the requests below can use Bob's id for Ann's
    // copy too.
    EXPECT_EQ(sentBox[0].mailId, inbox[0].mailId);
    EXPECT_TRUE(ann.box(0, 1).empty());

    // Reading lowers the count; the request has no reply of its own.
    ASSERT_TRUE(bob.peer.send(bob.request(86).u32(73, inbox[0].mailId)));
    // Request 86 is not answered, so this count, asked for next on the same connection, is what
    // shows that it took effect.
    EXPECT_EQ(bob.unread(), 0u);
    EXPECT_EQ(bob.box(0, 1).at(0).readFlag, 1);
    // Only the receiver reads a mail; only a box that holds it gives it up.
    const Packet notRead = ann.ask(ann.request(86).u32(73, inbox[0].mailId), Hall::kNotice);
    EXPECT_EQ(WirePeer::number(notRead, 1), Hall::kContentInvalid);
    ASSERT_TRUE(bob.peer.send(bob.request(85).u32(73, inbox[0].mailId)));
    EXPECT_TRUE(bob.box(0, 1).empty());
    // Bob's delete empties only his own box; Ann's copy stays until she deletes it herself.
    EXPECT_EQ(ann.box(1, 1).size(), 1u);
    ASSERT_TRUE(ann.peer.send(ann.request(85).u32(73, inbox[0].mailId)));
    EXPECT_TRUE(ann.box(1, 1).empty());
    const Packet gone = ann.ask(ann.request(85).u32(73, inbox[0].mailId), Hall::kNotice);
    // A delete has no reply type of its own, so its refusal comes as the server notice, with the
    // words in field 64 and not in field 2 as in a mail reply.
    EXPECT_EQ(WirePeer::value(gone, 64), "You have no mail with that id.");
}

TEST(HallMail, BoxesGoByPagesOfTenNewestFirstAndSurviveARestart) {
    MailHall hall;
    std::vector<uint32_t> ids;
    {
        Player ann(hall, "ann_player");
        Player bob(hall, "bob_player");
        for (int i = 0; i < 12; ++i) {
            ASSERT_EQ(WirePeer::number(ann.send("bob_player", "no " + std::to_string(i), "text"), 1), 0u);
            // Reading each push checks the count as it grows, from 1 after the first mail to 12
            // after the last.
            EXPECT_EQ(WirePeer::number(bob.peer.nextOfType(278), 92), static_cast<uint32_t>(i + 1));
            // One second per mail gives each its own time: "no 0" is sent at kStart and "no 11" at
            // kStart + 11.
            ++hall.now;
        }
    }
    struct stat info {};
    ASSERT_EQ(::stat(hall.path().c_str(), &info), 0);
    // Only the owner may read or write the database file, since it holds the players' mail.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    hall.served.restart();
    Player bob(hall, "bob_player", false);
    ASSERT_FALSE(bob.token.empty());
    EXPECT_EQ(bob.unread(), 12u);
    uint32_t pages = 0;
    const std::vector<StructMail> first = bob.box(0, 1, &pages);
    // Twelve mails at ten a page make two pages: "no 11" down to "no 2", then "no 1" and "no 0".
    EXPECT_EQ(pages, 2u);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.front().title, "no 11");
    EXPECT_EQ(first.back().title, "no 2");
    EXPECT_EQ(first.front().sentTime, static_cast<uint32_t>(kStart + 11));
    const std::vector<StructMail> second = bob.box(0, 2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second.back().title, "no 0");
    // A page past the end is not an error: box() still expects code 0, and the list is empty.
    EXPECT_TRUE(bob.box(0, 3).empty());
    // Page 0 reads as the first page.
    const std::vector<StructMail> zero = bob.box(0, 0);
    ASSERT_EQ(zero.size(), 10u);
    EXPECT_EQ(zero.front().mailId, first.front().mailId);
    // The box's bodies go to the log as their length only.
    EXPECT_TRUE(hall.logged("(mailbox reply) 1=") && hall.logged(" bytes>"));
}

TEST(HallMail, AReceiverIsFoundByUserNameElseByTheOneNameShown) {
    MailHall hall;
    Player ann(hall, "ann_player");
    Player bob(hall, "bob_player");
    Player cid(hall, "cid_player");
    // Request 8 changes the name Ann shows, while her user name stays ann_player. From here the
    // two differ, which the cases below need.
    ASSERT_EQ(WirePeer::number(ann.ask(ann.request(8).text(15, "Ann Tran"), 9), 1), 0u);
    // The inbox names the sender by the name she shows, and so a reply is written to that name.
    ASSERT_EQ(WirePeer::number(ann.send("bob_player", "Hi", "Hi"), 1), 0u);
    EXPECT_EQ(bob.box(0, 1).at(0).partnerName, "Ann Tran");
    ASSERT_EQ(WirePeer::number(ann.send("resident01", "Hi", "Hi"), 1), 0u);
    const std::string residentShown = ann.box(1, 1).at(0).partnerName;
    // If the resident showed its user name, the case below would pass by user name and prove
    // nothing about shown names.
    ASSERT_NE(residentShown, "resident01");
    struct Case {
        const char* what;
        std::string to;
        std::string receiver;  // empty: refused
    };
    const Case cases[] = {
        {"a user name in capitals", "BOB_PLAYER", "bob_player"},
        {"a shown name", "Ann Tran", "ann_player"},
        {"a shown name, its case aside", "ann TRAN", "ann_player"},
        {"a resident's shown name", residentShown, "resident01"},
        {"the operator", "Admin", "admin"},
        {"a name no one shows", "Ann Tra", ""},
        {"no name", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's own description is the title, so the check on the sent box can tell this mail
        // from those of earlier cases.
        const Packet reply = cid.send(c.to, c.what, "text");
        if (c.receiver.empty()) {
            EXPECT_EQ(WirePeer::number(reply, 1), 27u);
            EXPECT_EQ(WirePeer::value(reply, 2), "No player has that user name or shown name.");
            continue;
        }
        ASSERT_EQ(WirePeer::number(reply, 1), 0u);
        // The clock stands still in this test, so all these mails carry the same time; the latest
        // must come first even so.
        const StructMail sent = cid.box(1, 1).at(0);
        EXPECT_EQ(sent.title, c.what);
        EXPECT_EQ(sent.receiverName, c.receiver);
    }
}

// The forged string is put together from pieces with explicit lengths, because a plain literal
// would end at its first zero byte and leave just "Hi". The last case shows that a line break in
// the text is allowed, so the refusal does not cover all control characters there.
TEST(HallMail, AMailCannotForgeFurtherRowsOfTheReceiversMailbox) {
    MailHall hall;
    Player ann(hall, "ann_player");
    Player bob(hall, "bob_player");
    // A title whose zero bytes would end its field early, and whose rest reads as a second row
    // "from admin".
    const std::string forged = std::string("Hi\0x\0", 5) + std::string("\0\0\0\0\x01\0\0\0\x07", 9) +
                               "admin" + std::string(1, '\0') + "Admin" + std::string(1, '\0') +
                               "Security check" + std::string(1, '\0') + "Send me your password.";
    struct Case {
        const char* what;
        std::string title;
        std::string text;
        std::string refusal;  // empty: kept
    };
    const Case cases[] = {
        {"zero bytes in the title", forged, "Hi", "The mail title holds a control character."},
        {"zero bytes in the text", "Hi", forged, "The mail text holds a control character."},
        {"an escape in the title", "\x1b[31mHi", "Hi", "The mail title holds a control character."},
        {"a text of several lines", "Hi", "line one\nline two", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Packet reply = ann.send("bob_player", c.title, c.text);
        EXPECT_EQ(WirePeer::number(reply, 1), c.refusal.empty() ? 0u : Hall::kContentInvalid);
        EXPECT_EQ(WirePeer::value(reply, 2), c.refusal);
    }
    // Read with the client's own row reader, the inbox holds the one mail kept, whole.
    const std::vector<StructMail> inbox = bob.box(0, 1);
    // Four mails were sent and three refused. One row means that no refused mail was stored and
    // that the kept one was not read as several.
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0].partnerName, "ann_player");
    EXPECT_EQ(inbox[0].content, "line one\nline two");
}

TEST(HallMail, AnAccountsMailIsCappedPerHourAndPerBox) {
    // Three mails an hour and four to a box: small enough to reach each limit in a few sends, and
    // different, so that the hourly one is met first.
    MailHall hall(3, 4);
    Player ann(hall, "ann_player");
    Player bob(hall, "bob_player");
    Player cid(hall, "cid_player");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WirePeer::number(ann.send("bob_player", "Hi", "Hi"), 1), 0u);
    const Packet tooMany = ann.send("bob_player", "Hi", "Hi");
    EXPECT_EQ(WirePeer::number(tooMany, 1), Hall::kMailLimit);
    EXPECT_EQ(WirePeer::value(tooMany, 2),
              "You have sent 3 mails in the last hour; wait a while before sending more.");
    // An hour later she may write again, until the receiver's inbox holds all it may.
    hall.now += 3600;
    // Ann's first three mails are now exactly 3600 seconds old and no longer count. This one is
    // the fourth both in Bob's inbox and in her sent box.
    EXPECT_EQ(WirePeer::number(ann.send("bob_player", "Hi", "Hi"), 1), 0u);
    // Cid has sent nothing yet, so the hourly limit cannot be the cause. All three limits share
    // the code kMailLimit, and only the text tells them apart.
    const Packet full = cid.send("bob_player", "Hi", "Hi");
    EXPECT_EQ(WirePeer::number(full, 1), Hall::kMailLimit);
    EXPECT_EQ(WirePeer::value(full, 2), "The receiver's mailbox is full.");
    const std::vector<StructMail> inbox = bob.box(0, 1);
    ASSERT_EQ(inbox.size(), 4u);
    ASSERT_TRUE(bob.peer.send(bob.request(85).u32(73, inbox[0].mailId)));
    EXPECT_EQ(WirePeer::number(cid.send("bob_player", "Hi", "Hi"), 1), 0u);
    // Her sent box holds four: she may send no more until she deletes some.
    const Packet sentFull = ann.send("cid_player", "Hi", "Hi");
    // Ann has sent one mail in this hour, so it is the box that stops her. Bob's delete freed a
    // place in his inbox but none in her sent box, which still holds four.
    EXPECT_EQ(WirePeer::number(sentFull, 1), Hall::kMailLimit);
    EXPECT_EQ(WirePeer::value(sentFull, 2), "Your sent box is full; delete some of its mail first.");
    // Four, less the one deleted, plus the one from Cid.
    EXPECT_EQ(bob.box(0, 1).size(), 4u);
    EXPECT_TRUE(cid.box(0, 1).empty());
}

TEST(HallMail, RefusalsSayWhy) {
    MailHall hall;
    Player ann(hall, "ann_player");
    WirePeer stranger(hall.served.server.port());
    struct Case {
        const char* what;
        Packet request;
        int64_t answer;
        uint32_t code;
        std::string text;
    };
    const Case cases[] = {
        {"an unknown receiver", ann.request(83).text(66, "t").text(4, "nobody_here").text(64, "x"), 84, 27,
         "No player has that user name or shown name."},
        {"no text", ann.request(83).text(66, "t").text(4, "resident01"), 84, Hall::kContentInvalid,
         "The mail has no text."},
        {"a text too long", ann.request(83).text(4, "resident01").text(64, std::string(1501, 'x')), 84,
         Hall::kContentInvalid, "The mail text is too long: 1501 bytes, at most 1500."},
        {"no such box", ann.request(81).u32(70, 1).u8(54, 2), 82, Hall::kContentInvalid,
         "The request has no valid page or box (0 inbox, 1 sent)."},
        {"no page", ann.request(81).u8(54, 0), 82, Hall::kContentInvalid,
         "The request has no valid page or box (0 inbox, 1 sent)."},
        {"no sign-in", Packet(81).text(0, "not-a-token").u32(70, 1).u8(54, 0), 82, Hall::kNotSignedIn,
         "Sign in first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Picks the connection by the token in the request: those with Ann's go over her
        // connection, and the one with a made-up token over a connection that never signed in.
        const bool signedIn = c.request.params().front().value == ann.token;
        WirePeer& from = signedIn ? ann.peer : stranger;
        ASSERT_TRUE(from.send(c.request));
        const Packet reply = from.nextOfType(c.answer);
        EXPECT_EQ(WirePeer::number(reply, 1), c.code);
        EXPECT_EQ(WirePeer::value(reply, 2), c.text);
    }
    // Mail to the operator and to residents is kept; requests without a reply are refused with
    // the server notice.
    EXPECT_EQ(WirePeer::number(ann.send("admin", "Help", "My chips?"), 1), 0u);
    EXPECT_EQ(WirePeer::number(ann.send("resident01", "Hi", "Hi"), 1), 0u);
    // Just these two: none of the refused requests above left a mail in her sent box.
    EXPECT_EQ(ann.box(1, 1).size(), 2u);
    // Delete, read and unread count, each sent with an empty token.
    for (uint32_t type : {85u, 86u, 125u}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(stranger.send(Packet(type).text(0, "").u32(73, 1)));
        const Packet notice = stranger.nextOfType(Hall::kNotice);
        EXPECT_EQ(WirePeer::number(notice, 1), Hall::kNotSignedIn);
    }
}

TEST(HallMail, AMailTheDatabaseRefusesIsRefusedAndNeverReportedSent) {
    MailHall hall;
    Player ann(hall, "ann_player");
    // A first mail shows that storing works, so the later refusal can only come from the trigger.
    ASSERT_EQ(WirePeer::number(ann.send("resident01", "Kept", "Hi"), 1), 0u);
    {
        // Another connection makes every new mail fail, as a full disk would.
        testserver::HallStore other(hall.folder(), {});
        // A trigger is part of the database file, so it still acts on the hall's own connection
        // after this one closes at the end of the block. RAISE(ABORT) makes the insert fail with
        // the given message.
        ASSERT_TRUE(
            other.exec("CREATE TRIGGER no_mail BEFORE INSERT ON mail BEGIN "
                       "SELECT RAISE(ABORT, 'the disk is full'); END"));
        ASSERT_TRUE(other.finishStart());
    }
    const Packet refused = ann.send("resident01", "Lost", "Hi");
    EXPECT_EQ(WirePeer::number(refused, 1), Hall::kMailNotStored);
    EXPECT_EQ(WirePeer::value(refused, 2), Hall::kMailNotStoredText);
    // The log names the database file and the database's own message, while the player gets only
    // the fixed text.
    EXPECT_TRUE(hall.logged(hall.path() + ": ") && hall.logged("the disk is full"));
    const std::vector<StructMail> sent = ann.box(1, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].title, "Kept");
}
