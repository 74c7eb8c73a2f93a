// The thin layer under the platform bridge: it calls a static method of the platform
// application by class, name and type signature through the engine's platform host. A method
// the host does not have calls nothing, and a text result then reads as empty (as does a null
// string the platform returns). Main thread only.
#pragma once

#include <string>

#include "engine/PlatformHost.h"

class WHelperAndroid {
public:
    // Made on first use, kept to the end of the process; it holds no state.
    static WHelperAndroid* getInstance();

    void callFunctionToJava(const std::string& classPath, const std::string& method);
    // The calls of texts answer whether the host has the method (it took the call).
    bool callFunctionToJava(const std::string& classPath, const std::string& method, std::string text);
    void callFunctionToJava(const std::string& classPath, const std::string& method, bool flag);
    void callFunctionToJava(const std::string& classPath, const std::string& method, int first, int second);
    bool callFunctionToJava(const std::string& classPath, const std::string& method, std::string first,
                            std::string second, std::string third);
    // A call of a method that returns nothing, answering what the host answered anyway (the
    // desktop's hotline answers whether it copied the number instead).
    std::string callFunctionToJavaAnswered(const std::string& classPath, const std::string& method,
                                           std::string text);
    std::string getStringToJava(const std::string& classPath, const std::string& method);
    std::string getStringToJava(const std::string& classPath, const std::string& method, std::string text);

private:
    WHelperAndroid() = default;

    bool _callFunctionToJava(const std::string& classPath, const std::string& method,
                             const std::string& signature, const engine::PlatformArgs& args);
    std::string _getStringToJava(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const engine::PlatformArgs& args);
};
