// The jackpot icon of a card table: a button that slides open, to its left, a box with the
// game's jackpot amount and two buttons, the jackpot help and the jackpot winners.
#pragma once

#include <string>

#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "kit/WButtonSprite.h"

class IconHuInGame : public WButtonSprite {
public:
    static constexpr const char* kBoxPicture = "img_huingame_boxeffect.png";
    static constexpr const char* kIconPicture = "img_iconhumainscene.png";
    static constexpr const char* kHelpPicture = "img_huingame_help.png";
    static constexpr const char* kWinnersPicture = "img_huingame_archievement.png";
    static constexpr const char* kStarPicture = "img_star.png";
    // The slide of the box and the icon, in seconds.
    static constexpr float kSlideSeconds = 0.3f;
    // The request for the jackpot winners; the overlay takes its answer.
    static constexpr unsigned int kWinnersRequest = 213;

    static IconHuInGame* create();
    bool init() override;
    void initIcon();

    // Shows the amount as dotted money text in the box.
    void reloadBalance(unsigned int amount);
    // Opens or closes the box.
    void btnArrowclicked();
    // Toggles the box, then the overlay's jackpot help.
    void loadHelp();
    // Toggles the box, then asks the hall for the jackpot winners behind the waiting indicator.
    void loadArchievement();

    // The widgets (tests).
    bool isOpen() const { return m_isOpen; }
    engine::Sprite* getBox() const { return m_box; }
    engine::Label* getAmountLabel() const { return m_amount; }
    WButtonSprite* getIconButton() const { return m_icon; }
    WButtonSprite* getHelpButton() const { return m_help; }
    WButtonSprite* getWinnersButton() const { return m_winners; }
    engine::ParticleSystem* getStars() const { return m_stars; }

    IconHuInGame() = default;

private:
    engine::Sprite* m_box = nullptr;
    engine::Label* m_amount = nullptr;
    WButtonSprite* m_icon = nullptr;
    WButtonSprite* m_help = nullptr;
    WButtonSprite* m_winners = nullptr;
    engine::ParticleSystem* m_stars = nullptr;
    bool m_isOpen = false;
};
