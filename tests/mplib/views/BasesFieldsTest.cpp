// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/Bases.h"

#define MP_VIEWS_FILE "mplib/views/Bases.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, Bases) {
    view_fields::checkAll(fieldCases());
}
