// Every field of one view table round-trips through its builder and its reader.
#include "mplib/views/LobbyRequests.h"

#define MP_VIEWS_FILE "mplib/views/LobbyRequests.def"
#include "support/FieldCasesExpand.h"

TEST(ViewFields, LobbyRequests) {
    view_fields::checkAll(fieldCases());
}
