// The registry of typed views, expanded from every view table.
#include "mplib/MpViewRegistry.h"

#include <map>

#include "mplib/MpViews.h"

namespace mp::views {

namespace {

template <class View>
std::unique_ptr<mp::protocol::MpMessage> makeView() {
    return std::make_unique<View>();
}

template <class View>
std::unique_ptr<mp::protocol::MpMessage> makeViewOfType(unsigned int type) {
    return std::make_unique<View>(type);
}

std::vector<ViewInfo> buildTable() {
    std::vector<ViewInfo> table;
#define MP_VIEW_IMPL(Kind, Name, BaseName, Type, Wire, Forced, Init) \
    table.push_back(ViewInfo{#Name,                                  \
                             #BaseName,                              \
                             ViewKind::Kind,                         \
                             Type,                                   \
                             {Wire},                                 \
                             Forced,                                 \
                             {},                                     \
                             &makeView<Name>,                        \
                             &makeViewOfType<Name>});
#define MP_BASE(Name, BaseName) \
    table.push_back(            \
        ViewInfo{#Name, #BaseName, ViewKind::Base, 0, {}, false, {}, nullptr, &makeViewOfType<Name>});
#define MP_FIELD_AS(Set, Get, Tag, ...) \
    table.back().fields.push_back(FieldInfo{#Set, #Get, Tag, #__VA_ARGS__, false});
#define MP_VALUE_AS(Set, Get, Tag, ...) \
    table.back().fields.push_back(FieldInfo{#Set, #Get, Tag, #__VA_ARGS__, true});
#define MP_WIRE(Type) table.back().wireTypes.push_back(Type);
#define MP_END()
#include "mplib/views/All.def"

#include "mplib/MpViewEndPass.h"
    return table;
}

}  // namespace

const std::vector<ViewInfo>& allViews() {
    static const std::vector<ViewInfo> table = buildTable();
    return table;
}

std::vector<const ViewInfo*> viewsForWireType(unsigned int type) {
    static const std::multimap<unsigned int, const ViewInfo*> byType = [] {
        std::multimap<unsigned int, const ViewInfo*> index;
        for (const ViewInfo& v : allViews()) {
            for (unsigned int t : v.wireTypes) {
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

}  // namespace mp::views
