// The hand-written BER writer: TLV by TLV, from the innermost value outwards.
#include "tools/testserver/BerWriter.h"

namespace testserver {
namespace {

constexpr char kInteger = 0x02;
constexpr char kOctetString = 0x04;
constexpr char kConstructedOctetString = 0x24;
constexpr char kSequence = 0x30;

std::string lengthOf(size_t size, Lengths lengths) {
    if (lengths != Lengths::LongForm && size < 128)
        return std::string(1, static_cast<char>(size));
    int width = 4;
    if (lengths != Lengths::LongForm) {
        width = 1;
        while (width < 4 && (size >> (8 * width)) != 0)
            ++width;
    }
    return std::string(1, static_cast<char>(0x80 | width)) + bigEndian(size, width);
}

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

class Writer {
public:
    explicit Writer(const BerForm& form) : m_form(form) {}

    std::string message(const Packet& packet) const {
        std::string list;
        for (const Param& p : packet.params())
            list += param(p);
        return constructed(kSequence, integer(packet.type()) + constructed(kSequence, list));
    }

private:
    std::string primitive(char tag, const std::string& content) const {
        return std::string(1, tag) + lengthOf(content.size(), m_form.lengths) + content;
    }

    std::string constructed(char tag, const std::string& content) const {
        if (m_form.lengths == Lengths::Indefinite)
            return std::string(1, tag) + '\x80' + content + std::string(2, '\0');
        return primitive(tag, content);
    }

    std::string integer(int64_t value) const {
        return primitive(kInteger, integerContent(value, m_form.paddedIntegers));
    }

    std::string octets(const std::string& value) const {
        if (m_form.pieceSize == 0 || value.empty())
            return primitive(kOctetString, value);
        std::string pieces;
        for (size_t at = 0; at < value.size(); at += m_form.pieceSize)
            pieces += primitive(kOctetString, value.substr(at, m_form.pieceSize));
        return constructed(kConstructedOctetString, pieces);
    }

    std::string param(const Param& p) const {
        return constructed(kSequence, integer(p.tag) + (p.absent ? std::string() : octets(p.value)));
    }

    BerForm m_form;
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
