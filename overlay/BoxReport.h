// The box in which a player at a table reports other players of the table. The overlay builds
// it once, fills and shows it from the settings box; until it is drawn it records what it is
// told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "mplib/StructTaLaPlayer.h"
#include "overlay/StandInJournal.h"

class BoxReport : public engine::LayerColor, public StandInJournal {
public:
    static BoxReport* create();

    // Fills the slots from the players of the table and resets every choice.
    void showBox(std::vector<StructTaLaPlayer> players);

    std::function<void(std::string, int)> getFuncReport() const { return m_funcReport; }
    void setFuncReport(std::function<void(std::string, int)> fn) { m_funcReport = std::move(fn); }
    std::function<void()> getFuncClose() const { return m_funcClose; }
    void setFuncClose(std::function<void()> fn) { m_funcClose = std::move(fn); }

    BoxReport() = default;
    bool init() override;

private:
    std::function<void(std::string, int)> m_funcReport;
    std::function<void()> m_funcClose;
};
