// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/SeatPushes.h"

#define MP_VIEWS_FILE "mplib/views/SeatPushes.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, SeatPushes) {
    view_fields::checkAll(fieldCases());
}
