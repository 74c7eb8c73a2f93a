// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/SignInReplies.h"

#define MP_VIEWS_FILE "mplib/views/SignInReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, SignInReplies) {
    view_fields::checkAll(fieldCases());
}
