// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/JoinReplies.h"

#define MP_VIEWS_FILE "mplib/views/JoinReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, JoinReplies) {
    view_fields::checkAll(fieldCases());
}
