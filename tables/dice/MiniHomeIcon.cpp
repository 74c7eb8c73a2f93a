// The mini-game launcher, recording what it is told.
#include "tables/dice/MiniHomeIcon.h"

#include <string>

// Notes each state change of the launcher as text, with the entry's id as a number, as in
// resetState(2), and changes no picture.
MiniHomeIcon* MiniHomeIcon::create() {
    return engine::makeNode<MiniHomeIcon>();
}

void MiniHomeIcon::joinGameSuccess(unsigned char id) {
    note("joinGameSuccess(" + std::to_string(id) + ")");
}

void MiniHomeIcon::resetState(unsigned char id) {
    note("resetState(" + std::to_string(id) + ")");
}

void MiniHomeIcon::resetStateAll() {
    note("resetStateAll");
}
