// Device getters over the bridge; the security string mixes the platform's values with the key.
#include "kit/WDeviceInfo.h"

#include "kit/WEncrypt.h"
#include "kit/WHelper.h"
#include "kit/WSupport.h"
#include "state/Config.h"

std::string WDeviceInfo::getDeviceID() {
    return WHelper::getInstance()->getDeviceID();
}
std::string WDeviceInfo::getCPID() {
    return WHelper::getInstance()->getCPID();
}
std::string WDeviceInfo::getCountryCode() {
    return WHelper::getInstance()->getCountry();
}
std::string WDeviceInfo::getPackageName() {
    return WHelper::getInstance()->getPackage();
}
std::string WDeviceInfo::getTelco() {
    return WHelper::getInstance()->getTelco();
}
std::string WDeviceInfo::getChargeID() {
    return WHelper::getInstance()->getChargeID();
}

std::string WDeviceInfo::getSecurityString(std::string seed) {
    WHelper* helper = WHelper::getInstance();
    const std::string hk = helper->getHK();
    const std::string hm = helper->getHM();
    const std::string hc = helper->getHC();
    const std::string pk = helper->getPK();
    const std::string key = configuration::Config::getKeyMD5();
    // The lowest bit decides, so negative odd numbers take the odd order too.
    const bool odd = (static_cast<unsigned>(WSupport::convertStringToInt(seed)) & 1u) != 0;
    return WEncrypt::Md5::md5(odd ? seed + hm + key + hc : key + pk + hk + seed);
}
