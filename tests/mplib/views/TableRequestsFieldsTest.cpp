// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/TableRequests.h"

#define MP_VIEWS_FILE "mplib/views/TableRequests.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, TableRequests) {
    view_fields::checkAll(fieldCases());
}
