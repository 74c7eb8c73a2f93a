// Expands the view table named by MP_VIEWS_FILE into the registry's constant rows, named
// mp::views::rows::MP_VIEWS_TABLE. Included once, from the table's own source, after the
// table's header. No include guard.
#include <iterator>

#include "mplib/MpViewRows.h"
#include "mplib/MpViewSupport.h"

#if !defined(MP_VIEWS_FILE) || !defined(MP_VIEWS_TABLE)
#error "Define MP_VIEWS_FILE and MP_VIEWS_TABLE before including this file."
#endif

namespace mp::views::rows {

namespace {

// Each view's own fields, and its wire types. Every array ends with a zero entry that is not
// counted, so a view without fields or wire types still has an array.
#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init) constexpr FieldInfo Name##Fields[] = {
#define MP_BASE(Name, Base) MP_VIEW_IMPL(, Name, Base, 0, 0, false, )
#define MP_FIELD_AS(Set, Get, Tag, ...) {#Set, #Get, Tag, #__VA_ARGS__, false},
#define MP_VALUE_AS(Set, Get, Tag, ...) {#Set, #Get, Tag, #__VA_ARGS__, true},
#define MP_WIRE(Type)
#define MP_END() \
    {}           \
    }            \
    ;
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"

#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init) constexpr unsigned int Name##Wires[] = {Wire,
#define MP_BASE(Name, Base) constexpr unsigned int Name##Wires[] = {
#define MP_FIELD_AS(Set, Get, Tag, ...)
#define MP_VALUE_AS(Set, Get, Tag, ...)
#define MP_WIRE(Type) Type,
#define MP_END() \
    0u           \
    }            \
    ;
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"

constexpr Row kRows[] = {
#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init) \
    {#Name,                                                      \
     #Base,                                                      \
     ViewKind::Kind,                                             \
     Type,                                                       \
     Name##Wires,                                                \
     std::size(Name##Wires) - 1,                                 \
     Forced,                                                     \
     Name##Fields,                                               \
     std::size(Name##Fields) - 1,                                \
     &makeView<Name>,                                            \
     &makeViewOfType<Name>},
#define MP_BASE(Name, BaseName)   \
    {#Name,                       \
     #BaseName,                   \
     ViewKind::Base,              \
     0,                           \
     Name##Wires,                 \
     0,                           \
     false,                       \
     Name##Fields,                \
     std::size(Name##Fields) - 1, \
     nullptr,                     \
     &makeViewOfType<Name>},
#define MP_FIELD_AS(Set, Get, Tag, ...)
#define MP_VALUE_AS(Set, Get, Tag, ...)
#define MP_WIRE(Type)
#define MP_END()
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"
};

}  // namespace

const Table MP_VIEWS_TABLE = {kRows, std::size(kRows)};

}  // namespace mp::views::rows
