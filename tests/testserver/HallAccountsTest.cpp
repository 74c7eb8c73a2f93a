// The game hall's accounts without sockets: the masked and bounded log, a damaged accounts file,
// the profile and password changes kept in the stored accounts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "mplib/support/Bytes.h"
#include "support/HallFixture.h"
#include "tools/testserver/Md5.h"

using testing_bytes::be32;
using testing_hall::storedBytes;
using testserver::Accounts;
using testserver::Hall;
using testserver::HallSettings;
using testserver::Packet;
using testserver::Received;
using testserver::ReceivedParam;

namespace {

using Fixture = testing_hall::HallFixture;
constexpr const char* kKey = testing_hall::kHallKey;

}  // namespace

// Signs in, uses the session token once, then signs in with a wrong password, and reads back what
// was logged for those three messages. The exact prefixes pin the format, and a search for each
// secret value pins the masking.
TEST(Hall, TheLogHasOneLinePerMessageAndNoSecrets) {
    Fixture f;
    const std::string demo = f.hall->takeDemoPassword();
    // Clearing here drops whatever the start and the demo password left in the log, so that the
    // line count and the indexes below refer to this test's own messages.
    f.log.clear();
    Packet reply = f.signIn(7, Accounts::kDemoName, demo);
    const std::string token = Fixture::value(reply, 0);
    f.send(7, 10, {{0, token}});
    f.signIn(7, Accounts::kDemoName, "wrong");
    // Three messages with one answer each make six lines. This has to be an ASSERT, because the
    // next checks index the log and would read past its end if it were shorter.
    ASSERT_EQ(f.log.size(), 6u);
    // rfind with position 0 can match at the very start alone, so this is a prefix test. The name
    // in field 4 stays readable while field 5, the password's, is masked; what follows on the line
    // is left open.
    EXPECT_EQ(f.log[0].rfind("#7 <- 0 (sign-in) 4=\"demo_player\" 5=<hidden>", 0), 0u) << f.log[0];
    EXPECT_EQ(f.log[1].rfind("#7 -> 1 (sign-in reply) 1=00000000 4=\"demo_player\" 0=<hidden>", 0), 0u)
        << f.log[1];
    // The password is looked for both in plain and as its MD5 digest, since either form would do
    // for a sign-in. The signature and the signing key are in the list too, although none of the
    // three messages carries them on purpose.
    const std::string secrets[] = {token, demo, testserver::md5Hex(demo),
                                   Hall::signature(Accounts::kDemoName, kKey), kKey};
    for (const std::string& line : f.log) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

// Sends the same three requests at every level of the table and compares how much is logged.
// Requests leaves out the keep-alive pair and gives a list's body as a size; Full logs the pair
// and the body in hex.
TEST(Hall, LogLinesAreBoundedAndFollowTheLevel) {
    using testserver::LogLevel;
    struct Case {
        LogLevel level;
        // Each logged message counts twice, once for itself and once for its answer: 3 * 2 = 6 at
        // Full, and (3 - 1) * 2 = 4 at Requests, where the keep-alive pair is missing.
        size_t lines;  // for a keep-alive, a refused registration and a table list, each with its answer
        bool keepAlive;
        const char* listBody;
    };
    // The hex 00f73911 is 16202001, one above the number 16202000 sent in field 12, so at Full the
    // list's body can be read from its first bytes. Off has no body to look for, hence the
    // nullptr.
    const Case cases[] = {
        {LogLevel::Off, 0, false, nullptr},
        {LogLevel::Requests, 4, false, " 31=<360 bytes>"},
        {LogLevel::Full, 6, true, " 31=00f73911"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.level));
        Fixture f;
        f.level = c.level;
        // The level is set before this start, so that the hall answering below runs with it. The
        // player is made afterwards, because the token has to come from this hall.
        f.start();
        const std::string token = f.player(1, "log_reader");
        f.log.clear();
        f.send(1, 32, {{0, token}});
        f.ask(1, 4,
              {{4, "huge_name"}, {15, std::string(1 << 20, 'n')}, {10, Hall::signature("huge_name", kKey)}});
        f.ask(1, 14, {{0, token}, {12, be32(16202000)}});
        ASSERT_EQ(f.log.size(), c.lines);
        // With logging off there is no line to look at: log[0] and back() on an empty log, or a
        // find with the nullptr of this case, would be undefined behaviour.
        if (c.lines == 0)
            continue;
        EXPECT_EQ(f.log[0].find("(keep-alive)") != std::string::npos, c.keepAlive);
        if (c.keepAlive) {
            EXPECT_NE(f.log[1].find("-> 33"), std::string::npos) << f.log[1];
        }
        // The keep-alive and its answer take indexes 0 and 1 when they are logged, which moves the
        // registration to index 2. The field of 1 << 20 = 1048576 bytes must shrink to a short
        // start plus its true size, keeping the whole line under 400 characters.
        const std::string& huge = f.log[c.keepAlive ? 2 : 0];
        EXPECT_LT(huge.size(), 400u);
        EXPECT_NE(huge.find("...(1048576 bytes)"), std::string::npos) << huge;
        EXPECT_NE(f.log.back().find(c.listBody), std::string::npos) << f.log.back();
    }
}

// A client that repeats a request is not described again, yet every line follows its own message.
TEST(Hall, EachLogLineFollowsItsMessageWhenAClientRepeatsItself) {
    Fixture f;
    const std::string token = f.player(1, "repeater");
    f.log.clear();
    // The order matters. The second 5 repeats the message just before it, the 6 differs from its
    // predecessor, and the last 5 equals an earlier message but not the latest one, so a
    // description kept too long would show up as a wrong field 12.
    const uint32_t bets[] = {5, 5, 6, 5};
    for (uint32_t bet : bets)
        f.ask(1, 14, {{0, token}, {12, be32(bet)}});
    // The same bytes on another connection: the line may share its description with the earlier
    // ones, but its number must be #2. This fifth message brings the log to 5 * 2 = 10 lines.
    f.ask(2, 14, {{0, token}, {12, be32(5)}});
    ASSERT_EQ(f.log.size(), 10u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.log[2 * i].rfind("#1 <- 14", 0), 0u) << f.log[2 * i];
        // The four bytes of field 12 are logged as eight hex digits, so a bet of 5 reads 00000005:
        // seven zeros here and the last digit from the table. That works for bets below 10.
        EXPECT_NE(f.log[2 * i].find(" 12=0000000" + std::to_string(bets[i])), std::string::npos)
            << f.log[2 * i];
        EXPECT_EQ(f.log[2 * i + 1].rfind("#1 -> ", 0), 0u) << f.log[2 * i + 1];
    }
    EXPECT_EQ(f.log[6], f.log[0]);
    EXPECT_EQ(f.log[7], f.log[1]);
    EXPECT_EQ(f.log[8].rfind("#2 <- 14", 0), 0u) << f.log[8];
    EXPECT_EQ(f.log[9].rfind("#2 -> ", 0), 0u) << f.log[9];
}

// Writes one accounts file per case and starts a hall on it. A damaged file must be reported with
// its path, line and reason, and must keep its bytes even after the hall is asked to register
// somebody.
TEST(HallAccounts, ADamagedFileStopsTheStartAndIsLeftAsItWas) {
    testsupport::TempFolder folder;
    const std::string hash = Accounts::hash(testserver::md5Hex("pass_1"));
    ASSERT_FALSE(hash.empty());
    const std::string good = "# tablora settings\nname:ann_player=ann_player\npassword:ann_player=" + hash +
                             "\nfree:ann_player=10\n";
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // after the path; empty: the file is sound
    };
    const Case cases[] = {
        {"a sound file", good, ""},
        {"an empty file", "", " line 1: the file ends before its first account"},
        {"the header alone", "# tablora settings\n", " line 2: the file ends before its first account"},
        {"cut inside its last line", good.substr(0, good.size() - 3),
         " line 4: the line is cut off (the file does not end with a line end)"},
        {"cut before a password", "# tablora settings\nname:ann_player=ann_player\n",
         " line 2: the account \"ann_player\" has no password hash (the file may be cut)"},
        {"a password hash cut short",
         "name:ann_player=ann_player\npassword:ann_player=" + hash.substr(0, 40) + "\n",
         " line 1: the account \"ann_player\" has no password hash (the file may be cut)"},
        {"a record without its name", "password:bob_player=" + hash + "\n",
         " line 1: the account \"bob_player\" has no name of its own (the file may be cut)"},
        {"garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x01\n",
                     8) +
             good,
         " line 1: \"?ELF???\" is no \"field:name=value\" line"},
        {"a field the hall does not know", good + "colour:ann_player=red\n",
         " line 5: \"colour\" is no field of an account"},
        {"a balance that is no number", good + "gold:ann_player=12abc\n", " line 5: \"12abc\" is no balance"},
        {"a key without an account", good + "name=ann\n", " line 5: \"name\" names no account"},
        {"the lobby's numbers and daily marks",
         good + "level:ann_player=12\nscore16:ann_player=300\ncheckpoint:ann_player=20089\n", ""},
        {"a level beyond 16 bits", good + "level:ann_player=70000\n", " line 5: \"70000\" is no valid level"},
        {"a score that is no number", good + "score16:ann_player=-3\n",
         " line 5: \"-3\" is no valid score16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index, from the pointer difference, names its folder, so no case starts from
        // a file that another one left.
        const std::string data = folder.path() + std::to_string(&c - cases);
        const std::string path = data + "/accounts.txt";
        ASSERT_TRUE(engine::Files::makeFolders(data, 0700));
        ASSERT_TRUE(engine::Files::writeAll(path, c.text, 0600));
        HallSettings settings;
        settings.dataFolder = data;
        settings.signingKey = kKey;
        Hall hall(settings);
        // An empty error marks a sound file. It has to leave the loop here, since the registration
        // below is meant for halls that did not start and could rightly change a good file.
        if (*c.error == '\0') {
            EXPECT_TRUE(hall.ok()) << hall.error();
            continue;
        }
        EXPECT_EQ(hall.error().rfind(path + c.error, 0), 0u) << hall.error();
        // Even a registration the hall is asked for leaves the file alone.
        Received registration;
        registration.type = 4;
        registration.params = {
            {4, "new_player"}, {5, testserver::md5Hex("p")}, {10, Hall::signature("new_player", kKey)}};
        hall.handle(registration);
        // The fallback text differs from every case's content. An empty fallback would let a
        // deleted file pass for the untouched empty one.
        EXPECT_EQ(engine::Files::readFile(path).value_or("(gone)"), c.text);
    }
}

// Sends profile changes one after another and, after each, restarts the hall and signs in again,
// so that the values compared come from the accounts file and not from memory.
TEST(Hall, TheProfileChangeKeepsItsFieldsInTheAccountsFile) {
    Fixture f;
    EXPECT_EQ(Fixture::number(f.ask(0, 8, {{0, "no-session"}, {15, "Lan Pham"}}), 1), Hall::kNotSignedIn);
    std::string token = f.player(0, "lan_pham");
    // What the next sign-in reads back: full name, phone, e-mail, gender and birthday.
    struct Stored {
        const char* fullName;
        const char* phone;
        const char* email;
        char gender;
        uint32_t birthday;
    };
    // The cases build on each other: stored is the whole profile after the step, including the
    // fields that the step did not send.
    struct Case {
        const char* what;
        std::vector<ReceivedParam> params;
        uint32_t code;
        Stored stored;
    };
    // The state after the third case. The refused cases that follow all expect it again, which
    // shows that a refusal changes nothing in the file.
    const Stored kProfile{"Lan Pham", "0912345678", "lan@mail.vn", 1, 744091};
    const Case kCases[] = {
        {"a full name", {{15, "Lan Pham"}}, 0, {"Lan Pham", "", "mail@example.org", 0, 0}},
        {"a phone", {{25, "+84912345678"}}, 0, {"Lan Pham", "+84912345678", "mail@example.org", 0, 0}},
        {"the profile's fields",
         {{20, "\x01"}, {16, be32(744091)}, {25, "0912345678"}, {17, "lan@mail.vn"}},
         0,
         kProfile},
        {"an empty full name", {{15, ""}}, Hall::kContentInvalid, kProfile},
        {"a full name with a control byte", {{15, "Lan\nPham"}}, Hall::kContentInvalid, kProfile},
        {"a phone of 9 digits", {{25, "091234567"}}, Hall::kContentInvalid, kProfile},
        {"a phone with a letter", {{25, "09123x5678"}}, Hall::kContentInvalid, kProfile},
        {"an e-mail without an at sign", {{17, "lan.mail.vn"}}, Hall::kContentInvalid, kProfile},
        {"a gender of two bytes", {{20, "\x01\x01"}}, Hall::kContentInvalid, kProfile},
        {"a birthday of two bytes", {{16, "\x01\x01"}}, Hall::kContentInvalid, kProfile},
        {"an emptied phone and e-mail", {{25, ""}, {17, ""}}, 0, {"Lan Pham", "", "", 1, 744091}},
        {"only a gender", {{20, std::string(1, '\0')}}, 0, {"Lan Pham", "", "", 0, 744091}},
    };
    // A phone passes with 10 digits or with a plus and 11, and fails with 9 digits. Phone and
    // e-mail may be emptied, a full name may not. The gender of zero is built with a length,
    // because the literal "\0" would arrive as an empty string.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::vector<ReceivedParam> params = c.params;
        // The token is put in here and not in the table because each restart is followed by a new
        // sign-in, whose token the next round uses.
        params.insert(params.begin(), {0, token});
        Packet reply = f.ask(0, 8, params);
        EXPECT_EQ(reply.type(), 9);
        EXPECT_EQ(Fixture::number(reply, 1), c.code);
        f.start();  // read back from the file
        Packet signedIn = f.signIn(1, "lan_pham", "secret1");
        EXPECT_EQ(Fixture::value(signedIn, 15), c.stored.fullName);
        EXPECT_EQ(Fixture::value(signedIn, 25), c.stored.phone);
        EXPECT_EQ(Fixture::value(signedIn, 17), c.stored.email);
        EXPECT_EQ(Fixture::value(signedIn, 20), std::string(1, c.stored.gender));
        EXPECT_EQ(Fixture::value(signedIn, 16), be32(c.stored.birthday));
        token = Fixture::value(signedIn, 0);
    }
}

// Tries the refusals first, then one valid change, and follows the new password into the file,
// through a restart and into the log.
TEST(Hall, ThePasswordChangeChecksTheOldDigestAndKeepsOnlyTheNewHash) {
    Fixture f;
    const std::string token = f.player(0, "lan_pham");
    const std::string oldDigest = testserver::md5Hex("secret1");
    const std::string newDigest = testserver::md5Hex("better_2");
    const auto change = [&](const std::string& session, const std::string& from, const std::string& to) {
        return f.ask(0, 38, {{0, session}, {42, from}, {43, to}});
    };
    // The initializers run in order, so all three requests are sent before the loop looks at a
    // reply. None may take effect: the valid change below still gives the digest of the first
    // password as the old one.
    const struct {
        const char* what;
        Packet reply;
        uint32_t code;
    } kRefusals[] = {
        {"no session", change("no-session", oldDigest, newDigest), Hall::kNotSignedIn},
        {"plain passwords", change(token, "secret1", "better_2"), Hall::kContentInvalid},
        {"a wrong old password", change(token, testserver::md5Hex("secret2"), newDigest),
         Hall::kWrongPassword},
    };
    for (const auto& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        EXPECT_EQ(refusal.reply.type(), 39);
        EXPECT_EQ(Fixture::number(refusal.reply, 1), refusal.code);
    }
    const Packet changed = change(token, oldDigest, newDigest);
    EXPECT_EQ(changed.type(), 39);
    EXPECT_EQ(Fixture::number(changed, 1), 0u);
    // Only the slow hash of the new digest is kept, and it outlives a restart.
    {
        // A second reader on the hall's folder sees what is on disk. The inner scope ends its life
        // before the hall is started again.
        Accounts stored(f.folder.path() + "hall");
        ASSERT_NE(stored.find("lan_pham"), nullptr);
        EXPECT_EQ(stored.find("lan_pham")->passwordHash.rfind("$argon2id$", 0), 0u);
    }
    // The raw bytes are searched as well, because the digest could stand in a place that the
    // parsed account does not show.
    EXPECT_EQ(storedBytes(f.folder.path() + "hall/" + testserver::HallStore::kFileName).find(newDigest),
              std::string::npos);
    f.start();
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "better_2"), 1), 0u);
    EXPECT_EQ(Fixture::number(f.signIn(1, "lan_pham", "secret1"), 1), Hall::kWrongPassword);
    // Neither digest reaches the log.
    bool seen = false;
    for (const std::string& line : f.log) {
        EXPECT_EQ(line.find(oldDigest), std::string::npos) << line;
        EXPECT_EQ(line.find(newDigest), std::string::npos) << line;
        if (line.find("<- 38 (password change)") != std::string::npos) {
            // Without this flag the check on the hidden fields would pass silently if the password
            // change were never logged.
            seen = true;
            EXPECT_NE(line.find("42=<hidden> 43=<hidden>"), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(seen);
}
