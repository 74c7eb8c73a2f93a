// The kinds of typed-message fields.
#include "mplib/MpFieldKinds.h"

namespace mp::views {

bool U64::read(const mp::protocol::MpMessage& m, unsigned int tag, uint64_t& out) {
    std::string bytes;
    if (!m.getDataByTag(tag, bytes)) {
        return false;
    }
    out = uint64_t(m.getInt(tag));
    return true;
}

}  // namespace mp::views
