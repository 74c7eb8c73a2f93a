// The floating window.
#include "tables/dice/PokerMini.h"

PokerMini* PokerMini::create() {
    return engine::makeNode<PokerMini>();
}
