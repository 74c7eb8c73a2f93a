// A new account as typed on the login screen's register panel.
#pragma once

#include <string>

struct StructRegisterInfo {
    std::string userName;
    std::string password;
    std::string rePassword;
    std::string email;
};
