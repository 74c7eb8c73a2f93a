// The modal box in which a player at a table reports other players of the table for one of two
// reasons. The overlay builds it once, fills and shows it from the settings box and wires its two
// callbacks; the box itself sends nothing, it collects the choice, checks it and hands it over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "kit/Avatar.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/StructTaLaPlayer.h"

class BoxReport : public engine::LayerColor {
public:
    static constexpr int kSlots = 6;
    // A name of this many characters or more is cut.
    static constexpr size_t kCutFrom = 8;
    // Tags: a reason button's label and tick, a check box's tick.
    static constexpr int kLabelTag = 1;
    static constexpr int kReasonTickTag = 2;
    static constexpr int kCheckTickTag = 1;
    static constexpr uint8_t kDimmed = 100;

    static BoxReport* create();
    bool init() override;

    // Fills the slots from the players of the table (at most six) and resets every choice.
    void showBox(std::vector<StructTaLaPlayer> players);
    // Leaves only a plain close button.
    void hideButton();
    // A name of 8 or more characters (code points, never bytes) becomes its first 7 and "...".
    static std::string cutUserName(const std::string& name);

    void btnCheckboxClicked(WButtonSprite* checkBox, engine::Label* label);
    void btnBaoClicked(WButtonSprite* button);
    void btnReportClicked();
    void btnIgnoreClicked();

    virtual int getItemId() const { return m_itemId; }
    virtual void setItemId(int id) { m_itemId = id; }
    virtual std::function<void(std::string, int)> getFuncReport() const { return m_funcReport; }
    virtual void setFuncReport(std::function<void(std::string, int)> fn) { m_funcReport = std::move(fn); }
    virtual std::function<void()> getFuncClose() const { return m_funcClose; }
    virtual void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }
    // A visible box takes every touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}

    // The pieces, for tests.
    WSprite* getBackground() const { return m_background; }
    WButtonSprite* getCheckBox(int slot) const { return m_checkBoxes[static_cast<size_t>(slot)]; }
    Avatar* getAvatar(int slot) const { return m_avatars[static_cast<size_t>(slot)]; }
    engine::Label* getName(int slot) const { return m_names[static_cast<size_t>(slot)]; }
    WButtonSprite* getReason(int index) const { return index == 0 ? m_firstReason : m_secondReason; }
    WButtonSprite* getReportButton() const { return m_reportButton; }
    WButtonSprite* getCloseButton() const { return m_closeButton; }
    const std::vector<StructTaLaPlayer>& getPlayers() const { return m_players; }

    BoxReport() = default;

private:
    void initBox();
    WButtonSprite* addReason(float x, const std::string& key);
    WButtonSprite* addBottomButton(const std::string& picture, const std::string& key, float dx);
    static bool ticked(const WButtonSprite* reason);

    std::function<void(std::string, int)> m_funcReport;
    std::function<void()> m_funcClose;
    WSprite* m_background = nullptr;
    WButtonSprite* m_reportButton = nullptr;
    WButtonSprite* m_closeButton = nullptr;
    WButtonSprite* m_firstReason = nullptr;
    WButtonSprite* m_secondReason = nullptr;
    std::vector<WButtonSprite*> m_checkBoxes;
    std::vector<Avatar*> m_avatars;
    std::vector<engine::Label*> m_names;
    std::vector<WButtonSprite*> m_buttons;
    std::vector<StructTaLaPlayer> m_players;
    engine::Size m_windowSize;
    int m_itemId = 0;
};
