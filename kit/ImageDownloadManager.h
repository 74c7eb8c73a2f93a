// Shows pictures named by the server (reward items) on sprites: a picture already downloaded at
// once, otherwise a placeholder while the platform downloads it. Sprites waiting are held by weak
// handles, so one destroyed without erasing itself is skipped; each still erases itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"

class WSprite;

struct StructImageDownloadCallback {
    WSprite* sprite = nullptr;
    // The name the platform reports back.
    std::string key;
    std::string second;
    // Reads null once the sprite is destroyed.
    engine::Weak<WSprite> handle;
};

class ImageDownloadManager {
public:
    // Shown while a picture downloads and when it cannot be had.
    static constexpr const char* kPlaceholder = "img_reward_2_99.png";

    // Made on first use; kept to the end of the process (the test rig resets it).
    static ImageDownloadManager* getInstances();

    // Needs a sprite and both texts. A sprite already waiting (for any key) is not queued again;
    // a key already being downloaded for another sprite is not asked for again.
    void push_back(WSprite* sprite, std::string key, std::string second);
    // ok: the picture file path; otherwise the placeholder. A null sprite is ignored.
    void setImage(WSprite* sprite, bool ok, std::string path);
    // The latest download of that key, or an empty text.
    std::string getImagePath(std::string key);
    void downloadImageNativeToJava(std::string key, std::string second);
    // The platform's answer, on the main thread. A failure releases every sprite waiting for
    // the key: they keep the placeholder and a later request for them is taken.
    void downloadComplete(bool ok, std::string key, std::string path);
    // Every waiting entry of the sprite leaves the list (the download itself goes on).
    void erase(WSprite* sprite);
    void downloadImageWin32(std::string, std::string) {}

    const std::vector<StructImageDownloadCallback>& waiting() const { return m_waiting; }

private:
    ImageDownloadManager() = default;

    std::vector<StructImageDownloadCallback> m_waiting;
    std::vector<std::pair<std::string, std::string>> m_downloaded;
};

// A random name for a new picture file: 20 characters of 0-9 and A-Z, drawn again while a
// picture of that name exists in the search paths.
std::string getRandomPath();
