// The typed views' hand-written fixtures: bytes spelled by hand, values shown as text, messages
// built from literal parameters and the check of a view against its fixture.
#include "mplib/support/ViewFixture.h"

namespace view_fixture {

// Checks message views against bytes written by hand. A fixture's fields are reduced to tags and
// bytes, a message is built straight from those, and its encoding must equal that of the message
// made through the view's setters. The values are then read back, and the fields are compared with
// those in the view registry. The show functions turn values into text.
std::string x(const std::string& hex) {
    return testing_bytes::fromHex(hex);
}

std::string str(const std::string& text) {
    // Adds the zero as a character; as a string literal it would count as empty and add nothing.
    return text + '\0';
}

// Works on its own copy of the first list, so a common set of parameters can be extended
// repeatedly without changing.
Params joined(Params params, const Params& more) {
    params.insert(params.end(), more.begin(), more.end());
    return params;
}

StructTaLaPlayer holding(const std::string& user, uint8_t state, const Cards& cards) {
    StructTaLaPlayer p;
    p.userName = user;
    p.state = state;
    // The count is derived from the list so that the two agree; being one byte, it holds at most
    // 255.
    p.cardCount = uint8_t(cards.size());
    p.cards = cards;
    return p;
}

std::unique_ptr<MpMessage> byHand(unsigned int type, const Params& params) {
    auto m = std::make_unique<MpMessage>(type);
    for (const auto& [tag, bytes] : params) {
        // The length is passed along, so zero bytes inside a value are kept. Parameters go in as
        // listed, and the encoded comparisons depend on that order.
        m->addComponent(tag, bytes.data(), int(bytes.size()));
    }
    return m;
}

std::string show(const std::string& s) {
    // Hexadecimal makes zero bytes and unprintable characters visible.
    return "\"" + testing_bytes::toHex(s) + "\"";
}

std::string show(const StructCard& c) {
    return show(c.number) + "." + show(c.suit) + "." + show(c.flag);
}

std::string show(const StructPlayerGaming& p) {
    return show(p.userName) + ":" + show(p.value);
}

std::string show(const StructPlayerResult& p) {
    return show(p.userName) + ":" + show(p.balance) + "/" + show(p.change);
}

std::string show(const StructCardSlot& s) {
    return show(s.slot) + "x" + show(s.cardCount) + show(s.cards);
}

std::string show(const StructBetSicbo& b) {
    return show(b.position) + "=" + show(b.amount);
}

// The labels tell neighbouring numbers apart in a long line. The count is shown beside the cards,
// so a count that disagrees with the list is noticed.
std::string show(const StructTaLaPlayer& p) {
    return show(p.fullName) + " " + show(p.facebookId) + " " + show(p.userName) + " av" + show(p.avatarId) +
           " lv" + show(p.level) + " bal" + show(p.balance) + " seat" + show(p.position) + " host" +
           show(p.roomMaster) + " ready" + show(p.ready) + " state" + show(p.state) + " role" +
           show(p.seatRole) + " stake" + show(p.stake) + " join" + show(p.joinValue) + " vip" +
           show(p.vipLevel) + " spare" + show(p.spare2) + " n" + show(p.cardCount) + show(p.cards);
}

// Makes a field that is checked by its raw bytes instead of through a getter. The reading check
// holds its own copies of the tag and bytes, as it runs after this call has returned. The closing
// null means there is no check for a missing value.
Field param(unsigned int tag, std::string bytes, std::function<void(MpMessage&)> set) {
    return Field{"",
                 tag,
                 bytes,
                 std::move(set),
                 [tag, bytes](const MpMessage& m) {
                     std::string held;
                     if (!m.getDataByTag(tag, held)) {
                         return testing::AssertionFailure() << "no tag " << tag;
                     }
                     return matches(held, bytes);
                 },
                 nullptr};
}

Params paramsOf(const std::vector<Field>& fields) {
    Params params;
    for (const Field& f : fields) {
        params.emplace_back(f.tag, f.bytes);
    }
    return params;
}

// Sends the message through encoding and decoding, so the views read what a receiver would hold.
// Null comes back if nothing was encoded or create yields no message.
std::unique_ptr<MpMessage> receivedByHand(unsigned int type, const Params& params) {
    std::string wire = testing_bytes::encode(*byHand(type, params));
    if (wire.empty()) {
        return nullptr;
    }
    // create takes a writable buffer and a length variable, hence the local copies.
    char* buffer = &wire[0];
    int length = int(wire.size());
    return std::unique_ptr<MpMessage>(MpMessage::create(buffer, length));
}

std::unique_ptr<MpMessage> received(unsigned int type, const std::vector<Field>& fields) {
    return receivedByHand(type, paramsOf(fields));
}

Registered registeredFields(const std::string& name) {
    Registered r;
    // Follows the base names upwards until one is not registered, collecting inherited fields on
    // the way.
    for (const mp::views::ViewInfo* v = mp::views::findView(name); v != nullptr;
         v = mp::views::findView(v->base)) {
        // The root classes' fields are kept apart, so that a fixture may use them without being
        // required to.
        const bool root =
            std::string(v->name) == "MpRequestMessage" || std::string(v->name) == "MpResponseMessage";
        for (const mp::views::FieldInfo& f : v->fields) {
            (root ? r.roots : r.view).emplace(f.getter, f.tag);
        }
    }
    return r;
}

// Works in three stages: the message under the view's own type, then under each wire type, and
// last the registry entry. A failed ASSERT leaves the function, so later stages do not run.
void check(const View& v) {
    SCOPED_TRACE(v.name);
    std::unique_ptr<MpMessage> built = v.make();
    EXPECT_EQ(built->getType(), v.type);
    for (const Field& f : v.fields) {
        f.set(*built);
    }
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*built)),
              testing_bytes::toHex(testing_bytes::encode(*byHand(v.type, paramsOf(v.fields)))));

    for (unsigned int wire : v.wireTypes) {
        SCOPED_TRACE(wire);
        std::unique_ptr<MpMessage> hand = byHand(wire, paramsOf(v.fields));
        std::unique_ptr<MpMessage> ofType = v.makeOfType(wire);
        for (const Field& f : v.fields) {
            f.set(*ofType);
        }
        EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*ofType)),
                  testing_bytes::toHex(testing_bytes::encode(*hand)));
        // This copy has been encoded and decoded while `hand` has not; both must read back alike.
        std::unique_ptr<MpMessage> in = received(wire, v.fields);
        ASSERT_NE(in, nullptr);
        // Carries no parameters, to test what the readers do when their field is absent.
        const MpMessage empty(wire);
        for (const Field& f : v.fields) {
            EXPECT_TRUE(f.readsBack(*in)) << f.getter;
            EXPECT_TRUE(f.readsBack(*hand)) << f.getter;
            if (f.readsMissing) {
                EXPECT_TRUE(f.readsMissing(empty)) << f.getter;
            }
        }
        std::vector<std::string> readers;
        for (const mp::views::ViewInfo* r : mp::views::viewsForWireType(wire)) {
            readers.push_back(r->name);
        }
        // A view must also be reachable from the wire type, the direction in which a received
        // message is looked up.
        EXPECT_NE(std::find(readers.begin(), readers.end(), v.name), readers.end())
            << "not found by its wire type";
    }

    const mp::views::ViewInfo* info = mp::views::findView(v.name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classType, v.type);
    EXPECT_EQ(info->wireTypes, v.wireTypes);
    const Registered registered = registeredFields(v.name);
    std::set<std::pair<std::string, unsigned int>> expected;
    for (const Field& f : v.fields) {
        // Leaves out fields without a getter name and those belonging to a root class. What
        // remains must equal the registered set exactly, so a registered field without a fixture
        // fails as surely as an unregistered one.
        if (!f.getter.empty() && registered.roots.count({f.getter, f.tag}) == 0) {
            expected.emplace(f.getter, f.tag);
        }
    }
    EXPECT_EQ(registered.view, expected);
}

// A shape is compared by its type and encoded bytes alone; nothing is read back or looked up.
void check(const Shape& s) {
    SCOPED_TRACE(s.name);
    std::unique_ptr<MpMessage> built = s.build();
    EXPECT_EQ(built->getType(), s.type);
    EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*built)),
              testing_bytes::toHex(testing_bytes::encode(*byHand(s.type, s.params))));
}

}  // namespace view_fixture
