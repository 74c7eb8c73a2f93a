// The one set of rule-engine call counters.
#include "tables/common/RuleCallCounts.h"

namespace rules {

RuleCallCounts& ruleCallCounts() {
    static RuleCallCounts counts;
    return counts;
}

}  // namespace rules
