// The player state's single instance.
#include "state/UserInfo.h"

#include "engine/ResetRegistry.h"

namespace {
// Makes the player state on first use and resets it by expanding the field list into one
// assignment per field.
UserInfo* g_instance = nullptr;
}

UserInfo* UserInfo::getInstance() {
    return engine::makeOnce(g_instance, "UserInfo", [] { return new UserInfo(); });
}

void UserInfo::reset() {
#define USER_INFO_RESET(type, name, initial) m_##name = type{initial};
    USER_INFO_FIELDS(USER_INFO_RESET)
#undef USER_INFO_RESET
}
