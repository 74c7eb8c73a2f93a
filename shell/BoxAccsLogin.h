// The login screen's box of the accounts saved on this device: one row a saved account with its
// kind's icon and name, a tap signs in with it, a delete empties its slot. It reads and edits the
// saved-accounts keys of the stored settings and never talks to the server: its one callback is
// bound by the login screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/ScrollView.h"

class BoxAccsLogin : public engine::LayerColor {
public:
    using FuncLogin = std::function<void(std::string userName, std::string password)>;

    // Account kinds, the value under "TAG_USER_TYPE_%d"; 0 marks a deleted entry.
    enum Kind { kDeleted = 0, kOwn = 1, kFacebook = 2, kGoogle = 3 };

    // The scroll view, the height of a row and the distance between rows.
    static constexpr float kViewWidth = 464;
    static constexpr float kViewHeight = 255;
    static constexpr float kRowHeight = 55;
    static constexpr float kRowStep = 60.5f;
    // The tag of each row's name label.
    static constexpr int kNameTag = 10;

    static BoxAccsLogin* create();
    bool initBox();

    virtual FuncLogin getFuncLogin() { return m_funcLogin; }
    virtual void setFuncLogin(FuncLogin fn) { m_funcLogin = std::move(fn); }

    // Rebuilds the rows from the stored settings; with no row left the box hides itself.
    void showBoxAccs();
    void btnCloseClicked();
    // The box's own touch listener: it swallows every touch while the box is visible.
    bool touchBegan(engine::Touch* touch, engine::Event* event);
    // Replaces the node's children by a "font.fnt" label of the text in its middle.
    void setTextForButton(engine::Node* node, const std::string& text);

    engine::ScrollView* getScrollView() const { return m_scrollView; }
    const std::vector<engine::Label*>& getNameLabels() const { return m_nameLabels; }

    BoxAccsLogin() = default;
    ~BoxAccsLogin() override;

private:
    void _buildRow(int slot, int row, float contentHeight);
    void _rowTapped(int slot);
    void _deleteTapped(int slot);
    // Hidden and moved aside by `shift` screen widths.
    void _hide(float shift);

    FuncLogin m_funcLogin;
    engine::Size m_screenSize;
    engine::ScrollView* m_scrollView = nullptr;
    std::vector<engine::Label*> m_nameLabels;
    engine::RefPtr<engine::TouchListener> m_listener;
};
