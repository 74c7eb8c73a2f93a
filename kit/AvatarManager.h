// Shows player pictures on avatars: a numbered built-in picture, or the picture of the player's
// social account, which the platform downloads once and reports back as a file path. Avatars
// waiting for a download are held by weak handles, so one destroyed without erasing itself is
// skipped; each avatar still erases itself when it goes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"

class Avatar;

struct StructAvatarCallback {
    Avatar* avatar = nullptr;
    int avatarNumber = 0;
    std::string socialId;
    // Reads null once the avatar is destroyed.
    engine::Weak<Avatar> handle;
};

class AvatarManager {
public:
    // Made on first use; kept to the end of the process (the test rig resets it).
    static AvatarManager* getInstance();

    // Shows the avatar's pictures, asking the platform for the social picture when it is needed
    // and not asked for yet.
    void push_back(Avatar* avatar, int avatarNumber, std::string socialId, std::string extra);
    // Shows the pictures from what is known now, asking nothing.
    void setAvatarUser(Avatar* avatar, int avatarNumber, std::string socialId);
    // The latest download of that id, or an empty text.
    std::string getFacebookPath(std::string socialId);
    // The platform's answer, on the main thread.
    void loadAvatarComplete(bool ok, std::string socialId, std::string path);
    // Every waiting entry of the avatar leaves the list.
    void erase(Avatar* avatar);
    void downloadAvatarForWin32(std::string, std::string) {}

    const std::vector<StructAvatarCallback>& waiting() const { return m_waiting; }

private:
    AvatarManager() = default;
    // Whether the id's downloaded picture can be shown.
    bool hasUsablePicture(const std::string& socialId, std::string* path);
    // The built-in picture of the number (picture 0 when it has none), no downloaded picture.
    static void showBuiltIn(Avatar* avatar, int avatarNumber);
    // The downloaded picture visible only with a texture, then stretched to the rectangle.
    static void fitDownloaded(Avatar* avatar);
    // Every waiting entry of the id, newest first, leaves the list and gets its pictures.
    void release(const std::string& socialId, bool showDownload);

    std::vector<std::pair<std::string, std::string>> m_downloaded;
    std::vector<StructAvatarCallback> m_waiting;
};
