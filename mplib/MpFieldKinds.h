// The kinds of typed-message fields: how a field's value is read from and appended to a message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mplib/ListForms.h"
#include "mplib/MpMessage.h"
#include "mplib/Records.h"
#include "mplib/StructTaLaPlayer.h"

namespace mp::views {

// The view tables name record forms unqualified.
using namespace mp::wire;

// Every kind has Value (what its getter fills or returns), Arg (what its setter takes), read()
// and write(). read() looks at the first parameter with the tag only and, when it is missing
// or empty, returns false and leaves `out` as it was (unless the kind says otherwise).

template <class T, bool (mp::protocol::MpMessage::*Get)(unsigned int, T&) const,
          void (mp::protocol::MpMessage::*Add)(unsigned int, T)>
struct NumberKind {
    using Value = T;
    using Arg = T;
    // The first bytes of the value, most significant first; further bytes are ignored.
    static bool read(const mp::protocol::MpMessage& m, unsigned int tag, T& out) {
        return (m.*Get)(tag, out);
    }
    static void write(mp::protocol::MpMessage& m, unsigned int tag, const T& v) { (m.*Add)(tag, v); }
};

using U8 = NumberKind<uint8_t, &mp::protocol::MpMessage::getUInt8, &mp::protocol::MpMessage::addUInt8>;
using U16 = NumberKind<uint16_t, &mp::protocol::MpMessage::getUInt16, &mp::protocol::MpMessage::addUInt16>;
using U32 = NumberKind<uint32_t, &mp::protocol::MpMessage::getUInt32, &mp::protocol::MpMessage::addUInt32>;

// Written as 8 bytes; read as a big-endian number when the value has 1, 2, 4 or 8 bytes, and
// as 0 for any other length.
struct U64 {
    using Value = uint64_t;
    using Arg = uint64_t;
    static bool read(const mp::protocol::MpMessage& m, unsigned int tag, uint64_t& out);
    static void write(mp::protocol::MpMessage& m, unsigned int tag, const uint64_t& v) {
        m.addUInt64(tag, v);
    }
};

// A 64-bit field whose getter always succeeds: a missing or empty value reads as 0.
struct U64Always : U64 {
    static bool read(const mp::protocol::MpMessage& m, unsigned int tag, uint64_t& out) {
        out = uint64_t(m.getInt(tag));
        return true;
    }
};

// The bytes as they are: no terminator, no length, no conversion. An empty text is still
// appended (as an empty value, which getters treat as missing).
struct Text {
    using Value = std::string;
    using Arg = std::string;
    static bool read(const mp::protocol::MpMessage& m, unsigned int tag, std::string& out) {
        return m.getString(tag, out);
    }
    static void write(mp::protocol::MpMessage& m, unsigned int tag, const std::string& v) {
        m.addString(tag, v);
    }
};

// A text read with an empty default: the output is always replaced, and the getter reports
// whether the text is non-empty.
struct TextOrEmpty : Text {
    static bool read(const mp::protocol::MpMessage& m, unsigned int tag, std::string& out) {
        out = m.getString(tag, std::string());
        return !out.empty();
    }
};

// Appends one parameter holding the packed list, or nothing when the list packs to nothing or
// must not be sent (see packList).
template <class Form, class List>
void writeList(mp::protocol::MpMessage& m, unsigned int tag, const List& list) {
    ByteWriter w;
    if (packList<Form>(list, w) && w.size() > 0) {
        m.addComponent(tag, w.data(), int(w.size()));
    }
}

// All records of the list back to back in one parameter. The getter appends the complete
// records to the caller's list without clearing it.
template <class Form>
struct List {
    using Value = std::vector<typename Form::Record>;
    using Arg = Value;
    static bool read(const mp::protocol::MpMessage& m, unsigned int tag, Value& out) {
        std::string bytes;
        if (!m.getDataByTag(tag, bytes)) {
            return false;
        }
        readList<Form>(bytes, out);
        return true;
    }
    static void write(mp::protocol::MpMessage& m, unsigned int tag, const Arg& list) {
        writeList<Form>(m, tag, list);
    }
};

// A list whose setter takes pointers to the records (null entries are left out).
template <class Form>
struct PtrList : List<Form> {
    using Arg = std::vector<typename Form::Record*>;
    static void write(mp::protocol::MpMessage& m, unsigned int tag, const Arg& list) {
        writeList<Form>(m, tag, list);
    }
};

// A list that is read but whose setter adds nothing.
template <class Form>
struct UnsentList : List<Form> {
    static void write(mp::protocol::MpMessage&, unsigned int, const typename List<Form>::Arg&) {}
};

using CardList = List<CardForm>;
using CardGroupList = List<CardGroupForm>;
using NonZeroByteList = List<NonZeroByteForm>;
using LE32List = List<LE32Form>;
using StringList = List<StringForm>;
using ByteGroupList = List<ByteGroupForm>;
template <class T>
using ByteList = List<ByteForm<T>>;

template <class Kind>
using ValueOf = typename Kind::Value;
template <class Kind>
using ArgOf = typename Kind::Arg;

}  // namespace mp::views
