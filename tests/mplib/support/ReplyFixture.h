// Hand-spelled reply fixtures for the view catalogues: a message written with literal types, tags
// and bytes, compared with what a view builds and read back through the view's reader.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Bytes.h"
#include "mplib/MpMessage.h"
#include "mplib/MpViewRegistry.h"

namespace reply_fixture {

using mp::protocol::MpMessage;

// A message of `type` with the parameters in the order given, each (tag, raw bytes).
inline std::unique_ptr<MpMessage> wire(unsigned int type,
                                       std::initializer_list<std::pair<unsigned int, std::string>> params) {
    auto m = std::make_unique<MpMessage>(type);
    for (const auto& p : params) {
        m->addString(p.first, p.second);
    }
    return m;
}

// Hexadecimal bytes, as in "00 00 01 F4".
inline std::string h(const std::string& hex) {
    return testing_bytes::fromHex(hex);
}

template <class T>
struct Exactly {
    using type = T;
};

// The getter finds its field and yields `want`.
template <class Reader, class Owner, class V>
void expectGet(const Reader& reader, bool (Owner::*get)(V&) const, const typename Exactly<V>::type& want) {
    V out{};
    EXPECT_TRUE((reader.*get)(out));
    EXPECT_EQ(out, want);
}

// One view of a catalogue: the message spelled by hand, the same message made through the view's
// setters (null for a view whose setters send nothing), and a check that reads the hand-spelled
// message through the view's reader.
struct Fixture {
    const char* view;
    std::function<std::unique_ptr<MpMessage>()> spelled;
    std::function<std::unique_ptr<MpMessage>()> built;
    std::function<void(const MpMessage&)> read;
};

inline void runFixtures(const std::vector<Fixture>& fixtures) {
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.view);
        const std::unique_ptr<MpMessage> spelled = f.spelled();
        if (f.built) {
            EXPECT_EQ(testing_bytes::toHex(testing_bytes::encode(*f.built())),
                      testing_bytes::toHex(testing_bytes::encode(*spelled)));
        }
        f.read(*spelled);
    }
}

// A view's class constant and the wire type it is read for, as the registry holds them.
struct TypeCase {
    const char* view;
    unsigned int classType;
    unsigned int wireType;
};

inline void expectTypes(const std::vector<TypeCase>& cases) {
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.view);
        const mp::views::ViewInfo* info = mp::views::findView(c.view);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, mp::views::ViewKind::Response);
        EXPECT_STREQ(info->base, "MpResponseMessage");
        EXPECT_EQ(info->classType, c.classType);
        EXPECT_EQ(info->wireTypes, std::vector<unsigned int>{c.wireType});
        bool found = false;
        for (const mp::views::ViewInfo* v : mp::views::viewsForWireType(c.wireType)) {
            found = found || v == info;
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace reply_fixture
