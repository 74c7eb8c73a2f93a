// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/LobbyReplies.h"

#define MP_VIEWS_FILE "mplib/views/LobbyReplies.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, LobbyReplies) {
    view_fields::checkAll(fieldCases());
}
