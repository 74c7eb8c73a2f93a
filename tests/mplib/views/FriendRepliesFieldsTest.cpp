// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/FriendReplies.h"

#define MP_VIEWS_FILE "mplib/views/FriendReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, FriendReplies) {
    view_fields::checkAll(fieldCases());
}
