// The device data as the request builders read it (through the platform bridge: the platform's
// answer, else the stored value), and the device security string that sign-in and registration
// requests carry so that the server can tell a genuine client holding the signing key.
#pragma once

#include <string>

class WDeviceInfo {
public:
    static std::string getDeviceID();
    static std::string getCPID();
    static std::string getCountryCode();
    static std::string getPackageName();
    static std::string getTelco();
    static std::string getChargeID();

    // The MD5 (32 lower-case hexadecimal digits) of seed + HM + key + HC when the seed's leading
    // decimal number is odd, else of key + PK + HK + seed; the key is the configured signing key.
    static std::string getSecurityString(std::string seed);
};
