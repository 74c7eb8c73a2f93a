// Expands the view table named by MP_VIEWS_FILE into its readers, its builders (the view
// classes themselves) and their global names. Included once per table, from the table's header.
// No include guard: every inclusion expands another table.
#include "mplib/MpViewSupport.h"

#ifndef MP_VIEWS_FILE
#error "Define MP_VIEWS_FILE as the view table to expand before including this file."
#endif

// Readers: each holds the message it reads and has the view's getters.
namespace mp::views::readers {
#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init)       \
    class Name : public Base {                                         \
    public:                                                            \
        explicit Name(const ::mp::protocol::MpMessage& m) : Base(m) {} \
        using Base::getType;
#define MP_BASE(Name, Base) MP_VIEW_IMPL(, Name, Base, 0, 0, false, )
#define MP_FIELD_AS(Set, Get, Tag, ...)                \
    bool Get(ValueOf<__VA_ARGS__>& out) const {        \
        return __VA_ARGS__::read(message(), Tag, out); \
    }
#define MP_VALUE_AS(Set, Get, Tag, ...)           \
    ValueOf<__VA_ARGS__> Get() const {            \
        ValueOf<__VA_ARGS__> value{};             \
        __VA_ARGS__::read(message(), Tag, value); \
        return value;                             \
    }
#define MP_WIRE(Type)
#define MP_END() \
    }            \
    ;
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"
}  // namespace mp::views::readers

// Builders: the view classes, derived from the message without data of their own. Their
// getters read through their reader, so both ways of reading share one definition. A field
// named Type adds getType(out) beside the message's own getType(), which stays reachable.
namespace mp::views {
#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init) \
    class Name : public Base {                                   \
    public:                                                      \
        using Reader = readers::Name;                            \
        using Base::getType;                                     \
        static constexpr const char* kViewName = #Name;          \
        static constexpr unsigned int kType = Type;              \
        static constexpr unsigned int kWireType = Wire;          \
        Name() : Base(kType) { Init }                            \
        explicit Name(unsigned int const& type) : Base((Forced) ? kType : type) { Init }
#define MP_BASE(Name, Base)                             \
    class Name : public Base {                          \
    public:                                             \
        using Reader = readers::Name;                   \
        using Base::getType;                            \
        static constexpr const char* kViewName = #Name; \
        Name() = default;                               \
        explicit Name(unsigned int const& type) : Base(type) {}
#define MP_FIELD_AS(Set, Get, Tag, ...)         \
    void Set(const ArgOf<__VA_ARGS__>& value) { \
        __VA_ARGS__::write(*this, Tag, value);  \
    }                                           \
    bool Get(ValueOf<__VA_ARGS__>& out) const { \
        return Reader(*this).Get(out);          \
    }
#define MP_VALUE_AS(Set, Get, Tag, ...)         \
    void Set(const ArgOf<__VA_ARGS__>& value) { \
        __VA_ARGS__::write(*this, Tag, value);  \
    }                                           \
    ValueOf<__VA_ARGS__> Get() const {          \
        return Reader(*this).Get();             \
    }
#define MP_WIRE(Type)
#define MP_END() \
    }            \
    ;
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"
}  // namespace mp::views

// The views keep the global names the rest of the program uses.
#define MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, Forced, Init) using mp::views::Name;
#define MP_BASE(Name, Base) using mp::views::Name;
#define MP_FIELD_AS(Set, Get, Tag, ...)
#define MP_VALUE_AS(Set, Get, Tag, ...)
#define MP_WIRE(Type)
#define MP_END()
#include MP_VIEWS_FILE

#include "mplib/MpViewEndPass.h"
