// What every typed view table needs: the table's macro vocabulary, the root of the readers and
// the way to read a received message through the view of its type.
#pragma once

#include "mplib/MpFieldKinds.h"
#include "mplib/MpMessage.h"

// The vocabulary of the view tables (mplib/views/*.def). Each table is expanded several times
// (readers, builders, global names, registry) by mplib/MpViewExpand.h, which defines the
// primitive macros MP_VIEW_IMPL, MP_BASE, MP_FIELD_AS, MP_VALUE_AS, MP_WIRE and MP_END anew for
// every pass; the forms below are written in terms of them.
//
//   MP_VIEW(Kind, Name, Base, Type)         a view of Kind (Request, Notify or Response) whose
//                                           default constructor creates Type and which is read
//                                           for Type on the wire
//   MP_VIEW_WIRE(Kind, Name, Base, Type, W) the same, read for wire type W instead of Type
//                                           (each view class has kType, the created type,
//                                           and kWireType, the first type it is read for)
//   MP_VIEW_FORCED(Kind, Name, Base, Type)  both constructors create Type
//   MP_VIEW_INIT(Kind, Name, Base, Type, F) both constructors then call F(message) (a function
//                                           written by hand before the table is expanded)
//   MP_BASE(Name, Base)                     a base without a type of its own; its default
//                                           constructor holds no message
//   MP_WIRE(T)                              the view above is also read for wire type T
//   MP_FIELD(Name, Tag, Kind)               setName(value) appends, getName(out) -> bool
//   MP_FIELD_AS(setX, getY, Tag, Kind)      the same with accessor names spelled apart
//   MP_VALUE(Name, Tag, Kind)               getName() returns the value (the kind's default
//   MP_VALUE_AS(setX, getY, Tag, Kind)      when missing) instead of filling an output
//   MP_END()                                closes the view
//
// Kind is one of mplib/MpFieldKinds.h (U8, U16, U32, U64, U64Always, Text, TextOrEmpty,
// List<Form>, PtrList<Form>, UnsentList<Form> and their aliases) and may contain commas.
#define MP_VIEW(Kind, Name, Base, Type) MP_VIEW_IMPL(Kind, Name, Base, Type, Type, false, )
#define MP_VIEW_WIRE(Kind, Name, Base, Type, Wire) MP_VIEW_IMPL(Kind, Name, Base, Type, Wire, false, )
#define MP_VIEW_FORCED(Kind, Name, Base, Type) MP_VIEW_IMPL(Kind, Name, Base, Type, Type, true, )
#define MP_VIEW_INIT(Kind, Name, Base, Type, Init) \
    MP_VIEW_IMPL(Kind, Name, Base, Type, Type, false, Init(*this);)
#define MP_FIELD(Name, Tag, ...) MP_FIELD_AS(set##Name, get##Name, Tag, __VA_ARGS__)
#define MP_VALUE(Name, Tag, ...) MP_VALUE_AS(set##Name, get##Name, Tag, __VA_ARGS__)

namespace mp::views {

using mp::protocol::MpMessage;

namespace readers {

// The root of the readers: a non-owning view of a message that must outlive it. Every view V
// has a reader V::Reader with V's getters, so a received message is read in place without
// being copied or cast to a class it was not built as.
class MpMessage {
public:
    explicit MpMessage(const mp::protocol::MpMessage& message) : m_message(&message) {}
    const mp::protocol::MpMessage& message() const { return *m_message; }
    unsigned int getType() const { return m_message->getType(); }

private:
    const mp::protocol::MpMessage* m_message;
};

}  // namespace readers

// Whether the view or base of that name reads messages of `type`: it is one of the type's views
// (mplib/MpViewRegistry.h) or a base of one. When it is not, one log line says so.
bool checkViewOfType(const char* view, unsigned int type);

// readAs<MpLoginResponseMessage>(message).getUsername(name) reads a received message in place.
// A view that is not among those of the message's type is logged at once (a scene that picked
// the wrong view shows in the log) and still reads: the fields are looked up by tag, so one
// game's player form can be read through another game's view on purpose.
template <class View>
typename View::Reader readAs(const mp::protocol::MpMessage& message) {
    checkViewOfType(View::kViewName, message.getType());
    return typename View::Reader(message);
}

}  // namespace mp::views
