// The reward detail box: an item reward's picture, name and price over five delivery fields (full
// name, address, phone, identity number, e-mail), shown as values and typed in edit boxes after
// the edit button. Its claim hands the reward's code and the five texts, type 1, to its owner's
// callback; it checks only the gold against the price, the hub checks the fields. Modal while
// shown; parked outside the screen after close.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "account/RewardItemImg.h"
#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "mplib/Records.h"
#include "shell/LobbyForms.h"

class BoxReward : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    static constexpr int kRows = 5;
    // The claim's type: an item delivered.
    static constexpr unsigned char kItemType = 1;
    static constexpr const char* kFirstPicture = "img_reward_2_2.png";
    static constexpr const char* kTitle = "img_reward_title.png";
    // The title while the VIP reward catalogue is off.
    static constexpr const char* kTitleCatalogueOff = "img_reward_title2.png";

    static BoxReward* create();
    bool init() override;

    void showItemDetail(const StructRewardVIP& reward);
    void btnEditClicked();
    void btnCloseClicked();
    void btnRewardClicked();
    // Hidden and moved out of the screen, the rows hidden too: what close does, without its click.
    void park();
    static void setTextForButton(engine::Node* node, const std::string& text);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch*, engine::Event*) {}
    virtual void onTouchEnded(engine::Touch*, engine::Event*) {}
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;
    virtual std::function<void(unsigned char, StructTakeReward)> getfuncReward() const {
        return m_funcReward;
    }
    virtual void setfuncReward(std::function<void(unsigned char, StructTakeReward)> fn) {
        m_funcReward = std::move(fn);
    }

    // The pieces, for tests; rows 1 to 5.
    WSprite* getTitle() const { return m_title; }
    RewardItemImg* getPicture() const { return m_picture; }
    engine::Label* getNameLabel() const { return m_name; }
    engine::Label* getPriceLabel() const { return m_price; }
    engine::Label* getValue(int row) const { return m_values[row - 1]; }
    engine::EditBox* getEditBox(int row) const { return m_boxes[row - 1]; }
    WButtonSprite* getEditButton() const { return m_editButton; }
    WButtonSprite* getCloseButton() const { return m_closeButton; }
    WButtonSprite* getRewardButton() const { return m_rewardButton; }
    uint32_t getPrice() const { return m_priceValue; }
    const std::string& getCode() const { return m_code; }
    // Whether the rows show their edit boxes.
    bool isEditing() const { return !m_editButton->isVisible(); }

    BoxReward() = default;

private:
    void initBox();
    void _setTitle();
    // Display mode: the values shown, the edit boxes hidden, the edit button back.
    void _showValues();

    engine::Size m_windowSize;
    WSprite* m_background = nullptr;
    WSprite* m_root = nullptr;
    WSprite* m_title = nullptr;
    WButtonSprite* m_closeButton = nullptr;
    WButtonSprite* m_editButton = nullptr;
    WButtonSprite* m_rewardButton = nullptr;
    RewardItemImg* m_picture = nullptr;
    engine::Label* m_name = nullptr;
    engine::Label* m_price = nullptr;
    engine::Label* m_values[kRows] = {};
    engine::EditBox* m_boxes[kRows] = {};
    uint32_t m_priceValue = 0;
    std::string m_code;
    // The floating mini-game launcher stands over the edit button: hidden while the box shows.
    bool m_launcherHidden = false;
    std::function<void(unsigned char, StructTakeReward)> m_funcReward;
};
