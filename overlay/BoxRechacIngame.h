// The top-up box of the tables: a card page (operator, serial, number) and an exchange page with
// the server's offers in a horizontal list. The box darkens the whole screen and takes every touch
// while it shows. The overlay builds it once, keeps it hidden to the right of the screen and binds
// its two callbacks; the box hands the card or the chosen offer on and never talks to the server.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClippingRect.h"
#include "engine/EditBox.h"
#include "engine/Input.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "kit/WTextButton.h"
#include "mplib/Records.h"

class BoxRechacIngame : public engine::LayerColor, public engine::EditBoxDelegate {
public:
    using RechacInGame = std::function<void(std::string telco, std::string serial, std::string number)>;

    // The card operators, in the order of their choices.
    static constexpr int kOperatorCount = 3;
    // Tags: the serial and number fields; inside an operator choice, its mark and its caption;
    // every offer row.
    static constexpr int kSerialTag = 1;
    static constexpr int kNumberTag = 2;
    static constexpr int kMarkTag = 1;
    static constexpr int kCaptionTag = 2;
    static constexpr int kOfferRowTag = 1;
    // Both fields take at most this many characters; the checks want at least the minimum.
    static constexpr int kFieldMaxLength = 15;
    static constexpr size_t kFieldMinLength = 8;
    // The offer view and the rows in it.
    static constexpr float kViewWidth = 535;
    static constexpr float kViewHeight = 310;
    static constexpr float kRowScale = 0.7f;
    static constexpr float kRowWidth = 145;
    static constexpr float kRowSpacing = 1.2f;
    static constexpr float kRowY = 175;

    static BoxRechacIngame* create();
    bool init() override;
    void initBox();

    virtual std::vector<StructXMoney> getListExchangeRubToCoin() { return m_listExchange; }
    virtual void setListExchangeRubToCoin(std::vector<StructXMoney> offers) {
        m_listExchange = std::move(offers);
    }
    virtual std::function<void(std::string)> getFuncExchange() const { return m_funcExchange; }
    virtual void setFuncExchange(std::function<void(std::string)> fn) { m_funcExchange = std::move(fn); }
    virtual RechacInGame getFuncRechacInGame() const { return m_funcRechacInGame; }
    virtual void setFuncRechacInGame(RechacInGame fn) { m_funcRechacInGame = std::move(fn); }

    // Each page shows by standing at (0, 0); the other waits at (window width, 0).
    void showNodeRechargeGold();
    void showNodeRechargeXu();
    // Rebuilds the offer view from the offer list, in order.
    void showExchangeItems();
    // Closes the box and asks the player to confirm the offer; OK hands its id on.
    void showConfirmExchange(StructXMoney offer);
    void radioClicked(unsigned char index);
    // Checks the card page and hands operator, serial and number on.
    void btnAgreeClicked();
    // Closes the box and empties both fields.
    void btnIgnoreClicked();
    // Empties both fields.
    void resetEdittext();
    // Every character a decimal digit; an empty text counts.
    static bool isNumber(const char* text);

    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox*) override {}
    // A visible box takes every touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}

    // The pieces, for the overlay and for tests.
    WSprite* getFrame() const { return m_frame; }
    engine::Node* getNodeRechargeGold() const { return m_nodeRechargeGold; }
    engine::Node* getNodeRechargeXu() const { return m_nodeRechargeXu; }
    engine::EditBox* getSerialField() const { return m_serialField; }
    engine::EditBox* getNumberField() const { return m_numberField; }
    WButtonSprite* getOperator(int index) const { return m_operators[index]; }
    WButtonSprite* getAgreeButton() const { return m_btnAgree; }
    WButtonSprite* getIgnoreButton() const { return m_btnIgnore; }
    WButtonSprite* getCloseButton() const { return m_btnClose; }
    engine::ScrollView* getOfferView() const { return m_offerView; }
    // The operator text of the first chosen operator, empty when none is chosen.
    std::string selectedTelco() const;

    BoxRechacIngame() = default;

private:
    void buildCardPage();
    void buildExchangePage();
    engine::EditBox* addField(int tag, float y, const char* placeholderKey);
    WButtonSprite* addButton(engine::Node* page, const char* picture, const char* captionKey, float x,
                             std::function<void()> press);
    void hideBox();

    std::vector<StructXMoney> m_listExchange;
    std::function<void(std::string)> m_funcExchange;
    RechacInGame m_funcRechacInGame;
    WSprite* m_frame = nullptr;
    WButtonSprite* m_btnAgree = nullptr;
    WButtonSprite* m_btnIgnore = nullptr;
    WButtonSprite* m_btnClose = nullptr;
    std::array<WButtonSprite*, kOperatorCount> m_operators{};
    engine::EditBox* m_numberField = nullptr;
    engine::EditBox* m_serialField = nullptr;
    engine::Node* m_nodeRechargeGold = nullptr;
    engine::Node* m_nodeRechargeXu = nullptr;
    engine::ScrollView* m_offerView = nullptr;
    engine::Size m_windowSize;
    engine::RefPtr<engine::TouchListener> m_listener;
};
