// The card checks that the hand readings share.
#include "tables/betting/HandCategory.h"

#include <algorithm>

namespace hands {

bool allValid(const std::vector<StructCard>& cards) {
    return std::all_of(cards.begin(), cards.end(), isValidCard);
}

}  // namespace hands
