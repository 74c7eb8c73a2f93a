// The picture download queue.
#include "kit/ImageDownloadManager.h"

#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/ResetRegistry.h"
#include "kit/WHelper.h"
#include "kit/WSprite.h"
#include "kit/WSupport.h"

namespace {
ImageDownloadManager* g_instance = nullptr;
}  // namespace

ImageDownloadManager* ImageDownloadManager::getInstances() {
    return engine::makeOnce(g_instance, "ImageDownloadManager", [] { return new ImageDownloadManager(); });
}

std::string ImageDownloadManager::getImagePath(std::string key) {
    // Searched from the back so that the latest download of a key wins.
    for (auto it = m_downloaded.rbegin(); it != m_downloaded.rend(); ++it) {
        if (it->first == key)
            return it->second;
    }
    return "";
}

void ImageDownloadManager::setImage(WSprite* sprite, bool ok, std::string path) {
    if (!sprite)
        return;
    // The path counts only when ok is true; otherwise the placeholder is shown.
    sprite->setFrame(ok ? path : std::string(kPlaceholder), true);
}

void ImageDownloadManager::push_back(WSprite* sprite, std::string key, std::string second) {
    if (!sprite || key.empty() || second.empty())
        return;
    const std::string path = getImagePath(key);
    if (!path.empty() && WSupport::checkTextureCache(path.c_str(), true)) {
        setImage(sprite, true, path);
        return;
    }
    // A download of the key under way serves every sprite waiting for it: it is asked for once.
    bool asked = false;
    for (const StructImageDownloadCallback& entry : m_waiting) {
        // Entries of destroyed sprites are passed over first: a new sprite may have the same
        // address as a dead one, and must not be taken for it. They do not count as a download
        // under way either.
        if (!entry.handle.get())
            continue;
        if (entry.sprite == sprite)
            return;
        asked = asked || entry.key == key;
    }
    // The placeholder shows until downloadComplete() replaces it.
    setImage(sprite, false, "");
    m_waiting.push_back(StructImageDownloadCallback{sprite, key, second, engine::Weak<WSprite>(sprite)});
    // The texts may be moved from here because the waiting entry already has its own copies.
    if (!asked)
        downloadImageNativeToJava(std::move(key), std::move(second));
}

void ImageDownloadManager::downloadImageNativeToJava(std::string key, std::string second) {
    WHelper* helper = WHelper::getInstance();
    // Set before the request goes out so that the answer has somewhere to go; it looks the manager
    // up again instead of capturing this one.
    helper->funcImageUrlDownload = [](bool ok, std::string reported, std::string file) {
        ImageDownloadManager::getInstances()->downloadComplete(ok, std::move(reported), std::move(file));
    };
    helper->preloadImageUrl(std::move(key), std::move(second));
}

void ImageDownloadManager::downloadComplete(bool ok, std::string key, std::string path) {
    if (key.empty())
        return;
    const bool shown = ok && !path.empty();
    // A failed download is not recorded, so the next push_back() of the key asks again.
    if (shown)
        m_downloaded.emplace_back(key, path);
    // Taken out first: showing a picture may reach back into the list.
    std::vector<StructImageDownloadCallback> done;
    // Takes the key's entries newest first. erase() returns the place after the removed entry, and
    // the step back at the top of the loop continues from there, so none is skipped.
    for (auto it = m_waiting.end(); it != m_waiting.begin();) {
        --it;
        if (it->key == key) {
            done.push_back(*it);
            it = m_waiting.erase(it);
        }
    }
    for (const StructImageDownloadCallback& entry : done) {
        // Sprites destroyed while waiting read null and are left out; the others get the picture,
        // or the placeholder on failure.
        if (WSprite* sprite = entry.handle.get())
            setImage(sprite, shown, path);
    }
}

void ImageDownloadManager::erase(WSprite* sprite) {
    // Compares addresses only, so the sprite itself is not touched.
    for (auto it = m_waiting.begin(); it != m_waiting.end();)
        it = it->sprite == sprite ? m_waiting.erase(it) : it + 1;
}

// Makes a name of 20 random characters for which no ".png" file exists. The name is returned
// without the extension, and no file is created, so the name is not reserved.
std::string getRandomPath() {
    static const char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string name;
    do {
        // A retry starts from an empty name; without this a second try would be 40 characters
        // long.
        name.clear();
        // Index 35 is the final Z; index 36 holds the closing zero of the text, so the bound must
        // follow any change to the characters.
        for (int i = 0; i < 20; ++i)
            name += kCharacters[engine::Random::nextInt(0, 35)];
    } while (engine::Files::instance().exists(name + ".png"));
    return name;
}
