// The top-up box of the tables: a card page (operator, serial, number) and an exchange page with
// the server's offers. The overlay builds it once and keeps it to the right of the screen; until
// it is drawn it records what it is told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "mplib/Records.h"
#include "overlay/StandInJournal.h"

class BoxRechacIngame : public engine::Node, public StandInJournal {
public:
    using RechacInGame = std::function<void(std::string telco, std::string serial, std::string number)>;

    static BoxRechacIngame* create();

    void showNodeRechargeGold();
    void showNodeRechargeXu();
    void setListExchangeRubToCoin(std::vector<StructXMoney> offers);
    void showExchangeItems();
    // Empties the input fields.
    void resetEdittext();

    std::function<void(std::string)> getFuncExchange() const { return m_funcExchange; }
    void setFuncExchange(std::function<void(std::string)> fn) { m_funcExchange = std::move(fn); }
    RechacInGame getFuncRechacInGame() const { return m_funcRechacInGame; }
    void setFuncRechacInGame(RechacInGame fn) { m_funcRechacInGame = std::move(fn); }

    BoxRechacIngame() = default;

private:
    std::function<void(std::string)> m_funcExchange;
    RechacInGame m_funcRechacInGame;
};
