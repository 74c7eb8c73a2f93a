// The login tests' fixture.
#include "shell/support/LoginFixture.h"

#include "engine/Scene.h"
#include "engine/Settings.h"
#include "kit/TextFormat.h"
#include "kit/WButtonSprite.h"
#include "kit/WEncrypt.h"
#include "kit/WXmlReader.h"
#include "overlay/BoxDialog.h"

namespace login_test {

// Prepares a test with the overlay on the rig's scene and a scripted platform that reports a
// network, then lets it read and tap the message box and plant saved accounts in the settings.
// SetUp must have run before message() or press(), since both go through `top`.
void LoginFixture::SetUp() {
    WXmlReader::getInstance()->preload("strings.xml");
    host = &platform::ScriptedHost::install();
    host->answer("isNetwork", "1");
    top = TopLayer::getInstance();
    rig.scene()->addChild(top, 10);
}

std::string LoginFixture::text(const std::string& key) {
    return WXmlReader::getInstance()->getNodeTextByTagName(key);
}

std::string LoginFixture::message() const {
    BoxDialog* box = top->getBoxDialog();
    return box->isVisible() ? box->getMessageLabel()->getString() : std::string();
}

// A failed tap is a fatal failure, but it returns only from this helper; the calling test goes on
// unless it checks for it.
void LoginFixture::press(int index) {
    ASSERT_TRUE(rig.tap(top->getBoxDialog()->getButton(index)));
}

void LoginFixture::saveAccount(int slot, const std::string& name, const std::string& password, int kind) {
    engine::Settings& settings = engine::Settings::instance();
    settings.setString(TextFormat::fill("TAG_USER_%d", slot), name);
    settings.setString(TextFormat::fill("TAG_PASS_%d", slot), WEncrypt::Base64::base64_encode(password));
    settings.setInt(TextFormat::fill("TAG_USER_TYPE_%d", slot), kind);
    // The highest slot only ever rises: saving slot 3 and then slot 2 leaves it at 3.
    if (settings.getInt("TAG_MAX_ACC") < slot)
        settings.setInt("TAG_MAX_ACC", slot);
}

}  // namespace login_test
