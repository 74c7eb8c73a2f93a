// What a box or window that its own subsystem completes later keeps of the calls it gets, in
// order, so that its callers can be built and checked before it exists in full.
#pragma once

#include <string>
#include <utility>
#include <vector>

class StandInJournal {
public:
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

protected:
    void note(std::string call) { m_calls.push_back(std::move(call)); }

private:
    std::vector<std::string> m_calls;
};
