// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/PlayPushes.h"

#define MP_VIEWS_FILE "mplib/views/PlayPushes.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, PlayPushes) {
    view_fields::checkAll(fieldCases());
}
