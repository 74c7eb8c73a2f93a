// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/AccountRequests.h"

#define MP_VIEWS_FILE "mplib/views/AccountRequests.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, AccountRequests) {
    view_fields::checkAll(fieldCases());
}
