// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/RankingReplies.h"

#define MP_VIEWS_FILE "mplib/views/RankingReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, RankingReplies) {
    view_fields::checkAll(fieldCases());
}
