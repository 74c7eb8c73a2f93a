// The generic list forms: cards, card groups, bytes, little-endian numbers, texts.
#include "mplib/ListForms.h"

namespace mp::wire {

bool CardForm::read(ByteReader& r, StructCard& c) {
    // The reader hands out cards by the vector, so one card is read as a group of one.
    std::vector<StructCard> one;
    if (!r.cards(1, one)) {
        return false;
    }
    c = one.front();
    return true;
}

bool CardGroupForm::read(ByteReader& r, Record& group) {
    uint8_t count;
    return r.u8(count) && r.cards(count, group);
}

bool CardGroupForm::write(ByteWriter& w, const Record& group) {
    // The count must fit its byte: 256 would wrap to 0 and the cards would be read as further
    // groups.
    if (group.size() > 255 || !w.u8(uint8_t(group.size()))) {
        return false;
    }
    for (const StructCard& c : group) {
        // Stopping here leaves the count and earlier cards in the writer, so its contents are
        // unusable after false.
        if (!w.underLimit() || !w.card(c)) {
            return false;
        }
    }
    return true;
}

bool NonZeroByteForm::read(ByteReader& r, unsigned char& v) {
    uint8_t b = 0;
    // Bytes 05 00 00 give 5; the next call then runs out of bytes and returns false, adding
    // nothing.
    while (b == 0) {
        if (!r.u8(b)) {
            return false;
        }
    }
    v = b;
    return true;
}

bool LE32Form::read(ByteReader& r, int& v) {
    uint32_t u;
    if (!r.le32(u)) {
        return false;
    }
    // FF FF FF FF becomes -1.
    v = int(u);
    return true;
}

bool ByteGroupForm::read(ByteReader& r, Record& group) {
    uint8_t count;
    // Checking the whole group first lets the loop ignore the result of each read.
    if (!r.u8(count) || r.remaining() < count) {
        return false;
    }
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t b;
        r.u8(b);
        group.push_back(b);
    }
    return true;
}

bool ByteGroupForm::write(ByteWriter& w, const Record& group) {
    if (group.size() > 255 || !w.u8(uint8_t(group.size()))) {
        return false;
    }
    for (int v : group) {
        // Only the low byte is kept: 300 goes out as 44, and -1 reads back as 255.
        if (!w.u8(uint8_t(v))) {
            return false;
        }
    }
    return true;
}

}  // namespace mp::wire
