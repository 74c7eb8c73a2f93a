// Counters of the rule engines' internal calls, read by the benchmarks to show how much work one
// question costs. Main thread only, like the engines.
#pragma once

namespace rules {

struct RuleCallCounts {
    unsigned long setSearches = 0;        // getCardSet of the Sam and Tien len engines
    unsigned long suggestions = 0;        // getCardPlay, reruns included
    unsigned long listSearches = 0;       // Ta La getCardSetByList
    unsigned long greedySearches = 0;     // Ta La getCardSetByListSort
    unsigned long completions = 0;        // Ta La getCardSetComplete
    unsigned long candidateCompares = 0;  // eight-card compareCardSet
};

// The one set of counters; reset it by assigning RuleCallCounts{}.
RuleCallCounts& ruleCallCounts();

}  // namespace rules
