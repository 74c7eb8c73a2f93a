// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/EconomyRequests.h"

#define MP_VIEWS_FILE "mplib/views/EconomyRequests.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, EconomyRequests) {
    view_fields::checkAll(fieldCases());
}
