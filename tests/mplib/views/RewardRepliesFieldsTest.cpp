// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/RewardReplies.h"

#define MP_VIEWS_FILE "mplib/views/RewardReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, RewardReplies) {
    view_fields::checkAll(fieldCases());
}
