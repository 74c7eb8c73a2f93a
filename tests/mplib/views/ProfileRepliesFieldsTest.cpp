// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/ProfileReplies.h"

#define MP_VIEWS_FILE "mplib/views/ProfileReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, ProfileReplies) {
    view_fields::checkAll(fieldCases());
}
