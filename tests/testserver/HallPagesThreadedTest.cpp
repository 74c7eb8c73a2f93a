// The hall's web pages over a real socket: each address the client is given answers with its
// page, anything else with 404 or 405; the hall program names the pages' port on its first line.
#include <gtest/gtest.h>

#include <string>

#include "engine/Files.h"
#include "engine/support/TempFolder.h"
#include "support/HallProcess.h"
#include "tools/testserver/HallPages.h"

namespace {

using testing_hall::askPages;

// The blank line ends the request head. The answer comes back whole, status line and headers
// included, which the checks rely on.
std::string get(uint16_t port, const std::string& path) {
    return askPages(port, "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

TEST(HallPages, EachAddressOfTheClientAnswersWithItsPage) {
    testserver::HallPages pages;
    ASSERT_TRUE(pages.ok());
    EXPECT_EQ(pages.root(), "http://127.0.0.1:" + std::to_string(pages.port()));
    struct Case {
        const char* path;
        const char* status;
        const char* holds;
    };
    // The query after /fanpage is ignored when the page is chosen. "/rules/../etc" is not resolved
    // as a path but looked up as a game, so it gets the text for an unknown game and not the one
    // for an unknown page.
    const Case kCases[] = {
        {"/rules/12", "200 OK", "Rules of Sâm"},
        {"/rules/16", "200 OK", "Rules of Tiến lên"},
        {"/rules/20", "200 OK", "Tiến lên đếm lá"},
        {"/rules/15", "200 OK", "Rules of Tá Lả"},
        {"/rules/22", "200 OK", "Tá Lả 8 cây"},
        {"/rules/1", "200 OK", "the host banks"},
        {"/rules/10", "200 OK", "a mis-set hand"},
        {"/rules/99", "404 Not Found", "No such game"},
        {"/rules/lottery", "200 OK", "Xo So"},
        {"/tournament/rule/", "200 OK", "Tournament rules"},
        {"/notice", "200 OK", "<h1>Notice</h1>"},
        {"/fanpage?from=lobby", "200 OK", "fan page"},
        {"/rules/../etc", "404 Not Found", "No such game"},
        {"/", "404 Not Found", "no such page"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const std::string answer = get(pages.port(), c.path);
        // A search backwards from position 0 can match only at the very start, so this compares
        // the status line and not text further down.
        EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status + "\r\n", 0), 0u) << answer;
        EXPECT_NE(answer.find("Content-Type: text/html"), std::string::npos);
        EXPECT_NE(answer.find(c.holds), std::string::npos) << answer;
    }
    // GET on this same address gives 200, so the 405 is due to the method alone.
    EXPECT_EQ(askPages(pages.port(), "POST /notice HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 405", 0), 0u);
    EXPECT_EQ(askPages(pages.port(), "nonsense\r\n\r\n").rfind("HTTP/1.1 400", 0), 0u);
}

TEST(HallPages, TheHallProgramNamesThePagesPortOnItsFirstLine) {
    testsupport::TempFolder folder;
    const std::string keyFile = folder.path() + "signing.key";
    // The key file must exist before the program starts, as its path is handed over on the next
    // line.
    ASSERT_TRUE(engine::Files::writeAll(keyFile, "00112233445566778899aabbccddeeff\n", 0600));
    testing_hall::HallProcess hall(TABLORA_TESTSERVER_PROGRAM, folder.path() + "hall", keyFile);
    ASSERT_TRUE(hall.started()) << hall.errors();
    // Port 0 would mean that no port was read, and the request below would have nowhere to go.
    ASSERT_NE(hall.pagePort(), 0);
    EXPECT_NE(get(hall.pagePort(), "/rules/12").find("Rules of Sâm"), std::string::npos);
    // The program must also end with exit code 0 when it is stopped.
    EXPECT_EQ(hall.stop(), 0);
}

}  // namespace
