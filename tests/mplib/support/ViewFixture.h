// Hand-written fixtures of typed views: each names a view's type and, per field, the literal tag
// and value bytes, so that a view whose table holds a wrong tag, kind or type fails the check
// without the table judging itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Bytes.h"
#include "mplib/MpMessage.h"
#include "mplib/MpViewRegistry.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"

namespace view_fixture {

using mp::protocol::MpMessage;

using Cards = std::vector<StructCard>;

// A message's parameters in order: tag and value bytes.
using Params = std::vector<std::pair<unsigned int, std::string>>;

// Bytes spelled in hexadecimal.
std::string x(const std::string& hex);
// A text as records carry it: its bytes and a closing 0x00.
std::string str(const std::string& text);

// `params` followed by `more`.
Params joined(Params params, const Params& more);

// Two cards as a card list carries them: the ace of the second suit and an eaten king of spades.
inline const std::string kCards = x("01 02 00 0D 04 01");
inline const Cards kCardValues = {StructCard(1, 2, 0), StructCard(13, 4, 1)};

using Results = std::vector<StructPlayerResult>;

// A win of 50,000 and a loss of 100 (the change is signed).
inline const std::string kResults =
    str("ann") + x("00 00 C3 50 00 00 00 64") + str("bob") + x("00 00 00 0A FF FF FF 9C");
inline const Results kResultValues = {{"ann", 50000, 100}, {"bob", 10, -100}};

// A seated player's record in `state` holding `cards`.
StructTaLaPlayer holding(const std::string& user, uint8_t state, const Cards& cards);

// A plain message of `type` holding the parameters' literal bytes, in order.
std::unique_ptr<MpMessage> byHand(unsigned int type, const Params& params);

// Values as comparable, readable text (every byte of a record and every flag of a card).
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
std::string show(T v) {
    return std::to_string(+v);
}
std::string show(const std::string& s);
template <class T>
std::string show(const std::vector<T>& list);
std::string show(const StructCard& c);
std::string show(const StructPlayerGaming& p);
std::string show(const StructPlayerResult& p);
std::string show(const StructCardSlot& s);
std::string show(const StructBetSicbo& b);
std::string show(const StructTaLaPlayer& p);
template <class T>
std::string show(const std::vector<T>& list) {
    std::string out = "[";
    for (const T& item : list) {
        out += (out.size() > 1 ? ", " : "") + show(item);
    }
    return out + "]";
}

// Whether `show` spells T (and, for a list, its items).
template <class T, class = void>
struct Shown : std::false_type {};
template <class T>
struct Shown<T, std::void_t<decltype(show(std::declval<const T&>()))>> : std::true_type {};
template <class T>
struct Shown<std::vector<T>, void> : Shown<T> {};

// Records have no equality of their own; fixtures compare them through this hook, which tests
// overload for the records they use. Values that `show` spells compare as their text.
template <class T>
bool same(const T& a, const T& b) {
    if constexpr (Shown<T>::value) {
        return show(a) == show(b);
    } else {
        return a == b;
    }
}
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const T& x, const T& y) { return same(x, y); });
}

// Success when `got` is `want`; otherwise a failure that spells both where it can.
template <class T>
testing::AssertionResult matches(const T& got, const T& want) {
    if (same(got, want)) {
        return testing::AssertionSuccess();
    }
    if constexpr (Shown<T>::value) {
        return testing::AssertionFailure() << "read " << show(got) << ", want " << show(want);
    } else {
        return testing::AssertionFailure() << "read another value";
    }
}

// What a getter must do where its field is missing: nothing checked, return false and leave
// its output alone, or succeed with the kind's zero (value getters: return the zero).
enum class Missing { Unchecked, Kept, Zero };

// One field: its getter's name, the tag and value bytes it must carry, the setter call that
// writes the value, the getter call that must read it back and the getter call on a message
// without the field. A field without a getter's name stands for a parameter no accessor reads.
struct Field {
    std::string getter;
    unsigned int tag;
    std::string bytes;
    std::function<void(MpMessage&)> set;
    std::function<testing::AssertionResult(const MpMessage&)> readsBack;
    std::function<testing::AssertionResult(const MpMessage&)> readsMissing;  // null: not checked
};

template <class T>
struct Id {
    using type = T;
};

// The accessors reach the fixtures as plain functions over a message, written at each field's
// entry (the macros below), so that the checks themselves are compiled once per value type.
template <class Arg>
using SetFn = void (*)(MpMessage&, const Arg&);
template <class Out>
using GetFn = bool (*)(const MpMessage&, Out&);
template <class Out>
using GetValueFn = Out (*)(const MpMessage&);

// The value type a setter takes and a getter fills, from the accessor (deduced from an
// overload set too, where only one member has the accessor's form, as getType beside getType()).
template <class C, class A>
A argOf(void (C::*)(const A&));
template <class C, class O>
O outOf(bool (C::*)(O&) const);

// Arg and Out may differ where the getter yields another type than the setter takes.
template <class Arg, class Out>
Field field(const char* getter, SetFn<Arg> set, GetFn<Out> get, typename Id<Arg>::type value,
            unsigned int tag, std::string bytes, Missing missing) {
    std::function<testing::AssertionResult(const MpMessage&)> readsMissing;
    if (missing != Missing::Unchecked) {
        readsMissing = [get, value, missing](const MpMessage& m) {
            // The value itself, so that a getter which leaves its output alone shows.
            Out out = Out(value);
            const bool found = get(m, out);
            if (found != (missing == Missing::Zero)) {
                return testing::AssertionFailure()
                       << (found ? "found" : "did not find") << " a missing field";
            }
            return missing == Missing::Kept ? matches(out, Out(value)) : matches(out, Out{});
        };
    }
    return Field{getter,
                 tag,
                 std::move(bytes),
                 [set, value](MpMessage& m) { set(m, value); },
                 [get, value](const MpMessage& m) {
                     Out out{};
                     if (!get(m, out)) {
                         return testing::AssertionFailure() << "did not find the field";
                     }
                     return matches(out, Out(value));
                 },
                 readsMissing};
}
template <class Arg, class Out>
Field field(const char* getter, SetFn<Arg> set, GetValueFn<Out> get, typename Id<Arg>::type value,
            unsigned int tag, std::string bytes) {
    return Field{getter,
                 tag,
                 std::move(bytes),
                 [set, value](MpMessage& m) { set(m, value); },
                 [get, value](const MpMessage& m) { return matches(get(m), Out(value)); },
                 [get](const MpMessage& m) { return matches(get(m), Out{}); }};
}

// A parameter that no accessor reads: `set` writes it (or nothing, where the view's constructor
// adds it) and the message must hold its bytes.
Field param(unsigned int tag, std::string bytes, std::function<void(MpMessage&)> set);

// A view: its name, the type its default constructor creates, the wire types it is read for
// (the first is the class constant unless the fixture says otherwise) and its fields.
struct View {
    std::string name;
    unsigned int type;
    std::vector<unsigned int> wireTypes;
    std::function<std::unique_ptr<MpMessage>()> make;
    std::function<std::unique_ptr<MpMessage>(unsigned int)> makeOfType;
    std::vector<Field> fields;
};

template <class V>
std::unique_ptr<MpMessage> makeView() {
    return std::unique_ptr<MpMessage>(new V());
}
template <class V>
std::unique_ptr<MpMessage> makeViewOfType(unsigned int type) {
    return std::unique_ptr<MpMessage>(new V(type));
}

template <class V>
View view(const char* name, unsigned int type, std::vector<unsigned int> wireTypes,
          std::vector<Field> fields) {
    return View{name, type, std::move(wireTypes), &makeView<V>, &makeViewOfType<V>, std::move(fields)};
}

// Fields gathered by a function that tests share between views: it calls FIELD and its kin on
// a Fields<V>, so one list serves every view that has those accessors.
template <class V>
struct Fields {
    using ViewType = V;
    std::vector<Field> list;
    void add(Field f) { list.push_back(std::move(f)); }
};
template <class V, class Fill>
View view(const char* name, unsigned int type, std::vector<unsigned int> wireTypes, Fill fill) {
    Fields<V> fields;
    fill(fields);
    return view<V>(name, type, std::move(wireTypes), std::move(fields.list));
}

Params paramsOf(const std::vector<Field>& fields);

// What the server would deliver: the hand-built message encoded and decoded again; null when
// it does not encode (it is too long for the send buffer).
std::unique_ptr<MpMessage> receivedByHand(unsigned int type, const Params& params);
std::unique_ptr<MpMessage> received(unsigned int type, const std::vector<Field>& fields);

// The (getter, tag) pairs of a view's own fields, of its bases' up to the two roots, and of the
// roots themselves.
struct Registered {
    std::set<std::pair<std::string, unsigned int>> view, roots;
};
Registered registeredFields(const std::string& name);

// Built through the setters (by either constructor), the view encodes exactly as the hand-built
// message; read through the view, every wire type's hand-built message (as written and as
// received) yields every value, and a message without the fields reads as the fixture says;
// the registry knows the view for exactly these wire types, with exactly the fields of the
// fixture besides any of the roots' fields.
void check(const View& v);

// A message as one of its builders fills it, and the parameters it must hold, in order.
struct Shape {
    std::string name;
    std::function<std::unique_ptr<MpMessage>()> build;
    unsigned int type;
    Params params;
};

// A builder that makes view V (of `type`, when given) and lets `fill` call its setters.
template <class V, class Fill>
std::function<std::unique_ptr<MpMessage>()> filled(Fill fill) {
    return [fill] {
        std::unique_ptr<MpMessage> m(new V());
        fill(static_cast<V&>(*m));
        return m;
    };
}
template <class V, class Fill>
std::function<std::unique_ptr<MpMessage>()> filled(unsigned int type, Fill fill) {
    return [type, fill] {
        std::unique_ptr<MpMessage> m(new V(type));
        fill(static_cast<V&>(*m));
        return m;
    };
}

void check(const Shape& s);

template <class P>
using ViewOf = typename std::decay_t<P>::ViewType;

}  // namespace view_fixture

// Fixture entries. VF_VIEW is read for its class constant, VF_VIEW_READ for the wire types it is
// given (a parenthesised list); VF_FIELD takes the accessors' common name, VF_FIELD_AS spells
// them apart, VF_TEXT is a text field whose value is its own bytes. These fields leave what a
// missing field reads unchecked.
#define VF_VIEW(V, type, ...) view_fixture::view<V>(#V, type, {type}, {__VA_ARGS__})
#define VF_VIEW_READ(V, type, wires, ...) view_fixture::view<V>(#V, type, wires, {__VA_ARGS__})
#define VF_FIELD(V, Name, tag, value, bytes) VF_FIELD_AS(V, set##Name, get##Name, tag, value, bytes)
#define VF_FIELD_AS(V, Set, Get, tag, value, bytes)                                                  \
    view_fixture::field<decltype(view_fixture::argOf(&V::Set)),                                      \
                        decltype(view_fixture::outOf(&V::Reader::Get))>(                             \
        #Get,                                                                                        \
        +[](view_fixture::MpMessage& m, const decltype(view_fixture::argOf(&V::Set))& v) {           \
            static_cast<V&>(m).Set(v);                                                               \
        },                                                                                           \
        +[](const view_fixture::MpMessage& m, decltype(view_fixture::outOf(&V::Reader::Get))& out) { \
            return typename V::Reader(m).Get(out);                                                   \
        },                                                                                           \
        value, tag, bytes, view_fixture::Missing::Unchecked)
#define VF_TEXT(V, Name, tag, text) VF_FIELD(V, Name, tag, text, text)

// Views checked from a function that adds their fields (shareable between views): CHECK_VIEW
// is read for its class constant, CHECK_VIEW_WIRE for the one wire type it is given.
// FILLED_VIEW and FILLED_VIEW_WIRE make the same views for a table that is checked later.
#define FILLED_VIEW(V, type, fill) view_fixture::view<V>(#V, type, {type}, fill)
#define FILLED_VIEW_WIRE(V, classType, wireType, fill) view_fixture::view<V>(#V, classType, {wireType}, fill)
#define CHECK_VIEW(V, type, fill) view_fixture::check(FILLED_VIEW(V, type, fill))
#define CHECK_VIEW_WIRE(V, classType, wireType, fill) \
    view_fixture::check(FILLED_VIEW_WIRE(V, classType, wireType, fill))

// Inside such a function, on the Fields `p`: a field of value type T (which picks one of
// overloaded accessors), its tag, its literal bytes and its value. FIELD's getter returns false
// and leaves its output alone where the field is missing; FIELD_ALWAYS's always succeeds and
// yields the kind's zero; VALUE's returns the value (the kind's zero where the field is missing).
#define VF_ADD(p, Name, T, missing, tag, bytes, ...)                                     \
    (p).add(view_fixture::field<T, T>(                                                   \
        "get" #Name,                                                                     \
        +[](view_fixture::MpMessage& m, const T& v) {                                    \
            static_cast<view_fixture::ViewOf<decltype(p)>&>(m).set##Name(v);             \
        },                                                                               \
        +[](const view_fixture::MpMessage& m, T& out) {                                  \
            return typename view_fixture::ViewOf<decltype(p)>::Reader(m).get##Name(out); \
        },                                                                               \
        __VA_ARGS__, tag, bytes, missing))
#define FIELD(p, Name, T, tag, bytes, ...) \
    VF_ADD(p, Name, T, view_fixture::Missing::Kept, tag, bytes, __VA_ARGS__)
#define FIELD_ALWAYS(p, Name, T, tag, bytes, ...) \
    VF_ADD(p, Name, T, view_fixture::Missing::Zero, tag, bytes, __VA_ARGS__)
#define VALUE(p, Name, T, tag, bytes, ...)                                               \
    (p).add(view_fixture::field<T, T>(                                                   \
        "get" #Name,                                                                     \
        +[](view_fixture::MpMessage& m, const T& v) {                                    \
            static_cast<view_fixture::ViewOf<decltype(p)>&>(m).set##Name(v);             \
        },                                                                               \
        +[](const view_fixture::MpMessage& m) {                                          \
            return T(typename view_fixture::ViewOf<decltype(p)>::Reader(m).get##Name()); \
        },                                                                               \
        __VA_ARGS__, tag, bytes))
