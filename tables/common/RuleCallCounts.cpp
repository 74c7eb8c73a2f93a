// The one set of rule-engine call counters.
#include "tables/common/RuleCallCounts.h"

#include "engine/ResetRegistry.h"

namespace rules {

RuleCallCounts& ruleCallCounts() {
    static RuleCallCounts* counts = nullptr;
    return *engine::makeOnce(counts, "RuleCallCounts", [] { return new RuleCallCounts(); });
}

}  // namespace rules
