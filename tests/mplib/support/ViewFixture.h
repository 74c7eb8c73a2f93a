// Hand-written fixtures of typed views: each names a view's type and, per field, the literal tag
// and value bytes, so that a view whose table holds a wrong tag, kind or type fails the check.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Bytes.h"
#include "mplib/MpMessage.h"
#include "mplib/MpViewRegistry.h"

namespace view_fixture {

using mp::protocol::MpMessage;

template <class T>
struct Id {
    using type = T;
};

// Records have no equality of their own; fixtures compare them through this hook, which tests
// overload for the records they use.
template <class T>
bool same(const T& a, const T& b) {
    return a == b;
}
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const T& x, const T& y) { return same(x, y); });
}

// One field: its getter's name, the tag and value bytes it must carry, the setter call that
// writes the value and the getter call that must read it back. A field without a getter's name
// stands for a parameter that the view's constructor adds.
struct Field {
    std::string getter;
    unsigned int tag;
    std::string bytes;
    std::function<void(MpMessage&)> set;
    std::function<bool(const MpMessage&)> readsBack;
};

template <class View, class Arg, class Out>
Field field(const char* getter, void (View::*set)(const Arg&), bool (View::Reader::*get)(Out&) const,
            typename Id<Arg>::type value, unsigned int tag, std::string bytes) {
    return Field{getter, tag, std::move(bytes),
                 [set, value](MpMessage& m) { (static_cast<View&>(m).*set)(value); },
                 [get, value](const MpMessage& m) {
                     Out out{};
                     return (typename View::Reader(m).*get)(out) && same(out, value);
                 }};
}

// A view: its name, the type its default constructor creates, the wire types it is read for
// (the first is the class constant unless the fixture says otherwise) and its fields.
struct View {
    std::string name;
    unsigned int type;
    std::vector<unsigned int> wireTypes;
    std::function<std::unique_ptr<MpMessage>()> make;
    std::vector<Field> fields;
};

template <class V>
View view(const char* name, unsigned int type, std::vector<unsigned int> wireTypes,
          std::vector<Field> fields) {
    return View{name, type, std::move(wireTypes), [] { return std::unique_ptr<MpMessage>(new V()); },
                std::move(fields)};
}

// A plain message of `type` holding the fields' literal bytes, in fixture order.
inline std::unique_ptr<MpMessage> byHand(unsigned int type, const std::vector<Field>& fields) {
    auto m = std::make_unique<MpMessage>(type);
    for (const Field& f : fields) {
        m->addComponent(f.tag, f.bytes.data(), int(f.bytes.size()));
    }
    return m;
}

// What the server would deliver: the hand-built message encoded and decoded again.
inline std::unique_ptr<MpMessage> received(unsigned int type, const std::vector<Field>& fields) {
    std::string wire = testing_bytes::encode(*byHand(type, fields));
    char* buffer = &wire[0];
    int length = int(wire.size());
    return std::unique_ptr<MpMessage>(MpMessage::create(buffer, length));
}

// Built through the setters, the view encodes exactly as the hand-built message; read through
// the view, every wire type's hand-built message yields every value; and the registry knows
// the view with exactly these fields and wire types.
inline void check(const View& v) {
    SCOPED_TRACE(v.name);
    std::unique_ptr<MpMessage> built = v.make();
    EXPECT_EQ(built->getType(), v.type);
    for (const Field& f : v.fields) {
        f.set(*built);
    }
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*built)),
              testing_bytes::toHex(testing_bytes::encode(*byHand(v.type, v.fields))));

    for (unsigned int wire : v.wireTypes) {
        SCOPED_TRACE(wire);
        std::unique_ptr<MpMessage> in = received(wire, v.fields);
        ASSERT_NE(in, nullptr);
        for (const Field& f : v.fields) {
            EXPECT_TRUE(f.readsBack(*in)) << f.getter;
        }
    }

    const mp::views::ViewInfo* info = mp::views::findView(v.name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classType, v.type);
    EXPECT_EQ(info->wireTypes, v.wireTypes);
    std::set<std::pair<std::string, unsigned int>> expected, registered;
    for (const Field& f : v.fields) {
        if (!f.getter.empty()) {
            expected.emplace(f.getter, f.tag);
        }
    }
    for (const mp::views::FieldInfo& f : info->fields) {
        registered.emplace(f.getter, f.tag);
    }
    EXPECT_EQ(registered, expected);
}

// A message as one of its builders fills it, and the parameters it must hold, in order.
struct Shape {
    std::string name;
    std::function<std::unique_ptr<MpMessage>()> build;
    unsigned int type;
    std::vector<std::pair<unsigned int, std::string>> params;
};

// A builder that makes view V (of `type`, when given) and lets `fill` call its setters.
template <class V, class Fill>
std::function<std::unique_ptr<MpMessage>()> filled(Fill fill) {
    return [fill] {
        auto m = std::make_unique<V>();
        fill(*m);
        return std::unique_ptr<MpMessage>(std::move(m));
    };
}
template <class V, class Fill>
std::function<std::unique_ptr<MpMessage>()> filled(unsigned int type, Fill fill) {
    return [type, fill] {
        auto m = std::make_unique<V>(type);
        fill(*m);
        return std::unique_ptr<MpMessage>(std::move(m));
    };
}

inline void check(const Shape& s) {
    SCOPED_TRACE(s.name);
    std::unique_ptr<MpMessage> built = s.build();
    MpMessage expected(s.type);
    for (const auto& [tag, bytes] : s.params) {
        expected.addComponent(tag, bytes.data(), int(bytes.size()));
    }
    EXPECT_EQ(built->getType(), s.type);
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*built)),
              testing_bytes::toHex(testing_bytes::encode(expected)));
}

}  // namespace view_fixture

// Fixture entries. VF_VIEW is read for its class constant, VF_VIEW_READ for the wire types it is
// given (a parenthesised list); FIELD takes the accessors' common name, FIELD_AS spells them
// apart, TEXT is a text field whose value is its own bytes.
#define VF_VIEW(V, type, ...) view_fixture::view<V>(#V, type, {type}, {__VA_ARGS__})
#define VF_VIEW_READ(V, type, wires, ...) view_fixture::view<V>(#V, type, wires, {__VA_ARGS__})
#define VF_FIELD(V, Name, tag, value, bytes) \
    view_fixture::field<V>("get" #Name, &V::set##Name, &V::Reader::get##Name, value, tag, bytes)
#define VF_FIELD_AS(V, Set, Get, tag, value, bytes) \
    view_fixture::field<V>(#Get, &V::Set, &V::Reader::Get, value, tag, bytes)
#define VF_TEXT(V, Name, tag, text) VF_FIELD(V, Name, tag, text, text)
