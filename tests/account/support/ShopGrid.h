// What the shop's tests read off the screen: the cells of the grid's shown rows and how often the
// click sound played.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/TableView.h"

namespace shop_grid {

// The cells of the shown rows, top row first, left to right.
template <class Cell>
std::vector<Cell*> shownCells(const engine::TableView* table) {
    std::vector<Cell*> found;
    for (ssize_t row : table->getShownIndexes()) {
        for (engine::Node* background : table->cellAtIndex(row)->getChildren()) {
            for (engine::Node* child : background->getChildren()) {
                if (auto* cell = dynamic_cast<Cell*>(child))
                    found.push_back(cell);
            }
        }
    }
    return found;
}

// The shown cell of that id, or null.
template <class Cell>
Cell* shownCell(const engine::TableView* table, int id) {
    for (Cell* cell : shownCells<Cell>(table)) {
        if (cell->getId() == id)
            return cell;
    }
    return nullptr;
}

inline int clicks(const engine::RecordingAudio& audio) {
    const std::vector<std::string> lines = audio.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("snd_button_clicked.mp3") != std::string::npos;
    }));
}

}  // namespace shop_grid
