// The round trip of one view field through the builder and the reader, per field kind: sample
// values, what a getter must do where the field is missing, and the list of a table's cases.
// The accessors come in as plain function pointers, so the checks are compiled once per kind,
// not once per field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "mplib/MpFieldKinds.h"
#include "mplib/MpMessage.h"

namespace view_fields {

using mp::protocol::MpMessage;
using namespace mp::views;

// Sample values per field kind: what a setter is given and how a getter's result is judged.
template <class Kind>
struct Sample;

template <class T, bool (MpMessage::*G)(unsigned int, T&) const, void (MpMessage::*A)(unsigned int, T)>
struct Sample<NumberKind<T, G, A>> {
    static T arg() { return T(0x8182838485868788ull); }
    static bool same(const T& v) { return v == arg(); }
    static constexpr bool kSent = true;
};
template <>
struct Sample<U64> {
    static uint64_t arg() { return 0x8182838485868788ull; }
    static bool same(uint64_t v) { return v == arg(); }
    static constexpr bool kSent = true;
};
template <>
struct Sample<U64Always> : Sample<U64> {};
template <>
struct Sample<Text> {
    static std::string arg() { return "sample"; }
    static bool same(const std::string& v) { return v == arg(); }
    static constexpr bool kSent = true;
};
template <>
struct Sample<TextOrEmpty> : Sample<Text> {};

// A list of one record: the first record read from a long patterned value, so that every
// field and card count is non-zero somewhere. Lists are judged by their packed bytes.
template <class Form>
struct Sample<List<Form>> {
    static std::vector<typename Form::Record> arg() {
        std::string pattern;
        for (int i = 0; i < 2000; ++i) {
            pattern += i % 2 ? '\0' : 'A';
        }
        std::vector<typename Form::Record> list;
        readList<Form>(pattern, list);
        list.resize(1);
        return list;
    }
    static std::string packed(const std::vector<typename Form::Record>& list) {
        ByteWriter w;
        packList<Form>(list, w);
        return std::string(reinterpret_cast<const char*>(w.data()), w.size());
    }
    static bool same(const std::vector<typename Form::Record>& v) { return packed(v) == packed(arg()); }
    static constexpr bool kSent = true;
};
template <class Form>
struct Sample<PtrList<Form>> : Sample<List<Form>> {
    static std::vector<typename Form::Record*> arg() {
        static std::vector<typename Form::Record> records = Sample<List<Form>>::arg();
        return {&records[0]};
    }
};
template <class Form>
struct Sample<UnsentList<Form>> : Sample<List<Form>> {
    static constexpr bool kSent = false;
};

// Kinds whose getters replace the output even when the field is missing.
template <class Kind>
constexpr bool kAlwaysWrites = std::is_same_v<Kind, U64Always> || std::is_same_v<Kind, TextOrEmpty>;

using Make = std::unique_ptr<MpMessage> (*)();
template <class Kind>
using Set = void (*)(MpMessage&, const ArgOf<Kind>&);
template <class Kind>
using Get = bool (*)(const MpMessage&, ValueOf<Kind>&);
template <class Kind>
using GetValue = ValueOf<Kind> (*)(const MpMessage&);

// A view made by its constructor that takes a type (the type does not matter to the fields).
template <class View>
std::unique_ptr<MpMessage> makeOfSomeType() {
    return std::unique_ptr<MpMessage>(new View(7u));
}

// Set, then read back through the builder and through a reader of the same message; a fresh
// message and one whose parameter is empty leave a getter's output as it was.
template <class Kind>
void checkField(unsigned int tag, Make make, Set<Kind> set, Get<Kind> get, Get<Kind> readerGet) {
    std::unique_ptr<MpMessage> view = make();
    std::string raw;
    if (view->getDataByTag(tag, raw)) {
        return;  // set by the constructor, before any setter can
    }
    set(*view, Sample<Kind>::arg());
    EXPECT_EQ(view->getDataByTag(tag, raw), Sample<Kind>::kSent);
    ValueOf<Kind> out{};
    EXPECT_EQ(get(*view, out), Sample<Kind>::kSent);
    ValueOf<Kind> viaReader{};
    EXPECT_EQ(readerGet(*view, viaReader), Sample<Kind>::kSent);
    if (Sample<Kind>::kSent) {
        EXPECT_TRUE(Sample<Kind>::same(out));
        EXPECT_TRUE(Sample<Kind>::same(viaReader));
    }
    if (!kAlwaysWrites<Kind>) {
        std::unique_ptr<MpMessage> empty = make();
        empty->addString(tag, "");
        std::unique_ptr<MpMessage> none = make();
        for (const MpMessage* v : {empty.get(), none.get()}) {
            ValueOf<Kind> kept{};
            (void)get(*view, kept);
            EXPECT_FALSE(get(*v, kept));
            EXPECT_TRUE(!Sample<Kind>::kSent || Sample<Kind>::same(kept));
        }
    }
}

template <class Kind>
void checkValue(unsigned int tag, Make make, Set<Kind> set, GetValue<Kind> get, GetValue<Kind> readerGet) {
    std::unique_ptr<MpMessage> view = make();
    EXPECT_EQ(get(*view), ValueOf<Kind>{});
    set(*view, Sample<Kind>::arg());
    std::string raw;
    EXPECT_TRUE(view->getDataByTag(tag, raw));
    EXPECT_TRUE(Sample<Kind>::same(get(*view)));
    EXPECT_TRUE(Sample<Kind>::same(readerGet(*view)));
}

// The accessors of view V as plain functions over a message.
template <class V, auto Set, class Arg>
void setThrough(MpMessage& m, const Arg& value) {
    (static_cast<V&>(m).*Set)(value);
}
template <class V, auto Get, class Out>
bool getThrough(const MpMessage& m, Out& out) {
    return (static_cast<const V&>(m).*Get)(out);
}
template <class V, auto Get, class Out>
bool readThrough(const MpMessage& m, Out& out) {
    return (typename V::Reader(m).*Get)(out);
}
template <class V, auto Get, class Out>
Out getValueThrough(const MpMessage& m) {
    return (static_cast<const V&>(m).*Get)();
}
template <class V, auto Get, class Out>
Out readValueThrough(const MpMessage& m) {
    return (typename V::Reader(m).*Get)();
}

// The check of one field of view V: its tag, its setter, its getter in the view and in the
// view's reader, and its kind (last, since a kind may hold commas).
template <class V, unsigned int Tag, auto Set, auto Get, auto ReaderGet, class Kind>
void fieldCheck() {
    checkField<Kind>(Tag, &makeOfSomeType<V>, &setThrough<V, Set, ArgOf<Kind>>,
                     &getThrough<V, Get, ValueOf<Kind>>, &readThrough<V, ReaderGet, ValueOf<Kind>>);
}
template <class V, unsigned int Tag, auto Set, auto Get, auto ReaderGet, class Kind>
void valueCheck() {
    checkValue<Kind>(Tag, &makeOfSomeType<V>, &setThrough<V, Set, ArgOf<Kind>>,
                     &getValueThrough<V, Get, ValueOf<Kind>>, &readValueThrough<V, ReaderGet, ValueOf<Kind>>);
}

// One field of a table: its view, its getter and the check of its round trip.
struct Case {
    const char* view;
    const char* getter;
    void (*check)();
};

inline void checkAll(const std::vector<Case>& cases) {
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + "::" + c.getter);
        c.check();
    }
}

}  // namespace view_fields
