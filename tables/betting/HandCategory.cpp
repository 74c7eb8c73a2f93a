// The card checks and the category pictures that the hand readings share.
#include "tables/betting/HandCategory.h"

#include <algorithm>

namespace hands {

namespace {

constexpr const char* kCategoryPictures[] = {
    nullptr,        "img_mauthau.png", "img_doi.png",  "img_thu.png",   "img_samco.png",
    "img_sanh.png", "img_thung.png",   "img_culu.png", "img_tuquy.png", "img_thungphasanh.png",
};

}  // namespace

bool allValid(const std::vector<StructCard>& cards) {
    return std::all_of(cards.begin(), cards.end(), isValidCard);
}

const char* categoryPicture(int category) {
    if (category < kHighCard || category > kStraightFlush)
        return nullptr;
    return kCategoryPictures[category];
}

}  // namespace hands
