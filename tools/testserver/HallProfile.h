// What the game hall checks and answers when a player edits the own account: the profile change
// (full name, gender, birthday, phone, e-mail), the password change, the share link with its
// progress, the one-time reward for naming the account one was brought by, and the private
// top-up page. The handlers are the hall's own (HallProfile.cpp); everything they keep goes into
// the account.
#pragma once

#include <cstdint>
#include <string>

namespace testserver {
namespace profile {

// The refusals of the link reward; the client shows its own text for the first and the hall's
// for the second.
constexpr uint32_t kNoSuchAccount = 70;
constexpr uint32_t kLinkRefused = 75;
// The free chips the link pays, once per account.
constexpr uint32_t kLinkReward = 50000;
// The share progress each account that named this one adds, in percent (at most 100).
constexpr uint32_t kProgressPerLink = 20;
// Where the hall's web pages would live: a reserved name that never resolves, since the hall
// serves no pages.
constexpr const char* kPagesBase = "https://pages.tablora.invalid/";
// The tab titles of the private top-up page, in order.
constexpr const char* kTopUpTabs[] = {"Scratch cards", "SMS", "Bank card"};

// A password digest as the client makes it: 32 lower-case hexadecimal digits.
bool isDigest(const std::string& text);
// 1 to 60 bytes without control characters.
bool isFullName(const std::string& name);
// Empty (clears the stored one), or 10 to 13 digits of which the first may be a "+".
bool isPhone(const std::string& phone);
// Empty (clears the stored one), or up to 254 bytes without control characters or blanks that
// hold an "@" with a "." after it.
bool isEmail(const std::string& email);
// The text with every byte but ASCII letters, digits, "-", "." and "_" as "%XX", for a link.
std::string linkPart(const std::string& text);

}  // namespace profile
}  // namespace testserver
