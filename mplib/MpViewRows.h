// The registry's rows of the views: constant arrays, one set per view table, each compiled in
// the table's own source (mplib/views/<Table>.cpp), which the registry gathers in table order.
#pragma once

#include <cstddef>
#include <memory>

#include "mplib/MpMessage.h"
#include "mplib/MpViewRegistry.h"

namespace mp::views::rows {

// One view or base as its table entry gives it.
struct Row {
    const char* name;
    const char* base;
    ViewKind kind;
    unsigned int classType;
    const unsigned int* wireTypes;
    size_t wireCount;
    bool forcedType;
    const FieldInfo* fields;
    size_t fieldCount;
    std::unique_ptr<mp::protocol::MpMessage> (*make)();
    std::unique_ptr<mp::protocol::MpMessage> (*makeOfType)(unsigned int);
};

// The rows of one table, in table order.
struct Table {
    const Row* rows;
    size_t count;
};

template <class View>
std::unique_ptr<mp::protocol::MpMessage> makeView() {
    return std::unique_ptr<mp::protocol::MpMessage>(new View());
}

template <class View>
std::unique_ptr<mp::protocol::MpMessage> makeViewOfType(unsigned int type) {
    return std::unique_ptr<mp::protocol::MpMessage>(new View(type));
}

// The tables, declared from the list of every table.
#define MP_VIEW_TABLE(Name) extern const Table Name;
#include "mplib/views/All.def"
#undef MP_VIEW_TABLE

}  // namespace mp::views::rows
