// The hand-written BER writer: TLV by TLV, from the innermost value outwards.
#include "tools/testserver/BerWriter.h"

#include <algorithm>

namespace testserver {
namespace {

constexpr char kInteger = 0x02;
constexpr char kOctetString = 0x04;
constexpr char kConstructedOctetString = 0x24;
constexpr char kSequence = 0x30;

// Minimal two's complement: a leading 0x00 or 0xFF goes while the next byte's top bit agrees.
std::string integerContent(int64_t value, bool padded) {
    std::string bytes = bigEndian(static_cast<uint64_t>(value), 8);
    size_t start = 0;
    while (start + 1 < bytes.size()) {
        auto first = static_cast<unsigned char>(bytes[start]);
        bool nextHigh = (static_cast<unsigned char>(bytes[start + 1]) & 0x80) != 0;
        if ((first == 0x00 && !nextHigh) || (first == 0xFF && nextHigh))
            ++start;
        else
            break;
    }
    bytes.erase(0, start);
    if (padded)
        bytes.insert(bytes.begin(), value < 0 ? '\xFF' : '\x00');
    return bytes;
}

// Every reply the hall sends is written here. The message is built back to front, in reverse byte
// order: a value's content goes in first and its length and tag after it, so that no value is
// copied into the one around it; one reversal at the end puts the bytes in order.
class Writer {
public:
    explicit Writer(const BerForm& form) : m_form(form) {}

    std::string message(const Packet& packet) {
        size_t estimate = 32;
        for (const Param& p : packet.params())
            estimate += p.value.size() + 16;
        m_back.reserve(estimate);
        constructed(kSequence, [&] {
            constructed(kSequence, [&] {
                const auto& params = packet.params();
                for (auto p = params.rbegin(); p != params.rend(); ++p)
                    param(*p);
            });
            integer(packet.type());
        });
        return std::string(m_back.rbegin(), m_back.rend());
    }

private:
    void putReversed(const char* data, size_t size) {
        for (size_t i = size; i-- > 0;)
            m_back += data[i];
    }

    // The tag and length in front of `size` bytes of content already written.
    void header(char tag, size_t size) {
        if (m_form.lengths != Lengths::LongForm && size < 128) {
            m_back += static_cast<char>(size);
        } else {
            int width = 4;
            if (m_form.lengths != Lengths::LongForm) {
                width = 1;
                while (width < 4 && (size >> (8 * width)) != 0)
                    ++width;
            }
            for (int i = 0; i < width; ++i)
                m_back += static_cast<char>((size >> (8 * i)) & 0xFF);
            m_back += static_cast<char>(0x80 | width);
        }
        m_back += tag;
    }

    void primitive(char tag, const char* content, size_t size) {
        putReversed(content, size);
        header(tag, size);
    }

    // `content` writes what the value holds, back to front.
    template <typename Content>
    void constructed(char tag, Content content) {
        if (m_form.lengths == Lengths::Indefinite) {
            m_back.append(2, '\0');
            content();
            m_back += '\x80';
            m_back += tag;
            return;
        }
        const size_t mark = m_back.size();
        content();
        header(tag, m_back.size() - mark);
    }

    void integer(int64_t value) {
        const std::string content = integerContent(value, m_form.paddedIntegers);
        primitive(kInteger, content.data(), content.size());
    }

    void octets(const std::string& value) {
        if (m_form.pieceSize == 0 || value.empty()) {
            primitive(kOctetString, value.data(), value.size());
            return;
        }
        constructed(kConstructedOctetString, [&] {
            const size_t pieces = (value.size() + m_form.pieceSize - 1) / m_form.pieceSize;
            for (size_t piece = pieces; piece-- > 0;) {
                const size_t at = piece * m_form.pieceSize;
                primitive(kOctetString, value.data() + at, std::min(m_form.pieceSize, value.size() - at));
            }
        });
    }

    void param(const Param& p) {
        constructed(kSequence, [&] {
            if (!p.absent)
                octets(p.value);
            integer(p.tag);
        });
    }

    BerForm m_form;
    std::string m_back;
};

}  // namespace

std::string bigEndian(uint64_t value, int width) {
    width = width < 1 ? 1 : (width > 8 ? 8 : width);
    std::string out;
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

Packet& Packet::bytes(int64_t tag, std::string value) {
    // Most messages have a few parameters: room for them at once, not one growth step each.
    if (m_params.empty())
        m_params.reserve(8);
    m_params.push_back(Param{tag, std::move(value), false});
    return *this;
}

Packet& Packet::absent(int64_t tag) {
    m_params.push_back(Param{tag, std::string(), true});
    return *this;
}

std::string writeBer(const Packet& packet, const BerForm& form) {
    return Writer(form).message(packet);
}

}  // namespace testserver
