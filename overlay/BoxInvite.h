// The list of players the seated player may invite to the table. The overlay builds it once and
// opens it empty; the list of invitable players fills it. Until it is drawn it records what it is
// told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"

class BoxInvite : public engine::Node, public StandInJournal {
public:
    static BoxInvite* create();

    // Shows the loading state with no rows.
    void clear();
    void setData(std::vector<StructPlayerForInvite> players);
    // Each button is visible when its text is not empty; a tap runs the function when set.
    void setButtonOne(std::string text, std::function<void()> fn);
    void setButtonTwo(std::string text, std::function<void()> fn);
    void setButtonThree(std::string text, std::function<void()> fn);

    // The labels and actions of the three buttons, as set.
    const std::string& getButtonText(int index) const { return m_buttonTexts.at(index - 1); }
    std::function<void()> getButtonAction(int index) const { return m_buttonActions.at(index - 1); }

    BoxInvite() = default;

private:
    void setButton(int index, std::string text, std::function<void()> fn);

    std::vector<std::string> m_buttonTexts = std::vector<std::string>(3);
    std::vector<std::function<void()>> m_buttonActions = std::vector<std::function<void()>>(3);
};
