// The floating window.
#include "tables/dice/TaiXiuMini.h"

TaiXiuMini* TaiXiuMini::create() {
    return engine::makeNode<TaiXiuMini>();
}
