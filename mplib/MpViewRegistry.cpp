// The registry of typed views, gathered from the constant rows of every view table.
#include "mplib/MpViewRegistry.h"

#include <map>

#include "engine/Log.h"
#include "mplib/MpViewRows.h"
#include "mplib/MpViewSupport.h"

namespace mp::views {

namespace {

// The tables in registry order.
const rows::Table* const kTables[] = {
#define MP_VIEW_TABLE(Name) &rows::Name,
#include "mplib/views/All.def"
#undef MP_VIEW_TABLE
};

std::vector<ViewInfo> buildTable() {
    std::vector<ViewInfo> table;
    for (const rows::Table* t : kTables) {
        for (const rows::Row* r = t->rows; r != t->rows + t->count; ++r) {
            table.push_back(ViewInfo{
                r->name, r->base, r->kind, r->classType,
                std::vector<unsigned int>(r->wireTypes, r->wireTypes + r->wireCount), r->forcedType,
                std::vector<FieldInfo>(r->fields, r->fields + r->fieldCount), r->make, r->makeOfType});
        }
    }
    return table;
}

}  // namespace

const std::vector<ViewInfo>& allViews() {
    // Built on the first call and never changed afterwards, so the element addresses that findView
    // and viewsForWireType hand out stay valid.
    static const std::vector<ViewInfo> table = buildTable();
    return table;
}

std::vector<const ViewInfo*> viewsForWireType(unsigned int type) {
    static const std::multimap<unsigned int, const ViewInfo*> byType = [] {
        std::multimap<unsigned int, const ViewInfo*> index;
        for (const ViewInfo& v : allViews()) {
            for (unsigned int t : v.wireTypes) {
                // Equal keys in a multimap keep their insertion order, so walking the views in
                // table order here is what gives viewsForWireType its table order. A view read for
                // two types gets an entry under each, while a base has a wire count of 0 and so
                // never enters the index.
                index.emplace(t, &v);
            }
        }
        return index;
    }();
    std::vector<const ViewInfo*> found;
    for (auto [it, end] = byType.equal_range(type); it != end; ++it) {
        found.push_back(it->second);
    }
    return found;
}

const ViewInfo* findView(const std::string& name) {
    for (const ViewInfo& v : allViews()) {
        if (name == v.name) {
            return &v;
        }
    }
    return nullptr;
}

bool checkViewOfType(const char* view, unsigned int type) {
    for (const ViewInfo* v : viewsForWireType(type)) {
        // Climbs from the view through its bases by name and ends at the first base name without a
        // row, where findView returns null.
        for (const ViewInfo* b = v; b != nullptr; b = findView(b->base)) {
            if (std::string(view) == b->name) {
                return true;
            }
        }
    }
    // Also reached when the type has no views at all, since the loop above then never runs. readAs
    // drops the result, so there this line is the only sign of a mismatch.
    engine::Log::print("[mp::views::readAs] %s is not a view of message type %u; read all the same\n", view,
                       type);
    return false;
}

}  // namespace mp::views
