// The crowded card table.
#include "desktop/support/BusyTable.h"

#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace testsupport {
namespace {
using namespace engine;

Sprite* place(Node* parent, const std::string& picture, float x, float y, float scale = 1) {
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    parent->addChild(sprite);
    return sprite;
}

Label* text(Node* parent, const std::string& words, float size, float x, float y, const Color3& colour) {
    Label* label = Label::createWithTTF(words, "fonts/arial.ttf", size);
    label->setPosition(x, y);
    label->setTextColor(Color4(colour, 255));
    parent->addChild(label);
    return label;
}

std::string money(long value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += '.';
        out += digits[i];
    }
    return out;
}

// A card as the tables compose it: 6 sprites, ranks tinted black for suits 3 and 4, the bottom
// corner turned half a turn.
Sprite* card(Node* parent, int number, int suit, float x, float y, float scale) {
    Sprite* bg = place(parent, "img_card_bg.png", x, y, scale);
    const Color3 tint = suit >= 3 ? Color3::black() : Color3::white();
    const std::string rank = "img_card_" + std::to_string(number) + ".png";
    const std::string pip = "img_card_0_" + std::to_string(suit) + ".png";
    place(bg, rank, 20, 118)->setColor(tint);
    place(bg, pip, 20, 90, 0.6f);
    Sprite* bottom = place(bg, rank, 80, 22);
    bottom->setColor(tint);
    bottom->setRotation(180);
    place(bg, pip, 80, 50, 0.6f)->setRotation(180);
    if (number > 10)
        place(bg, "img_card_c_" + std::to_string((number - 11) * 2 + (suit >= 3 ? 1 : 2)) + ".png", 54, 68,
              0.8f);
    else
        place(bg, pip, 56, 66, 1.5f);
    return bg;
}
}  // namespace

void BusyTable::build(Node* scene) {
    int items = 0;
    place(scene, "img_bg_lobby.png", 400, 240, 2);  // the felt
    ++items;

    // Chips and marks about the table: icons at two sizes (100 items).
    const char* icons[] = {"icon_mail.png", "ico_3.png", "img_card_deck.png", "img_card_eat.png"};
    for (int i = 0; i < 100; ++i, ++items) {
        float x = static_cast<float>(24 + (i * 67) % 760), y = static_cast<float>(24 + (i * 113) % 440);
        place(scene, icons[i % 4], x, y, i % 2 ? 0.6f : 0.75f);
    }

    // 30 avatars with a name and a balance (90 items).
    for (int i = 0; i < 30; ++i, items += 3) {
        float x = static_cast<float>(30 + (i * 131) % 740), y = static_cast<float>(40 + (i * 71) % 400);
        place(scene, "img_avatar_7.png", x, y, 0.8f);
        text(scene, "Player " + std::to_string(i + 1), 14, x, y - 36, Color3(255, 255, 255));
        text(scene, money(1234567L * (i + 1)), 13, x, y - 50, Color3(255, 214, 90));
    }

    // 60 buttons with their captions (120 items).
    const char* buttons[] = {"btn_ok.png", "img_btn_play_2.png"};
    const char* captions[] = {"OK", "Play", "Ready", "Leave", "Invite", "Deal"};
    for (int i = 0; i < 60; ++i, items += 2) {
        float x = static_cast<float>(70 + (i * 89) % 660), y = static_cast<float>(30 + (i * 43) % 420);
        place(scene, buttons[i % 2], x, y, i % 3 == 0 ? 0.8f : 1.0f);
        text(scene, captions[i % 6], 18, x, y, Color3(255, 255, 255));
    }

    // Lines of table text: chat, bets, the pot (the rest but the cards).
    const int cardSprites = 24 * 10 * 6;
    for (int i = 0; items < kItems - cardSprites; ++i, ++items) {
        float x = static_cast<float>(90 + (i * 53) % 620), y = static_cast<float>(12 + (i * 37) % 460);
        std::string words = i % 3 == 0   ? "Bet " + money(5000L * (i + 1))
                            : i % 3 == 1 ? "Player " + std::to_string(i) + ": good game!"
                                         : "Pot " + money(250000L + 1000L * i);
        text(scene, words, i % 2 ? 14.0f : 16.0f, x, y, Color3(230, 240, 235));
    }

    // On top, as while they are dealt: 24 hands of 10 overlapping half-size cards, 4 across and
    // 6 down (1,440 sprites).
    for (int hand = 0; hand < 24; ++hand) {
        const float x0 = static_cast<float>(28 + (hand % 4) * 200);
        const float y0 = static_cast<float>(40 + (hand / 4) * 80);
        Sprite* last = nullptr;
        for (int i = 0; i < 10; ++i, items += 6) {
            int n = hand * 10 + i;
            last = card(scene, n % 13 + 1, n % 4 + 1, x0 + 15.0f * static_cast<float>(i), y0, 0.5f);
        }
        uncovered.push_back(last);
    }
}

}  // namespace testsupport
