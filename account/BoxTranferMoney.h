// The older top-up screen's money-transfer box: receiver, PIN, amount and reason, with the gold
// balance and the transfer limit shown and what the receiver gets worked out as the amount is
// typed. The box checks only the amount; its transfer button hands the form to its owner, whose
// hub checks the rest and sends the PIN's digest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"
#include "shell/LobbyForms.h"

class BoxTranferMoney : public engine::Node, public engine::EditBoxDelegate {
public:
    // The fields by tag, and the transfer button's.
    static constexpr int kReceiverField = 1;
    static constexpr int kPinField = 2;
    static constexpr int kAmountField = 3;
    static constexpr int kReasonField = 4;
    static constexpr int kTransferTag = 501;
    // The client messages of an amount that is not a number, and of one that is not whole thousands.
    static constexpr int kAmountInvalid = 104;
    static constexpr int kNotThousands = 105;
    // Where the box picture waits while the box is hidden.
    static constexpr float kParkedX = 400;
    static constexpr float kParkedY = 800;

    static BoxTranferMoney* createBox();
    bool init() override;

    virtual std::function<void(StructTranferMoney)> getFuncTranferMoney() const { return m_funcTranferMoney; }
    virtual void setFuncTranferMoney(std::function<void(StructTranferMoney)> fn) {
        m_funcTranferMoney = std::move(fn);
    }
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    void showBox();
    void closeBox();
    // Empties the form after a transfer; the limit stays the hall's.
    void resetBox();
    // Whether every byte of the text is a digit (an empty text is).
    static bool isNumber(const std::string& text);
    // The transfer button's step: the form as typed to the callback.
    void transfer();

    // What the box shows (tests and the screen).
    WSprite* getBoxPicture() const { return m_box; }
    engine::EditBox* getField(int tag) const;
    engine::Label* getBalanceLabel() const { return m_balanceLabel; }
    engine::Label* getLimitLabel() const { return m_limitLabel; }
    engine::Label* getReceivedLabel() const { return m_receivedLabel; }
    WButtonSprite* getTransferButton() const { return m_transferButton; }
    WButtonSprite* getCloseButton() const { return m_closeButton; }

    BoxTranferMoney() = default;

private:
    // The amount field as a number, or its notice shown and the field emptied.
    bool _readAmount(bool wholeText, uint32_t& amount);

    std::function<void(StructTranferMoney)> m_funcTranferMoney;
    engine::Size m_window;
    WSprite* m_box = nullptr;
    engine::LayerColor* m_dim = nullptr;
    engine::Label* m_balanceLabel = nullptr;
    engine::Label* m_limitLabel = nullptr;
    engine::Label* m_receivedLabel = nullptr;
    WButtonSprite* m_transferButton = nullptr;
    WButtonSprite* m_closeButton = nullptr;
};
