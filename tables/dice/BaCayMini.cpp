// The floating window.
#include "tables/dice/BaCayMini.h"

BaCayMini* BaCayMini::create() {
    return engine::makeNode<BaCayMini>();
}
