// The mail box's stand-in.
#include "account/BoxMail.h"

#include "engine/LayerColor.h"
#include "engine/Stage.h"

namespace {
const engine::Color4 kPanel(12, 22, 38, 230);
const engine::Size kPanelSize(460, 260);

engine::Label* line(engine::Node* parent, float y) {
    engine::Label* label = engine::Label::createWithBMFont("font.fnt", "");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(0.45f);
    label->setPosition(0, y);
    parent->addChild(label);
    return label;
}
}  // namespace

BoxMail* BoxMail::create() {
    return engine::makeNode<BoxMail>();
}

bool BoxMail::init() {
    if (!engine::Node::init())
        return false;
    engine::LayerColor* panel = engine::LayerColor::create(kPanel, kPanelSize.width, kPanelSize.height);
    panel->setPosition(-kPanelSize.width / 2, -kPanelSize.height / 2);
    addChild(panel, -1);
    m_receiver = line(this, 60);
    m_title = line(this, 20);
    const engine::Size window = engine::Stage::instance().getVisibleSize();
    setPosition(window.width / 2, window.height / 2);
    setVisible(false);
    return true;
}

void BoxMail::showMail(const StructMail& mail) {
    m_mail = mail;
    m_receiver->setString(mail.receiverName);
    m_title->setString(mail.title);
    setVisible(true);
}
