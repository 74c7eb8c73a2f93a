// The registry of typed views, built from the view tables: every view with its kind, types and
// fields, and which views read a given wire type (for dispatchers and the test server).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mplib/MpMessage.h"

namespace mp::views {

enum class ViewKind { Base, Request, Notify, Response };

struct FieldInfo {
    const char* setter;
    const char* getter;
    unsigned int tag;
    const char* kind;   // the kind as the table spells it
    bool returnsValue;  // the getter returns the value instead of filling an output
};

struct ViewInfo {
    const char* name;
    const char* base;
    ViewKind kind;
    unsigned int classType;                              // what the default constructor creates; 0 for bases
    std::vector<unsigned int> wireTypes;                 // the types it is read for (requests: sent as)
    bool forcedType;                                     // both constructors create classType
    std::vector<FieldInfo> fields;                       // its own fields, in table order
    std::unique_ptr<mp::protocol::MpMessage> (*make)();  // default constructor; null for bases
    std::unique_ptr<mp::protocol::MpMessage> (*makeOfType)(unsigned int);
};

// Every view and base, in table order.
const std::vector<ViewInfo>& allViews();
// The views (not bases) read for `type` on the wire, in table order; empty when none.
std::vector<const ViewInfo*> viewsForWireType(unsigned int type);
// The view or base of that name, or null.
const ViewInfo* findView(const std::string& name);

}  // namespace mp::views
