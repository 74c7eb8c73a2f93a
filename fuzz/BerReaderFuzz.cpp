// Feeds arbitrary bytes to the hall's own BER reader as the hall reads a connection (a message
// at a time, skipping what is no message), checks that the envelope scan the hall finds message
// ends with agrees with the reader, whole or resumed, and that every message read is written by the hall's
// writer in each BER form and read back the same, with DER stable.
#include <cstdint>
#include <string>
#include <string_view>

#include "mplib/EnvelopeScan.h"
#include "tools/testserver/BerReader.h"
#include "tools/testserver/BerWriter.h"

using testserver::BerForm;
using testserver::Lengths;
using testserver::Packet;
using testserver::ReadStatus;

namespace {

bool same(const Packet& a, const Packet& b) {
    if (a.type() != b.type() || a.params().size() != b.params().size())
        return false;
    for (size_t i = 0; i < a.params().size(); ++i) {
        const auto& x = a.params()[i];
        const auto& y = b.params()[i];
        if (x.tag != y.tag || x.value != y.value || x.absent != y.absent)
            return false;
    }
    return true;
}

void checkRoundTrip(const Packet& packet) {
    static const BerForm kForms[] = {
        BerForm{},
        BerForm{Lengths::LongForm, 0, false},
        BerForm{Lengths::Indefinite, 0, false},
        BerForm{Lengths::Shortest, 3, true},
        BerForm{Lengths::Indefinite, 1, true},
    };
    const std::string der = testserver::writeBer(packet);
    for (const BerForm& form : kForms) {
        const std::string bytes = testserver::writeBer(packet, form);
        Packet again(0);
        size_t used = 0;
        if (testserver::readBer(bytes, again, used) != ReadStatus::Complete || used != bytes.size() ||
            !same(packet, again) || testserver::writeBer(again) != der)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        Packet packet(0);
        size_t used = 0;
        const ReadStatus status = testserver::readBer(rest, packet, used);
        // The scan may tell junk from a beginning sooner than the reader, never the other way.
        mp::protocol::EnvelopeScan whole;
        mp::protocol::EnvelopeScan resumed;
        resumed.scan(rest.substr(0, rest.size() / 2));
        for (mp::protocol::EnvelopeScan* scan : {&whole, &resumed}) {
            const mp::protocol::ScanStatus found = scan->scan(rest);
            const bool agrees =
                status == ReadStatus::Complete
                    ? found == mp::protocol::ScanStatus::Complete && scan->size() == used
                    : found == mp::protocol::ScanStatus::Invalid ||
                          (status == ReadStatus::NeedMore && found == mp::protocol::ScanStatus::NeedMore);
            if (!agrees)
                __builtin_trap();
        }
        if (status == ReadStatus::NeedMore)
            break;
        if (status == ReadStatus::Invalid) {
            rest.remove_prefix(1);
            continue;
        }
        if (used == 0 || used > rest.size())
            __builtin_trap();
        checkRoundTrip(packet);
        rest.remove_prefix(used);
    }
    return 0;
}
