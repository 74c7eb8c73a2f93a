// One table of a tournament in the tournament screen's tables views: its title, four rows of
// name, place and win or lose mark, the bracket's connectors, and a tap that sits the player at
// the table (or lets him watch it) while it is still being played.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "kit/WSprite.h"

// One table of a tournament's round, as the tables answer lists it.
struct StructTableTournamentInfo {
    int number = 0;
    std::string name1;
    std::string name2;
    std::string name3;
    std::string name4;
    unsigned char state = 0;  // 0: still playing
    uint32_t tableId = 0;     // 0 when absent
};

class TableMatch : public WSprite {
public:
    using JoinCallback = std::function<void(uint32_t tableId, bool join)>;
    static constexpr int kRows = 4;

    static TableMatch* create();
    bool init() override;

    // Shows the record as table `index` (shown from 1); mode 4 marks the rows whose names the
    // winners text holds, any other mode the first two rows of a finished table.
    void loadTableInfo(unsigned char index, StructTableTournamentInfo record, unsigned char mode,
                       std::string winners);
    // The bracket's connectors: kind 1 the final's, kind 2 a semi-final's.
    void createMatchForTable(unsigned char kind, unsigned char index);
    // The podium of a finished final.
    void resetIconForFinalTable();
    // Shows no record: every row "?" and no tap.
    void showEmpty();

    virtual int getId() const { return m_id; }
    virtual void setId(int id) { m_id = id; }
    virtual std::vector<engine::Label*> getLstName() const { return m_lstName; }
    virtual void setLstName(std::vector<engine::Label*> labels) { m_lstName = std::move(labels); }
    virtual std::vector<engine::Label*> getLstOder() const { return m_lstOder; }
    virtual void setLstOder(std::vector<engine::Label*> labels) { m_lstOder = std::move(labels); }
    virtual std::vector<WSprite*> getLstStatusImg() const { return m_lstStatusImg; }
    virtual void setLstStatusImg(std::vector<WSprite*> marks) { m_lstStatusImg = std::move(marks); }
    virtual JoinCallback getFuncJoinTableToViewMatch() const { return m_funcJoinTableToViewMatch; }
    virtual void setFuncJoinTableToViewMatch(JoinCallback fn) { m_funcJoinTableToViewMatch = std::move(fn); }

    uint32_t getTableId() const { return m_tableId; }
    engine::Label* getTitle() const { return m_title; }
    bool isTakingTaps() const { return m_takesTaps; }

    TableMatch() = default;

private:
    void _setTaps(bool on);
    std::string _titleText(int number) const;

    int m_id = 0;
    uint32_t m_tableId = 0;
    bool m_takesTaps = false;
    engine::Label* m_title = nullptr;
    std::vector<engine::Label*> m_lstName;
    std::vector<engine::Label*> m_lstOder;
    std::vector<WSprite*> m_lstStatusImg;
    JoinCallback m_funcJoinTableToViewMatch;
};
