// The share page of the gifts screen, over the whole screen: the player's share link with a share
// button that hands the whole link to the platform, the share progress in percent, and an entry
// row for the name of the account that brought the player, confirmed with OK. Once linked, the
// row gives way to a label saying so. The box never talks to the server: its owner forwards the
// OK text and feeds the answers back through showBox.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/EditBox.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "kit/WButtonSprite.h"
#include "kit/WSprite.h"

class BoxShareGame : public engine::Node, public engine::EditBoxDelegate {
public:
    using TextCallback = std::function<void(std::string)>;
    static constexpr int kPercentTag = 100;
    // The percent that leaves the shown percent as it is.
    static constexpr uint8_t kPercentKept = 101;
    static constexpr int kLinked = 1;
    // A link wider than the row shows this many bytes and "...".
    static constexpr size_t kShownLink = 50;
    static constexpr int kAccountLength = 15;
    static constexpr const char* kAccountBoxName = "share_account";

    static BoxShareGame* createBox();
    void initBox();

    void showBox(int state, const std::string& link, uint8_t percent);
    void closeBox();
    // OK runs it with the typed text when there is one.
    void setOntouch(TextCallback fn) { m_funcOk = std::move(fn); }
    // Replaces the share button's own road: the callback gets the stored link.
    void setOntouchShareLink(TextCallback fn);

    // Run by the close button.
    std::function<void()> funcClose;

    void editBoxTextChanged(engine::EditBox*, const std::string&) override {}
    void editBoxReturn(engine::EditBox* box) override;
    // Takes the touch exactly while the box is visible.
    bool onTouchBegan(engine::Touch*, engine::Event*) { return isVisible(); }
    void onTouchMoved(engine::Touch*, engine::Event*) {}
    void onTouchEnded(engine::Touch*, engine::Event*) {}

    // --- The pieces, for tests ---
    const std::string& getLink() const { return m_link; }
    engine::EditBox* getEditBox() const { return m_editBox; }
    WSprite* getEditPicture() const { return m_editPicture; }
    engine::Label* getEditLabel() const { return m_editLabel; }
    WButtonSprite* getOkButton() const { return m_ok; }
    WButtonSprite* getShareButton() const { return m_share; }
    WButtonSprite* getCloseButton() const { return m_close; }
    engine::Label* getShareCaption() const { return m_shareCaption; }
    engine::Label* getLinkLabel() const { return m_linkLabel; }
    engine::Label* getLinkedLabel() const { return m_linkedLabel; }
    engine::Label* getRewardNote() const { return m_rewardNote; }
    // Null until the first showBox.
    engine::Label* getPercentLabel() const;

    BoxShareGame() = default;

private:
    // The platform's share of the stored link; the toast says so where it did not take it.
    void shareLink();
    void fitShareRow();

    std::string m_link;
    TextCallback m_funcOk;
    engine::Size m_size;
    WButtonSprite* m_close = nullptr;
    engine::EditBox* m_editBox = nullptr;
    WSprite* m_editPicture = nullptr;
    engine::Label* m_editLabel = nullptr;
    WButtonSprite* m_ok = nullptr;
    engine::Label* m_rewardNote = nullptr;
    engine::Label* m_shareCaption = nullptr;
    engine::Label* m_linkLabel = nullptr;
    WButtonSprite* m_share = nullptr;
    engine::Label* m_linkedLabel = nullptr;
};
