// One shape for every poller's table of routes: a row names a message type (a view's kWireType,
// or a name of mplib/MpTypes.h), the handler that takes it and where the row applies; a type no
// row takes logs one line.
#pragma once

#include <cstdint>
#include <iterator>

namespace mp {

// Where a row applies: in the lobby (the hub is the poller), at a table, or both.
enum RouteWhere : uint8_t { kInLobby = 1, kAtTable = 2, kAnywhere = kInLobby | kAtTable };

template <class Handler>
struct Route {
    unsigned int type;
    Handler handler;
    uint8_t where = kAnywhere;
};

// The first row of `type` that applies `here`, or null.
template <class Rows>
auto findRoute(const Rows& rows, unsigned int type, uint8_t here = kAnywhere)
    -> decltype(&*std::begin(rows)) {
    for (const auto& row : rows) {
        if (row.type == type && (row.where & here) != 0)
            return &row;
    }
    return nullptr;
}

// The one line a poller logs for a type none of its rows takes.
void logUnhandled(const char* poller, unsigned int type);

}  // namespace mp
