// Expands the view table named by MP_VIEWS_FILE into fieldCases(): one case per field, whose
// check sets the field, reads it back through the view and through its reader, and reads a
// message without it. Include once per test source, after the table's header. No include guard.
#include "FieldCases.h"
#include "mplib/MpViewSupport.h"

#ifndef MP_VIEWS_FILE
#error "Define MP_VIEWS_FILE as the view table to expand before including this file."
#endif

namespace {

std::vector<view_fields::Case> fieldCases() {
    using view_fields::MpMessage;
    using namespace mp::views;
    std::vector<view_fields::Case> cases;
#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init) \
    {                                                            \
        using View [[maybe_unused]] = mp::views::Name;           \
        [[maybe_unused]] const char* viewName = #Name;
#define MP_BASE(Name, Base) MP_VIEW_IMPL(, Name, Base, 0, 0, false, )
#define MP_FIELD_AS(Set, Get, Tag, ...)                                                            \
    cases.push_back(                                                                               \
        {viewName, #Get,                                                                           \
         &view_fields::fieldCheck<                                                                 \
             View, Tag, static_cast<void (View::*)(const ArgOf<__VA_ARGS__>&)>(&View::Set),        \
             static_cast<bool (View::*)(ValueOf<__VA_ARGS__>&) const>(&View::Get),                 \
             static_cast<bool (View::Reader::*)(ValueOf<__VA_ARGS__>&) const>(&View::Reader::Get), \
             __VA_ARGS__>});
#define MP_VALUE_AS(Set, Get, Tag, ...)                                                                   \
    cases.push_back({viewName, #Get,                                                                      \
                     &view_fields::valueCheck<                                                            \
                         View, Tag, static_cast<void (View::*)(const ArgOf<__VA_ARGS__>&)>(&View::Set),   \
                         static_cast<ValueOf<__VA_ARGS__> (View::*)() const>(&View::Get),                 \
                         static_cast<ValueOf<__VA_ARGS__> (View::Reader::*)() const>(&View::Reader::Get), \
                         __VA_ARGS__>});
#define MP_WIRE(Type)
#define MP_END() }
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"
    return cases;
}

}  // namespace
