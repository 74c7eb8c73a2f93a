// The share box on the test rig: a link too wide for its row shown shortened while the whole link
// is shared (or the toast where the platform does not take it), the linked form keeping the last
// link and percent, the typed name on the field's picture and the hint after clearing, OK only with
// a name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/BoxShareGame.h"
#include "engine/Scene.h"
#include "engine/Stage.h"
#include "engine/TestRig.h"
#include "kit/WXmlReader.h"
#include "overlay/ToastLayer.h"
#include "platform/ScriptedHost.h"

namespace {

const engine::Color3 kWhite(255, 255, 255);

class BoxShareGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        WXmlReader::getInstance()->preload("strings.xml");
        host = &platform::ScriptedHost::install();
        box = BoxShareGame::createBox();
        box->setOntouch([this](std::string name) { named.push_back(std::move(name)); });
        rig.scene()->addChild(box);
        box->closeBox();
        rig.frame();
    }
    static std::string text(const char* key) { return WXmlReader::getInstance()->getNodeTextByTagName(key); }
    std::vector<std::string> shared() const {
        std::vector<std::string> links;
        for (const auto& call : host->callsOf("shareFacebook"))
            links.push_back(engine::platformText(call.args, 0));
        return links;
    }
    std::string lastToast() const {
        const auto& queue = ToastLayer::getInstance()->getQueue();
        return queue.empty() ? "" : queue.back();
    }

    engine::TestRig rig;
    platform::ScriptedHost* host = nullptr;
    BoxShareGame* box = nullptr;
    std::vector<std::string> named;
};

}  // namespace

TEST_F(BoxShareGameTest, ALongLinkShowsItsHeadAndTheWholeLinkIsShared) {
    std::string link = "https://share.example/invite/";
    while (link.size() < 120)
        link += static_cast<char>('a' + link.size() % 26);
    box->showBox(0, link, 40);
    rig.frame();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getLinkLabel()->getString(), link.substr(0, 50) + "...");
    EXPECT_EQ(box->getLink(), link);
    ASSERT_NE(box->getPercentLabel(), nullptr);
    EXPECT_EQ(box->getPercentLabel()->getString(), "40%");
    // The row stands centred, the share button right after the link.
    const float right = box->getShareButton()->getPositionX2();
    const float left = box->getShareCaption()->getPositionX();
    EXPECT_NEAR(left + right, rig.stage().getVisibleSize().width, 1.0f);
    EXPECT_GT(box->getShareButton()->getPositionX1(), box->getLinkLabel()->getPositionX());

    ASSERT_TRUE(rig.tap(box->getShareButton()));
    EXPECT_EQ(shared(), std::vector<std::string>{link});
    EXPECT_EQ(lastToast(), "");
    // Where the platform has no share, the player hears so.
    host->makeMissing("shareFacebook");
    ASSERT_TRUE(rig.tap(box->getShareButton()));
    EXPECT_EQ(lastToast(), text("txt_platform_not_available"));

    // A short link shows whole.
    box->showBox(0, "https://s.example/x", 0);
    EXPECT_EQ(box->getLinkLabel()->getString(), "https://s.example/x");
    EXPECT_EQ(box->getPercentLabel()->getString(), "0%");
}

TEST_F(BoxShareGameTest, TheLinkedFormKeepsTheLastLinkAndPercent) {
    box->showBox(0, "https://s.example/lan", 40);
    EXPECT_TRUE(box->getEditBox()->isVisible());
    EXPECT_TRUE(box->getOkButton()->isVisible());
    EXPECT_FALSE(box->getLinkedLabel()->isVisible());
    box->showBox(BoxShareGame::kLinked, "", BoxShareGame::kPercentKept);
    EXPECT_EQ(box->getLink(), "https://s.example/lan");
    EXPECT_EQ(box->getLinkLabel()->getString(), "https://s.example/lan");
    EXPECT_EQ(box->getPercentLabel()->getString(), "40%");
    EXPECT_FALSE(box->getEditBox()->isVisible());
    EXPECT_FALSE(box->getEditPicture()->isVisible());
    EXPECT_FALSE(box->getOkButton()->isVisible());
    EXPECT_TRUE(box->getLinkedLabel()->isVisible());
    EXPECT_EQ(box->getLinkedLabel()->getTextKey(), "txt_account_connect_already");
    EXPECT_TRUE(box->getShareButton()->isVisible());

    box->closeBox();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->getShareButton()->isVisible());
}

TEST_F(BoxShareGameTest, ATypedNameShowsOnTheFieldAndOkSendsOnlyAName) {
    box->showBox(0, "https://s.example/lan", 10);
    rig.frame();
    // OK with nothing typed sends nothing.
    ASSERT_TRUE(rig.tap(box->getOkButton()));
    EXPECT_TRUE(named.empty());

    rig.typeText(box->getEditBox(), "minh_tran\n");
    EXPECT_EQ(box->getEditLabel()->getString(), "minh_tran");
    EXPECT_EQ(box->getEditLabel()->getColor(), kWhite);
    ASSERT_TRUE(rig.tap(box->getOkButton()));
    EXPECT_EQ(named, std::vector<std::string>{"minh_tran"});

    // Cleared, the grey hint comes back.
    rig.typeText(box->getEditBox(), std::string(9, '\b') + "\n");
    EXPECT_EQ(box->getEditBox()->getText(), "");
    EXPECT_EQ(box->getEditLabel()->getTextKey(), "txt_insert_share_acc");
    EXPECT_NE(box->getEditLabel()->getColor(), kWhite);
    ASSERT_TRUE(rig.tap(box->getOkButton()));
    EXPECT_EQ(named.size(), 1u);
}
