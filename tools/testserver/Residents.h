// The hall's resident players: a roster made on the first run and kept in the hall's database, so
// that rankings, searches and friend lists are filled for a player who is alone in the hall.
// Residents never sign in; their balances and numbers stay as the roster has them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/testserver/HallStore.h"
#include "tools/testserver/PlayerNumbers.h"

namespace testserver {

struct Resident {
    std::string name;      // "resident01" and on
    std::string fullName;  // the name shown
    uint32_t freeBalance = 0;
    uint32_t goldBalance = 0;
    PlayerNumbers numbers;
};

class Residents {
public:
    static constexpr int kCount = 60;
    static constexpr const char* kFileName = "residents.txt";
    static constexpr const char* kTable = "residents";

    // Reads the roster from the database. On the first start the roster of an older
    // <folder>/residents.txt is imported, or else the roster is made and stored once. A file that
    // does not read back whole stops the start (HallStore::refuse names its line) and is left as
    // it is.
    explicit Residents(HallStore& store);

    const std::vector<Resident>& all() const { return m_residents; }
    const Resident* find(const std::string& name) const;
    // Leaves out the residents whose names are taken by accounts, and names them.
    std::vector<std::string> leaveOut(const std::function<bool(const std::string&)>& taken);

    // The roster of a first run: kCount residents with Vietnamese names and numbers of their own.
    static std::vector<Resident> roster();

private:
    bool load(const std::string& text, std::string& error);
    bool store(HallStore& store) const;
    bool readRows(HallStore& store);

    std::vector<Resident> m_residents;
};

}  // namespace testserver
