// The avatar pictures and their downloads.
#include "kit/AvatarManager.h"

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "kit/Avatar.h"
#include "kit/TextFormat.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"

namespace {
AvatarManager* g_instance = nullptr;
constexpr const char* kSocialFrame = "img_avatar_99.png";
constexpr const char* kDefaultFrame = "img_avatar_0.png";

// Guards the helpers below: showBuiltIn() and fitDownloaded() use both pictures unchecked, so
// their callers must test this first.
bool hasPictures(Avatar* avatar) {
    return avatar && avatar->getAvatar() && avatar->getAvatarFacebook();
}
}  // namespace

AvatarManager* AvatarManager::getInstance() {
    // The lambda stands inside a member so that it can reach the private constructor.
    return engine::makeOnce(g_instance, "AvatarManager", [] { return new AvatarManager(); });
}

std::string AvatarManager::getFacebookPath(std::string socialId) {
    // New downloads are appended, so searching from the back finds the latest path when an id was
    // downloaded more than once.
    for (auto it = m_downloaded.rbegin(); it != m_downloaded.rend(); ++it) {
        if (it->first == socialId)
            return it->second;
    }
    return "";
}

bool AvatarManager::hasUsablePicture(const std::string& socialId, std::string* path) {
    *path = getFacebookPath(socialId);
    // The path is filled in even when the answer is false; an empty one is never looked up as a
    // texture.
    return !path->empty() && WSupport::checkTextureCache(path->c_str(), true);
}

void AvatarManager::showBuiltIn(Avatar* avatar, int avatarNumber) {
    const std::string numbered = TextFormat::fill("img_avatar_%d.png", avatarNumber);
    const bool known = WSupport::checkTextureCache(numbered.c_str(), false);
    avatar->getAvatar()->setFrame(known ? numbered : kDefaultFrame, "", true);
    // Clearing the texture only takes effect on visibility and scale through fitDownloaded(),
    // which callers run next.
    avatar->getAvatarFacebook()->clearTexture();
}

void AvatarManager::fitDownloaded(Avatar* avatar) {
    WSprite* picture = avatar->getAvatarFacebook();
    const bool shown = picture->hasPicture();
    picture->setVisible(shown);
    const engine::Size size = picture->getContentSize();
    if (shown && size.width > 0 && size.height > 0) {
        // Each axis is scaled on its own, so proportions are not kept: a 100 x 100 picture gets
        // 0.91 across and 0.69 down. The size test above keeps a zero from being divided by.
        picture->setScaleX(Avatar::kWidth / size.width);
        picture->setScaleY(Avatar::kHeight / size.height);
    } else {
        picture->setScale(0);
    }
}

// The social picture wins here whatever the number, unlike in push_back(), where a number other
// than 0 rules it out. An empty id forces the built-in picture, which is how release() shows a
// failed download.
void AvatarManager::setAvatarUser(Avatar* avatar, int avatarNumber, std::string socialId) {
    if (!hasPictures(avatar))
        return;
    std::string path;
    if (!socialId.empty() && hasUsablePicture(socialId, &path)) {
        avatar->getAvatar()->setFrame(kSocialFrame, "", true);
        avatar->getAvatarFacebook()->setFrame(path, true);
    } else {
        showBuiltIn(avatar, avatarNumber);
    }
    fitDownloaded(avatar);
}

void AvatarManager::push_back(Avatar* avatar, int avatarNumber, std::string socialId, std::string extra) {
    if (!hasPictures(avatar))
        return;
    if (socialId.empty() || avatarNumber != 0) {
        // A chosen avatar number always shows the built-in picture.
        showBuiltIn(avatar, avatarNumber);
        fitDownloaded(avatar);
        return;
    }
    std::string path;
    if (hasUsablePicture(socialId, &path)) {
        setAvatarUser(avatar, 0, socialId);
        return;
    }
    bool asked = false;
    // This search must come before the new entry is added, or the entry would find itself and the
    // download would never be asked for.
    for (auto it = m_waiting.rbegin(); it != m_waiting.rend() && !asked; ++it)
        asked = it->socialId == socialId;
    m_waiting.push_back(StructAvatarCallback{avatar, 0, socialId, engine::Weak<Avatar>(avatar)});
    if (!asked) {
        engine::Log::print("loadAvatarFacebook: %s\n", socialId.c_str());
        WHelper* helper = WHelper::getInstance();
        // The answer goes through getInstance() rather than a captured pointer, so it reaches
        // whichever manager exists when it arrives.
        helper->funcAvatarComplete = [](bool ok, std::string id, std::string file) {
            AvatarManager::getInstance()->loadAvatarComplete(ok, std::move(id), std::move(file));
        };
        helper->preloadAvatarFacebook(socialId, std::move(extra));
    }
    // Picture 0 stands in until the answer comes.
    avatar->getAvatar()->setFrame(kDefaultFrame, "", true);
    avatar->getAvatarFacebook()->clearTexture();
    fitDownloaded(avatar);
}

void AvatarManager::release(const std::string& socialId, bool showDownload) {
    // Taken out first: showing a picture may reach back into the list.
    std::vector<StructAvatarCallback> done;
    // Walks backwards; erase() returns the place after the removed entry and the next step back
    // moves on from there. With A1, B, A2 waiting and A released, A2 and then A1 are taken and B
    // stays.
    for (auto it = m_waiting.end(); it != m_waiting.begin();) {
        --it;
        if (it->socialId == socialId) {
            done.push_back(*it);
            it = m_waiting.erase(it);
        }
    }
    for (const StructAvatarCallback& entry : done) {
        // The handle decides whether the avatar still exists; the raw pointer in the entry is not
        // followed.
        if (Avatar* avatar = entry.handle.get())
            setAvatarUser(avatar, entry.avatarNumber, showDownload ? socialId : "");
    }
}

void AvatarManager::loadAvatarComplete(bool ok, std::string socialId, std::string path) {
    if (socialId.empty())
        return;
    if (ok && !path.empty()) {
        engine::Log::print("loadAvatarComplete: %s\n", socialId.c_str());
        // Recorded before release(), because setAvatarUser() finds the path by searching this
        // list.
        m_downloaded.emplace_back(socialId, path);
        release(socialId, true);
        return;
    }
    // Nothing is recorded on failure and the waiting entries leave, so a later push_back() of the
    // id asks again.
    release(socialId, false);
}

void AvatarManager::erase(Avatar* avatar) {
    // An avatar may wait more than once, since push_back() adds an entry without looking for an
    // earlier one, so the walk goes on after a match.
    for (auto it = m_waiting.begin(); it != m_waiting.end();)
        it = it->avatar == avatar ? m_waiting.erase(it) : it + 1;
}
