// The generic list forms (cards, card groups, bytes, little-endian numbers, texts) and the walk
// that reads or packs any list of records back to back in one parameter value.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "mplib/StructCard.h"
#include "mplib/WireBytes.h"

namespace mp::wire {

// A form is the wire layout of one list element: its in-memory Record type, how it is read and
// written, and whether the list stops packing once ByteWriter::kLimit bytes are packed
// (kLimited). read() returns false when the element is cut by the end of the value; write()
// returns false when the element cannot be packed, which drops the whole list.

struct CardForm {
    using Record = StructCard;
    static constexpr bool kLimited = true;
    static bool read(ByteReader& r, StructCard& c);
    static bool write(ByteWriter& w, const StructCard& c) { return w.card(c); }
};

// Repeated: a count byte, then that many cards. The limit is checked before each card.
struct CardGroupForm {
    using Record = std::vector<StructCard>;
    static constexpr bool kLimited = false;
    static bool read(ByteReader& r, Record& group);
    static bool write(ByteWriter& w, const Record& group);
};

// Every byte is one value.
template <class T>
struct ByteForm {
    using Record = T;
    static constexpr bool kLimited = false;
    static bool read(ByteReader& r, T& v) {
        uint8_t b;
        if (!r.u8(b)) {
            return false;
        }
        v = T(b);
        return true;
    }
    static bool write(ByteWriter& w, const T& v) { return w.u8(uint8_t(v)); }
};

// Every byte that is not 0x00 is one value; 0x00 bytes are skipped.
struct NonZeroByteForm {
    using Record = unsigned char;
    static constexpr bool kLimited = false;
    static bool read(ByteReader& r, unsigned char& v);
    static bool write(ByteWriter& w, const unsigned char& v) { return w.u8(v); }
};

// 32-bit numbers, least significant byte first: the only little-endian numbers of the protocol.
struct LE32Form {
    using Record = int;
    static constexpr bool kLimited = false;
    static bool read(ByteReader& r, int& v);
    static bool write(ByteWriter& w, const int& v) { return w.le32(uint32_t(v)); }
};

// Texts each ended by a 0x00; the last may end with the value instead.
struct StringForm {
    using Record = std::string;
    static constexpr bool kLimited = true;
    static bool read(ByteReader& r, std::string& s) { return r.lastText(s); }
    static bool write(ByteWriter& w, const std::string& s) { return w.text(s); }
};

// Repeated: a count byte, then that many one-byte values.
struct ByteGroupForm {
    using Record = std::vector<int>;
    static constexpr bool kLimited = false;
    static bool read(ByteReader& r, Record& group);
    static bool write(ByteWriter& w, const Record& group);
};

// Appends every complete element of `value` to `out`. A cut element ends the walk and is not
// appended; the elements before it stay.
template <class Form>
void readList(const uint8_t* data, size_t size, std::vector<typename Form::Record>& out) {
    ByteReader r(data, size);
    while (!r.atEnd()) {
        typename Form::Record rec{};
        if (!Form::read(r, rec)) {
            return;
        }
        out.push_back(std::move(rec));
    }
}

template <class Form>
void readList(const std::string& value, std::vector<typename Form::Record>& out) {
    readList<Form>(reinterpret_cast<const uint8_t*>(value.data()), value.size(), out);
}

// Packs the elements of `list` (records, or pointers to records, which may be null and are then
// left out) into `w`. False when the list must not be sent: the limit was reached before an
// element of a limited form, or an element did not fit the buffer.
template <class Form, class List>
bool packList(const List& list, ByteWriter& w) {
    for (const auto& item : list) {
        const typename Form::Record* rec;
        if constexpr (std::is_pointer_v<std::decay_t<decltype(item)>>) {
            rec = item;
            if (rec == nullptr) {
                continue;
            }
        } else {
            rec = &item;
        }
        if (Form::kLimited && !w.underLimit()) {
            return false;
        }
        if (!Form::write(w, *rec)) {
            return false;
        }
    }
    return true;
}

}  // namespace mp::wire
