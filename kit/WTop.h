// A small high-score table kept in the stored settings: a fixed number of places, each a name
// and a score, sorted by score, highest first.
#pragma once

#include <string>
#include <vector>

namespace libs {
struct TopUser {
    std::string name;
    int score = 0;
};
}  // namespace libs

class WTop {
public:
    // The first call sets the top number to 5 (reading the stored places).
    static WTop* getInstance();
    virtual ~WTop() = default;

    virtual int getTopNumber();
    // A new number is kept and the places are read again.
    void setTopNumber(int n);
    // The list becomes places 1 to the top number from the stored settings ("TOP_NAME_%d",
    // "TOP_SCORE_%d"; empty and 0 when absent).
    void _readUserData();
    void _sortUserData();
    // Appends and sorts; the list may grow past the top number.
    void insertScore(std::string name, int score);
    // Writes places 1 to the top number; places beyond the list are written empty with 0.
    void saveUserData();
    // 1-based, looking from the end of the list (the lowest place of a repeated name); 0 for an
    // empty name or one not in the list.
    int getPositionByName(std::string name);
    // The score at that same place, or 0.
    int getScoreByName(std::string name);
    // The name at the 1-based position, or an empty text outside 1 to the list's size.
    std::string getNameByPosition(int position);

private:
    WTop() = default;
    // The 0-based index of the lowest place with the name, or -1.
    int lowestIndexOf(const std::string& name);

    int m_topNumber = 0;
    std::vector<libs::TopUser> m_list;
};
