// The hall's statement pages, served on a port of their own (9080 by default): /statement with
// the query keys id (the Base64 of a player's full name) and act (the Base64 of a page code), each
// percent-encoded. Page 2 lists the lottery bets and their results of every account of that full
// name as plain HTML, every value escaped; a name nobody has gets an empty list; any other path
// or page is answered 404. The hall's database is read on the page server's thread through a
// read-only connection of its own, so a page never waits for the hall's own work.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "tools/testserver/HallLottery.h"
#include "tools/testserver/HallPages.h"

namespace testserver {

class HallStatement {
public:
    static constexpr uint16_t kDefaultPort = 9080;
    static constexpr const char* kPath = "/statement";
    // The page codes: the Tai Xiu statement (not kept by this hall) and the lottery bets.
    static constexpr const char* kLotteryPage = "2";

    // Reads the hall's database at `database`; `now` is the hall's calendar in seconds since 1970,
    // and the lottery's times say which days are drawn.
    HallStatement(std::string database, LotterySettings lottery, std::function<int64_t()> now);

    // The answer to a request's method and target (path and query).
    HallPages::Answer answer(const std::string& method, const std::string& target) const;
    // A responder for HallPages that answers with this statement (which must outlive it).
    HallPages::Responder responder() const;

    // The value of a query key, percent-decoded ("+" a blank); none when the key is missing or
    // a "%" is not followed by two hexadecimal digits.
    static std::optional<std::string> queryValue(const std::string& query, const std::string& key);
    // Standard Base64 with padding; none for anything else.
    static std::optional<std::string> base64Decoded(const std::string& text);
    // Text as HTML shows it: &, <, >, " and ' written as entities.
    static std::string escaped(const std::string& text);

private:
    std::string lotteryPage(const std::string& fullName) const;

    std::string m_database;
    LotterySettings m_lottery;
    std::function<int64_t()> m_now;
};

}  // namespace testserver
