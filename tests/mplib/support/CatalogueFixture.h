// Checks a view against a message written by hand from literal tags and bytes: the hand-written
// message is read through the view's reader and the same message is built through its setters,
// so a wrong tag, width or list form in the view table fails without the table judging itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

namespace catalogue {

using Cards = std::vector<StructCard>;

// A message's parameters in order: tag and value bytes.
using Params = std::vector<std::pair<unsigned int, std::string>>;

// Bytes spelled in hexadecimal.
inline std::string x(const std::string& hex) {
    return testing_bytes::fromHex(hex);
}
// A text as records carry it: its bytes and a closing 0x00.
inline std::string str(const std::string& text) {
    return text + '\0';
}

// `params` followed by `more`.
inline Params joined(Params params, const Params& more) {
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

// Two cards as a card list carries them: the ace of the second suit and an eaten king of spades.
inline const std::string kCards = x("01 02 00 0D 04 01");
inline const Cards kCardValues = {StructCard(1, 2, 0), StructCard(13, 4, 1)};

inline std::unique_ptr<mp::protocol::MpMessage> handWritten(unsigned int type, const Params& params) {
    auto message = std::make_unique<mp::protocol::MpMessage>(type);
    for (const auto& [tag, bytes] : params) {
        message->addComponent(tag, bytes.data(), int(bytes.size()));
    }
    return message;
}

// Values as comparable, readable text (every byte of a record and every flag of a card).
template <class T>
std::string show(const std::vector<T>& list);
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
std::string show(T v) {
    return std::to_string(+v);
}
inline std::string show(const std::string& s) {
    return "\"" + testing_bytes::toHex(s) + "\"";
}
inline std::string show(const StructCard& c) {
    return show(c.number) + "." + show(c.suit) + "." + show(c.flag);
}
inline std::string show(const StructPlayerGaming& p) {
    return show(p.userName) + ":" + show(p.value);
}
inline std::string show(const StructPlayerResult& p) {
    return show(p.userName) + ":" + show(p.balance) + "/" + show(p.change);
}
inline std::string show(const StructCardSlot& s) {
    return show(s.slot) + "x" + show(s.cardCount) + show(s.cards);
}
inline std::string show(const StructBetSicbo& b) {
    return show(b.position) + "=" + show(b.amount);
}
inline std::string show(const StructTaLaPlayer& p) {
    return show(p.fullName) + " " + show(p.facebookId) + " " + show(p.userName) + " av" + show(p.avatarId) +
           " lv" + show(p.level) + " bal" + show(p.balance) + " seat" + show(p.position) + " host" +
           show(p.roomMaster) + " ready" + show(p.ready) + " state" + show(p.state) + " role" +
           show(p.seatRole) + " stake" + show(p.stake) + " join" + show(p.joinValue) + " vip" +
           show(p.vipLevel) + " spare" + show(p.spare2) + " n" + show(p.cardCount) + show(p.cards);
}
template <class T>
std::string show(const std::vector<T>& list) {
    std::string out = "[";
    for (const T& item : list) {
        out += (out.size() > 1 ? ", " : "") + show(item);
    }
    return out + "]";
}

// The builder and the reader of one check, and the getters the check has exercised.
template <class View>
struct Probe {
    Probe(unsigned int type, const mp::protocol::MpMessage& hand)
        : built(type), read(hand), empty(type), none(empty) {}
    View built;
    typename View::Reader read;
    mp::protocol::MpMessage empty;  // the same type without parameters
    typename View::Reader none;
    std::set<std::string> touched;
};

// The getters of a view and of the bases between it and the two roots, as the registry has them.
inline std::set<std::string> gettersOf(const std::string& name) {
    std::set<std::string> getters;
    for (const mp::views::ViewInfo* v = mp::views::findView(name); v != nullptr;
         v = mp::views::findView(v->base)) {
        if (std::string(v->name) == "MpRequestMessage" || std::string(v->name) == "MpResponseMessage") {
            break;
        }
        for (const mp::views::FieldInfo& f : v->fields) {
            getters.insert(f.getter);
        }
    }
    return getters;
}

// Reads `params` (a message of `wireType`) through View with `fill`, which also sets every field
// on a View built for the same type; the two messages must encode alike. The view's default
// constructor creates `classType`; the registry must know the view for `wireType`; `fill` must
// exercise every getter of the view (each name at least once).
template <class View, class Fill>
void checkView(const char* name, unsigned int classType, unsigned int wireType, const Params& params,
               Fill fill) {
    SCOPED_TRACE(name);
    auto hand = handWritten(wireType, params);
    // Through the message: a field named Type hides the message's own getType in the view.
    const View made;
    EXPECT_EQ(static_cast<const mp::protocol::MpMessage&>(made).getType(), classType);
    Probe<View> probe(wireType, *hand);
    fill(probe);
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(probe.built)),
              testing_bytes::toHex(testing_bytes::encode(*hand)));
    const std::set<std::string> getters = gettersOf(name);
    EXPECT_TRUE(std::includes(probe.touched.begin(), probe.touched.end(), getters.begin(), getters.end()))
        << "the check leaves getters of the view unexercised";
    std::vector<std::string> readers;
    for (const mp::views::ViewInfo* v : mp::views::viewsForWireType(wireType)) {
        readers.push_back(v->name);
    }
    EXPECT_NE(std::find(readers.begin(), readers.end(), name), readers.end()) << "not found by its wire type";
}

}  // namespace catalogue

#define CHECK_VIEW(View, type, params, fill) catalogue::checkView<View>(#View, type, type, params, fill)
#define CHECK_VIEW_WIRE(View, classType, wireType, params, fill) \
    catalogue::checkView<View>(#View, classType, wireType, params, fill)

// Inside a check: sets the field to the value (of type T) on the builder and expects the reader
// to find the same value in the hand-written message.
#define CATALOGUE_SET_AND_READ(probe, Name, T, ...)                           \
    const T value_ = __VA_ARGS__;                                             \
    (probe).built.set##Name(value_);                                          \
    T out_{};                                                                 \
    EXPECT_TRUE((probe).read.get##Name(out_)) << "get" #Name;                 \
    EXPECT_EQ(catalogue::show(out_), catalogue::show(value_)) << "get" #Name; \
    (probe).touched.insert("get" #Name)

// A field whose getter returns false and leaves its output alone where the field is missing.
#define FIELD(probe, Name, T, ...)                                                \
    do {                                                                          \
        CATALOGUE_SET_AND_READ(probe, Name, T, __VA_ARGS__);                      \
        EXPECT_FALSE((probe).none.get##Name(out_)) << "get" #Name;                \
        EXPECT_EQ(catalogue::show(out_), catalogue::show(value_)) << "get" #Name; \
    } while (false)

// A field whose getter always succeeds and yields the kind's zero where the field is missing.
#define FIELD_ALWAYS(probe, Name, T, ...)                                      \
    do {                                                                       \
        CATALOGUE_SET_AND_READ(probe, Name, T, __VA_ARGS__);                   \
        EXPECT_TRUE((probe).none.get##Name(out_)) << "get" #Name;              \
        EXPECT_EQ(catalogue::show(out_), catalogue::show(T{})) << "get" #Name; \
    } while (false)

// The same for a getter that returns its value (the kind's zero where the field is missing).
#define VALUE(probe, Name, T, ...)                                                                    \
    do {                                                                                              \
        const T value_ = __VA_ARGS__;                                                                 \
        (probe).built.set##Name(value_);                                                              \
        EXPECT_EQ(catalogue::show((probe).read.get##Name()), catalogue::show(value_)) << "get" #Name; \
        EXPECT_EQ(catalogue::show((probe).none.get##Name()), catalogue::show(T{})) << "get" #Name;    \
        (probe).touched.insert("get" #Name);                                                          \
    } while (false)
