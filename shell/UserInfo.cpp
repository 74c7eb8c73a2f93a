// The player state's single instance.
#include "shell/UserInfo.h"

UserInfo* UserInfo::getInstance() {
    static UserInfo* instance = new UserInfo();  // kept to the end; creation is thread-safe
    return instance;
}

void UserInfo::reset() {
#define USER_INFO_RESET(type, name, initial) m_##name = type{initial};
    USER_INFO_FIELDS(USER_INFO_RESET)
#undef USER_INFO_RESET
}
