// What the two top-up screens' SMS pages share: a carrier's tab with its bullet and caption, the
// chosen tab's look, the carrier chosen first, a carrier's packages and the notes' texts; and the
// scratch card form's checks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/WButtonSprite.h"
#include "mplib/Records.h"

namespace carrier_tabs {

// A carrier's tab (tag i, named by the carrier's code), its bullet (tag 1) and caption (tag 2);
// the caller places it.
WButtonSprite* makeTab(size_t i, const StructTelcoInfo& carrier, std::function<void()> tapped);
// The tab whose tag is `chosen` in its pressed look, the others in their plain one.
void markChosen(const std::vector<WButtonSprite*>& tabs, unsigned char chosen);
// The index of the carrier chosen first: the last flagged as default, else the first.
size_t chosenFirst(const std::vector<StructTelcoInfo>& carriers);
// The packages of the carrier with that code, in the list's order.
std::vector<StructEtemetInfo> packagesOf(const std::vector<StructEtemetInfo>& packages,
                                         const std::string& code);
// The two notes: the carrier's (its caption and amount text), and a turned row's three texts.
std::string carrierNote(const std::string& caption, const std::string& amount);
std::string carrierNoteBelow();
std::string rowNote(const std::string& first, const std::string& second);
std::string rowNoteBelow(const std::string& price);

// The toast key of a scratch card the form refuses, the serial checked first; null for a card
// that passes (a serial and a number of at least 8 bytes, the number all digits).
const char* cardRefusal(const std::string& number, const std::string& serial);

}  // namespace carrier_tabs
