// The reward picture.
#include "account/RewardItemImg.h"

#include "kit/ImageDownloadManager.h"

std::string RewardItemImg::cachedFile(const std::string& code, const char* suffix) {
    if (code.empty() || code.size() > kLongestCode)
        return "";
    for (const char c : code) {
        // The ranges are written out, so the locale plays no part and a byte of a multi-byte
        // character is refused like a dot or a slash.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain)
            return "";
    }
    // Code "VT_50" with the suffix ".load" gives "img_VT_50.load".
    return "img_" + code + suffix;
}

RewardItemImg* RewardItemImg::create(const std::string& key) {
    return engine::makeNode<RewardItemImg>(key);
}

bool RewardItemImg::init() {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The placeholder stays until someone calls setFrame with the real picture, as RewardItem does
    // on a cache hit.
    setFrame(kPlaceholder);
    return true;
}

RewardItemImg::~RewardItemImg() {
    // A picture that arrives later finds no sprite of ours waiting.
    ImageDownloadManager::getInstances()->erase(this);
}
