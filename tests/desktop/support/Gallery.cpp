// The gallery scene.
#include "desktop/support/Gallery.h"

#include <string>

#include "engine/ClippingRect.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace testsupport {
namespace {
using namespace engine;

Sprite* place(Node* parent, const std::string& picture, float x, float y, float scale = 1) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

Label* caption(Node* parent, const std::string& text, float x, float y) {
    Label* label = Label::createWithTTF(text, "fonts/arial.ttf", 12);
    label->setAnchorPoint(Vec2(0.5f, 1));
    label->setPosition(x, y);
    label->setTextColor(Color4(220, 235, 225, 255));
    parent->addChild(label);
    return label;
}

// A card put together as the tables do: background, rank and suit in the corners, and either a
// big suit or the court figure in the middle; ranks are tinted black for suits 3 and 4.
Node* card(Node* parent, int number, int suit, float x, float y) {
    Sprite* bg = place(parent, "img_card_bg.png", x, y);
    const Size& size = bg->getContentSize();
    const Color3 rankTint = suit >= 3 ? Color3::black() : Color3::white();
    Sprite* rank = place(bg, "img_card_" + std::to_string(number) + ".png", 0, 0);
    rank->setPosition(rank->getContentSize().width / 2 + 6,
                      size.height - rank->getContentSize().height / 2 - 5);
    rank->setColor(rankTint);
    Sprite* small = place(bg, "img_card_0_" + std::to_string(suit) + ".png", 0, 0, 0.7f);
    small->setPosition(rank->getPositionX(), rank->getPositionY() - 34);
    if (number > 10) {
        int court = (number - 11) * 2 + (suit >= 3 ? 1 : 2);
        place(bg, "img_card_c_" + std::to_string(court) + ".png", size.width / 2 + 8, size.height / 2 - 14,
              0.8f);
    } else {
        place(bg, "img_card_0_" + std::to_string(suit) + ".png", size.width / 2 + 10, size.height / 2 - 20,
              1.6f);
    }
    return bg;
}
}  // namespace

void Gallery::build(Node* scene) {
    scene->addChild(LayerColor::create(Color4(kBackground, 255)));

    // A picture of each family.
    const struct {
        const char* name;
        float x, y;
    } kPictures[] = {
        {"btn_ok.png", 75, 445},
        {"img_btn_play_2.png", 215, 445},
        {"icon_mail.png", 318, 445},
        {"ico_3.png", 376, 445},
        {"img_avatar_7.png", 448, 445},
        {"spin_1.png", 520, 445},
        {"spin_2.png", 574, 445},
        {"spin_3.png", 628, 445},
        {"spin_4.png", 682, 445},
        {"txt_you_win.png", 125, 380},
        {"title_top_players.png", 355, 380},
        {"gift_card_bonus.png", 540, 380},
    };
    for (const auto& p : kPictures)
        pictures.push_back(place(scene, p.name, p.x, p.y));
    pictures.push_back(place(scene, "img_bg_lobby.png", 700, 380, 0.3f));
    caption(scene, "frames of one animation", 601, 418);

    // Cards from their parts; a face-down one turned, and a back mirrored about the vertical axis.
    card(scene, 1, 1, 60, 250);
    card(scene, 10, 3, 170, 250);
    card(scene, 13, 4, 280, 250);
    Node* marked = card(scene, 12, 2, 390, 250);
    place(marked, "img_card_eat.png", 82, 122);  // the eaten mark of a card in the own hand
    Sprite* back = place(scene, "img_card_up.png", 500, 250);
    back->setRotation(12);
    Sprite* mirrored = place(scene, "img_card_up1.png", 610, 250);
    mirrored->setRotation3D(Vec3(0, 180, 0));
    pictures.push_back(back);

    // A nine-slice stretched wider than its picture, with its corners kept.
    Scale9Sprite* box = Scale9Sprite::create("box_notice.png");
    box->setCapInsets(Rect(24, 24, 212, 112));
    box->setPreferredSize(Size(120, 150));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(730, 250);
    scene->addChild(box);
    caption(scene, "nine-slice", 730, 235);

    // Text: a bitmap font and the TrueType font, Vietnamese letters, colours per letter.
    Label* bitmap = Label::createWithBMFont("font.fnt", "Tiến lên miền Nam");
    bitmap->setAnchorPoint(Vec2(0, 0.5f));
    bitmap->setPosition(20, 140);
    bitmap->setScale(0.7f);
    bitmap->setColor(Color3(255, 214, 90));
    scene->addChild(bitmap);
    labels.push_back(bitmap);
    Label* ttf = Label::createWithTTF("Xin chào! Đánh bài vui vẻ nhé.", "fonts/arial.ttf", 20);
    ttf->setAnchorPoint(Vec2(0, 0.5f));
    ttf->setPosition(20, 98);
    for (size_t i = 0; i < 9; ++i)
        ttf->setLetterColor(i, i % 2 ? Color3(255, 120, 120) : Color3(140, 200, 255));
    scene->addChild(ttf);
    labels.push_back(ttf);

    // An edit box with its caret, and a translucent colour layer over part of the felt.
    editBox = EditBox::create(Size(220, 36), Scale9Sprite::create("box_notice.png"));
    editBox->getBackground()->setCapInsets(Rect(24, 24, 212, 112));
    editBox->setPosition(130, 40);
    editBox->setFontSize(18);
    editBox->setFontColor(Color3(250, 250, 250));
    editBox->setText("demo_player");
    scene->addChild(editBox);
    editBox->openKeyboard();
    LayerColor* layer = LayerColor::create(Color4(250, 250, 250, 70), 140, 70);
    layer->setPosition(400, 20);
    scene->addChild(layer);
    caption(scene, "colour layer", 470, 100);

    // Progress: a bar at 60 percent and a radial sweep at 70.
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("img_btn_play_2.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    bar->setPosition(340, 40);
    scene->addChild(bar);
    ProgressTimer* ring = ProgressTimer::create(Sprite::create("img_avatar_7.png"));
    ring->setPercentage(70);
    ring->setAnchorPoint(Vec2(0.5f, 0.5f));
    ring->setPosition(580, 140);
    scene->addChild(ring);

    // Clips: an inner one reaching out of its outer one shows only the overlap; two side by side
    // each show their own part; one entirely outside its outer clip shows nothing.
    ClippingRect* outer = ClippingRect::create(Rect(0, 0, 100, 80));
    outer->setPosition(660, 100);
    scene->addChild(outer);
    ClippingRect* inner = ClippingRect::create(Rect(50, 40, 100, 80));
    outer->addChild(inner);
    place(inner, "img_bg_lobby.png", 50, 40);
    ClippingRect* nowhere = ClippingRect::create(Rect(120, 0, 20, 20));
    outer->addChild(nowhere);
    place(nowhere, "icon_mail.png", 130, 10);
    clippedIn.push_back(Rect(710, 140, 50, 40));
    clippedAway.push_back(Rect(660, 100, 50, 40));  // in the outer clip, outside the inner one
    clippedAway.push_back(Rect(780, 100, 20, 20));  // the clip outside its outer one
    for (int i = 0; i < 2; ++i) {
        ClippingRect* side = ClippingRect::create(Rect(0, 0, 36, 60));
        side->setPosition(660 + 46.0f * i, 20);
        scene->addChild(side);
        place(side, i == 0 ? "btn_ok.png" : "gift_card_bonus.png", 18, 30, 1.2f);
        clippedIn.push_back(Rect(660 + 46.0f * i, 20, 36, 60));
        clippedAway.push_back(Rect(660 + 46.0f * i + 37, 22, 8, 56));  // the gap between them
    }
    caption(scene, "clips", 720, 96);
}

}  // namespace testsupport
