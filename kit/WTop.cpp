// The score table over engine::Settings.
#include "kit/WTop.h"

#include <algorithm>

#include "engine/ResetRegistry.h"
#include "engine/Settings.h"

namespace {
// Ranks names by score in memory and moves them to and from the settings as numbered pairs of
// keys. A read replaces the whole list, an insert changes memory only, and a score reaches the
// settings when saveUserData runs. The lookups sort first, so the positions they give match the
// places that a save would write.
WTop* g_instance = nullptr;

std::string nameKey(int place) {
    return "TOP_NAME_" + std::to_string(place);
}
std::string scoreKey(int place) {
    return "TOP_SCORE_" + std::to_string(place);
}
}  // namespace

WTop* WTop::getInstance() {
    return engine::makeOnce(g_instance, "WTop", [] {
        auto* top = new WTop();
        top->setTopNumber(5);
        top->_readUserData();
        return top;
    });
}

int WTop::getTopNumber() {
    return m_topNumber;
}

void WTop::setTopNumber(int n) {
    // An unchanged number leaves before the read, so inserted but unsaved scores survive. A
    // changed one drops them, because the read clears the list.
    if (n == m_topNumber)
        return;
    m_topNumber = n;
    _readUserData();
}

void WTop::_readUserData() {
    const engine::Settings& settings = engine::Settings::instance();
    m_list.clear();
    for (int place = 1; place <= m_topNumber; ++place)
        m_list.push_back({settings.getString(nameKey(place)), settings.getInt(scoreKey(place))});
}

void WTop::_sortUserData() {
    // Stable, so equal scores keep their order: a new 50 lands below an older 50.
    std::stable_sort(m_list.begin(), m_list.end(),
                     [](const libs::TopUser& a, const libs::TopUser& b) { return a.score > b.score; });
}

void WTop::insertScore(std::string name, int score) {
    m_list.push_back({std::move(name), score});
    _sortUserData();
}

void WTop::saveUserData() {
    _sortUserData();
    engine::Settings& settings = engine::Settings::instance();
    for (int place = 1; place <= m_topNumber; ++place) {
        // With three entries and five places, places 4 and 5 are overwritten, so old values there
        // do not return at the next read. Entries past the top number are not written.
        const bool listed = static_cast<size_t>(place) <= m_list.size();
        settings.setString(nameKey(place), listed ? m_list[place - 1].name : std::string());
        settings.setInt(scoreKey(place), listed ? m_list[place - 1].score : 0);
    }
}

int WTop::lowestIndexOf(const std::string& name) {
    _sortUserData();
    if (name.empty())
        return -1;
    // A name at indexes 1 and 3 gives 3, its lowest score.
    for (int i = static_cast<int>(m_list.size()) - 1; i >= 0; --i) {
        if (m_list[i].name == name)
            return i;
    }
    return -1;
}

int WTop::getPositionByName(std::string name) {
    // The -1 of a missing name becomes 0, which is no valid position.
    return lowestIndexOf(name) + 1;
}

int WTop::getScoreByName(std::string name) {
    const int index = lowestIndexOf(name);
    return index < 0 ? 0 : m_list[index].score;
}

std::string WTop::getNameByPosition(int position) {
    _sortUserData();
    if (position < 1 || static_cast<size_t>(position) > m_list.size())
        return std::string();
    return m_list[position - 1].name;
}
