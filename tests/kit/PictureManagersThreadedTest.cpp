// The picture and invitation managers answered by the platform's native callbacks, fired from
// another thread as the platform does: one request per social id, built-in pictures asking
// nothing, sprites destroyed while waiting skipped, a failure releasing the waiting sprites, and
// the friend list with its random selections and invitation reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/Scene.h"
#include "engine/TestRig.h"
#include "engine/support/Pictures.h"
#include "engine/support/TempFolder.h"
#include "kit/Avatar.h"
#include "kit/AvatarManager.h"
#include "kit/ImageDownloadManager.h"
#include "kit/InviteFacebookManager.h"
#include "kit/WSprite.h"
#include "platform/ScriptedHost.h"

using engine::PlatformArgs;
using platform::ScriptedHost;

namespace {
// Turns a literal into a std::string, so the text entries of a PlatformArgs list are string
// objects and not bare char pointers.
std::string s(const std::string& text) {
    return text;
}

// Each test gets a fixture of its own: a scene to place nodes in, a folder for picture files, and
// the scripted host that records what the managers ask and fires the answers.
class PictureManagers : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so the host is installed after
    // the rig has been built, although it is the only one named here.
    PictureManagers() : host(ScriptedHost::install()) {}

    engine::Scene* scene() { return m_rig.scene(); }
    const std::string& folder() const { return m_folder.path(); }

    // The scene takes the avatar as a child; the returned pointer is only borrowed and must not be
    // used once destroy() has run on it.
    Avatar* placedAvatar() {
        Avatar* avatar = Avatar::create();
        scene()->addChild(avatar);
        return avatar;
    }
    WSprite* placedSprite() {
        WSprite* sprite = WSprite::create();
        scene()->addChild(sprite);
        return sprite;
    }
    // A picture file of that size in the test's folder; its full path.
    std::string picture(const std::string& name, uint32_t width, uint32_t height) {
        // The name is appended with no separator, so this relies on the folder's path ending with
        // one.
        const std::string path = folder() + name;
        testsupport::writePngHeader(path, width, height);
        return path;
    }
    // Fires the report from the platform's thread and runs the frame that carries it over.
    void report(const std::string& callback, const PlatformArgs& args) {
        // A failed ASSERT leaves only this helper, not the calling test: the frame is then not run
        // and the test goes on with the old state.
        ASSERT_TRUE(host.fireFromThread(callback, args));
        m_rig.frame();
    }
    // Removes the node and lets the frame's release pool destroy it.
    void destroy(engine::Node* node) {
        node->removeFromParent();
        m_rig.frame();
    }

    // Declared before the rig, so it outlives the rig's teardown.
    testsupport::TempFolder m_folder;
    engine::TestRig m_rig;
    ScriptedHost& host;
};
}  // namespace

// The first avatar starts the request and the second joins it, because both name the same social
// id before an answer has come. One report then has to reach both.
TEST_F(PictureManagers, TwoAvatarsOfOneSocialIdMakeOneRequestAndBothShowThePicture) {
    Avatar* first = placedAvatar();
    Avatar* second = placedAvatar();
    first->setAvatarId(0, "fb-42", "");
    second->setAvatarId(0, "fb-42", "");
    // An ASSERT, since the next line indexes the first call and would read past the end of an
    // empty list.
    ASSERT_EQ(host.callsOf("preloadAvatarFacebook").size(), 1u);
    EXPECT_EQ(engine::platformText(host.callsOf("preloadAvatarFacebook")[0].args, 0), "fb-42");
    // While the download runs, number 0 shows its built-in picture and the sprite for the
    // downloaded one stays hidden.
    EXPECT_EQ(first->getAvatar()->getimageNameNow(), "img_avatar_0.png");
    EXPECT_FALSE(first->getAvatarFacebook()->isVisible());

    // The arguments are the success flag, the social id the request was made for, and the path of
    // the downloaded file.
    report("callbackAvatar", PlatformArgs({true, s("fb-42"), picture("fb42.png", 182, 207)}));
    for (Avatar* avatar : {first, second}) {
        // Once the download is there, the built-in sprite changes from picture 0 to picture 99,
        // and the downloaded one is shown with it.
        EXPECT_EQ(avatar->getAvatar()->getimageNameNow(), "img_avatar_99.png");
        WSprite* downloaded = avatar->getAvatarFacebook();
        EXPECT_TRUE(downloaded->isVisible());
        EXPECT_TRUE(downloaded->hasPicture());
        // Each axis is scaled by itself to reach 91 x 69, so the proportions may change: 182 * 0.5
        // = 91 across and 207 / 3 = 69 down.
        EXPECT_FLOAT_EQ(downloaded->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(downloaded->getScaleY(), 1.0f / 3);
        // The box is centred on the avatar's origin: -91 / 2 = -45.5 and -69 / 2 = -34.5.
        EXPECT_EQ(downloaded->getBoundingBox(), engine::Rect(-45.5f, -34.5f, 91, 69));
    }
    EXPECT_TRUE(AvatarManager::getInstance()->waiting().empty());

    // Known now: a third avatar shows it at once and asks nothing.
    Avatar* third = placedAvatar();
    // The count of requests below stays at the 1 made at the start, and no report is needed before
    // the picture shows.
    third->setAvatarId(0, "fb-42", "");
    EXPECT_TRUE(third->getAvatarFacebook()->hasPicture());
    EXPECT_EQ(host.callsOf("preloadAvatarFacebook").size(), 1u);
}

// The avatar number decides first: with 5 the social id is left unused, although it is given. Only
// number 0 leads to a download in these tests.
TEST_F(PictureManagers, AChosenAvatarNumberShowsItsBuiltInPictureAndAsksNothing) {
    Avatar* avatar = placedAvatar();
    avatar->setAvatarId(5, "fb-7", "");
    EXPECT_EQ(avatar->getAvatar()->getimageNameNow(), "img_avatar_5.png");
    EXPECT_FALSE(avatar->getAvatarFacebook()->isVisible());
    EXPECT_TRUE(host.callsOf("preloadAvatarFacebook").empty());
    // A number without a picture of its own falls back to picture 0.
    avatar->setAvatarId(250, "", "");
    EXPECT_EQ(avatar->getAvatar()->getimageNameNow(), "img_avatar_0.png");
}

// Both avatars wait for one request, so the report still arrives after one of them is gone and
// must reach only the other.
TEST_F(PictureManagers, AnAvatarDestroyedWhileItsPictureDownloadsIsNotTouched) {
    Avatar* gone = placedAvatar();
    Avatar* kept = placedAvatar();
    gone->setAvatarId(0, "fb-1", "");
    kept->setAvatarId(0, "fb-1", "");
    destroy(gone);
    // The destroyed avatar no longer counts as waiting even before the report comes; the one left
    // is the kept avatar.
    EXPECT_EQ(AvatarManager::getInstance()->waiting().size(), 1u);
    report("callbackAvatar", PlatformArgs({true, s("fb-1"), picture("fb1.png", 91, 69)}));
    EXPECT_TRUE(kept->getAvatarFacebook()->hasPicture());
}

// A failure must clear the pending request as well as the waiting avatar. If the id still counted
// as pending or as known, the second call would ask nothing and the count would stay at 1.
TEST_F(PictureManagers, AFailedAvatarDownloadShowsTheBuiltInPictureAndCanBeAskedAgain) {
    Avatar* avatar = placedAvatar();
    avatar->setAvatarId(0, "fb-9", "");
    report("callbackAvatar", PlatformArgs({false, s("fb-9"), s("")}));
    EXPECT_TRUE(AvatarManager::getInstance()->waiting().empty());
    EXPECT_EQ(avatar->getAvatar()->getimageNameNow(), "img_avatar_0.png");
    avatar->setAvatarId(0, "fb-9", "");
    EXPECT_EQ(host.callsOf("preloadAvatarFacebook").size(), 2u);
}

// A sprite waits for one key at a time, and the first request wins: reward-2 is dropped while
// reward-1 is pending, so the platform hears of reward-1 alone.
TEST_F(PictureManagers, ASecondRequestForAWaitingSpriteIsIgnoredAndTheReportShowsThePicture) {
    ImageDownloadManager* images = ImageDownloadManager::getInstances();
    WSprite* sprite = placedSprite();
    images->push_back(sprite, "reward-1", "http://pictures.test/1.png");
    // The placeholder is set at the time of the request, so the sprite has something to show until
    // the report.
    EXPECT_EQ(sprite->getimageNameNow(), ImageDownloadManager::kPlaceholder);
    images->push_back(sprite, "reward-2", "http://pictures.test/2.png");
    ASSERT_EQ(host.callsOf("preloadImageUrl").size(), 1u);
    EXPECT_EQ(engine::platformText(host.callsOf("preloadImageUrl")[0].args, 0), "reward-1");
    // Nothing is asked without a sprite or a text.
    images->push_back(nullptr, "reward-3", "http://pictures.test/3.png");
    // This sprite is valid and only the address is empty, which is enough for the request to be
    // dropped.
    images->push_back(placedSprite(), "reward-3", "");
    EXPECT_EQ(host.callsOf("preloadImageUrl").size(), 1u);

    const std::string path = picture("reward1.png", 60, 60);
    report("callbackImageUrlDownload", PlatformArgs({true, s("reward-1"), path}));
    // A downloaded picture is named by its full path, where a built-in one has just its file name.
    EXPECT_EQ(sprite->getimageNameNow(), path);
    EXPECT_TRUE(images->waiting().empty());
    // Known now: shown at once.
    WSprite* other = placedSprite();
    // The picture is found by its key, so a new sprite gets the path reported earlier without
    // waiting for a frame.
    images->push_back(other, "reward-1", "http://pictures.test/1.png");
    EXPECT_EQ(other->getimageNameNow(), path);
    EXPECT_EQ(host.callsOf("preloadImageUrl").size(), 1u);
}

// The two passes report a failure with no path and with a path where no file exists. In both the
// flag alone decides, and the sprites keep the placeholder.
TEST_F(PictureManagers, AFailureReleasesEverySpriteWaitingForTheKeyWhateverThePath) {
    ImageDownloadManager* images = ImageDownloadManager::getInstances();
    for (const char* path : {"", "/no/such/picture.png"}) {
        SCOPED_TRACE(path);
        // The recorded calls outlive a pass, so they are cleared for the count below to start from
        // 0 each time.
        host.clearCalls();
        WSprite* first = placedSprite();
        WSprite* second = placedSprite();
        images->push_back(first, "reward-9", "http://pictures.test/9.png");
        images->push_back(second, "reward-9", "http://pictures.test/9.png");
        report("callbackImageUrlDownload", PlatformArgs({false, s("reward-9"), s(path)}));
        EXPECT_TRUE(images->waiting().empty());
        EXPECT_EQ(first->getimageNameNow(), ImageDownloadManager::kPlaceholder);
        // Both waited for one download; a later request for them is taken.
        images->push_back(first, "reward-9", "http://pictures.test/9.png");
        // One call came from the two sprites sharing the download, the other from the request
        // after the failure.
        EXPECT_EQ(host.callsOf("preloadImageUrl").size(), 2u);
        // Takes the sprite off the list again. Left waiting, it would keep reward-9 pending, the
        // next pass would join that download, and its count would reach 1 instead of 2.
        images->erase(first);
    }
}

// The manager has to notice by itself that a waiting sprite is gone, since nobody calls erase()
// for it before the report.
TEST_F(PictureManagers, ASpriteDestroyedWithoutErasingItselfIsSkipped) {
    ImageDownloadManager* images = ImageDownloadManager::getInstances();
    WSprite* gone = placedSprite();
    WSprite* kept = placedSprite();
    images->push_back(gone, "reward-5", "http://pictures.test/5.png");
    images->push_back(kept, "reward-5", "http://pictures.test/5.png");
    destroy(gone);
    // A new sprite is not taken for the destroyed one, whatever its address.
    WSprite* fresh = placedSprite();
    // The new sprite may be given the memory of the destroyed one. Matched by address, it would
    // seem to be waiting already and its request would be ignored, leaving 1 call instead of 2.
    images->push_back(fresh, "reward-6", "http://pictures.test/6.png");
    EXPECT_EQ(host.callsOf("preloadImageUrl").size(), 2u);

    const std::string path = picture("reward5.png", 60, 60);
    report("callbackImageUrlDownload", PlatformArgs({true, s("reward-5"), path}));
    EXPECT_EQ(kept->getimageNameNow(), path);
    // The report for reward-5 clears the kept sprite and the destroyed one together; what remains
    // is the fresh sprite waiting for reward-6.
    EXPECT_EQ(images->waiting().size(), 1u);
}

// A selection asked for before the list is complete is held back until the end of the list
// arrives, and is then handed to the function set here.
TEST_F(PictureManagers, TheFriendListsEndGivesARandomSelectionOfWhatItHolds) {
    InviteFacebookManager* invites = InviteFacebookManager::getInstance();
    std::vector<std::vector<StructInviteStorage>> selections;
    // Each delivery is appended, so the size of selections tells how many times the function was
    // called.
    invites->setFuncSelection([&](std::vector<StructInviteStorage> chosen) { selections.push_back(chosen); });
    invites->preloadRandomBySize(10);
    EXPECT_EQ(host.callsOf("inviteFriend").size(), 1u);
    // Every report brings one friend: success flag, id, picture link and name.
    for (const char* id : {"f1", "f2", "f3"})
        report("callbackInviteFacebook",
               PlatformArgs({true, s(id), s("http://pictures.test/") + id, s("Friend")}));
    // A successful report with an empty id is no friend but marks the end of the list, which
    // releases the held selection.
    report("callbackInviteFacebook", PlatformArgs({true, s(""), s(""), s("")}));
    EXPECT_TRUE(invites->isListComplete());
    ASSERT_EQ(selections.size(), 1u);
    std::vector<std::string> ids;
    for (const StructInviteStorage& friendItem : selections[0])
        ids.push_back(friendItem.id);
    // The selection comes in random order, so the ids are sorted before comparing. Asking for 10
    // of 3 friends gives all 3, none twice.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"f1", "f2", "f3"}));

    // Complete now: the next selection comes at once, asking the platform nothing.
    invites->preloadRandomBySize(2);
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[1].size(), 2u);
    EXPECT_EQ(host.callsOf("inviteFriend").size(), 1u);
    // A friend the platform takes back leaves the list.
    report("callbackInviteFacebook", PlatformArgs({false, s("f2"), s(""), s("")}));
    // The flag false with an id removes that friend: 3 - 1 = 2, and the others keep their links.
    EXPECT_EQ(invites->getFriends().size(), 2u);
    EXPECT_EQ(invites->getLinkPathForFacebookId("f3"), "http://pictures.test/f3");
}

// Friends are added by hand here, with no request for the list, and then leave it one by one as
// the reports come in.
TEST_F(PictureManagers, InvitationReportsTakeFriendsOffTheListInvitedOrNot) {
    InviteFacebookManager* invites = InviteFacebookManager::getInstance();
    for (const char* id : {"f1", "f2", "f3"})
        invites->push_back(id, "", "Friend");
    // An entry without an id is not taken; otherwise it would still be in the list at the end,
    // next to f2.
    invites->push_back("", "", "nobody");
    invites->inviteListFriend({{"f1", "", ""}, {"f3", "", ""}});
    const auto added = host.callsOf("addListFriend");
    // Two friends make three calls: one for each, in the order given and with the id as second
    // argument, then a closing call of another form.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(engine::platformText(added[0].args, 1), "f1");
    EXPECT_EQ(engine::platformText(added[1].args, 1), "f3");
    EXPECT_EQ(engine::platformText(added[2].args, 0), "1");

    // The last argument tells whether the friend was invited. It decides only who enters the
    // invited ids; both friends leave the list.
    report("callbackInvited", PlatformArgs({false, s("f1"), true}));
    report("callbackInvited", PlatformArgs({false, s("f3"), false}));
    EXPECT_EQ(invites->getInvitedIds(), std::vector<std::string>{"f1"});
    ASSERT_EQ(invites->getFriends().size(), 1u);
    EXPECT_EQ(invites->getFriends()[0].id, "f2");
}

TEST(RandomPicturePath, TwentyCharactersOfDigitsAndCapitals) {
    engine::TestRig rig;
    const std::string name = getRandomPath();
    EXPECT_EQ(name.size(), 20u);
    EXPECT_TRUE(
        std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(c) || std::isupper(c); }));
    // Two calls in a row must differ, so that one picture's file does not take the name of
    // another.
    EXPECT_NE(getRandomPath(), name);
}
