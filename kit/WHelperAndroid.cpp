// Each overload names its platform type signature and forwards to the host.
#include "kit/WHelperAndroid.h"

namespace {
const char kVoid[] = "()V";
const char kText[] = "(Ljava/lang/String;)V";
const char kFlag[] = "(Z)V";
const char kTwoInts[] = "(II)V";
const char kThreeTexts[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
const char kTextResult[] = "()Ljava/lang/String;";
const char kTextToText[] = "(Ljava/lang/String;)Ljava/lang/String;";
}  // namespace

// The static's initialiser runs once even when threads race here; the object is never deleted, so
// the pointer stays valid through exit.
WHelperAndroid* WHelperAndroid::getInstance() {
    // Stateless, so one instance for the whole process serves every test as well.
    static WHelperAndroid* instance = new WHelperAndroid();
    return instance;
}

void WHelperAndroid::callFunctionToJava(const std::string& classPath, const std::string& method) {
    // The host's answer is dropped, so a missing method goes unnoticed by the caller.
    _callFunctionToJava(classPath, method, kVoid, {});
}

bool WHelperAndroid::callFunctionToJava(const std::string& classPath, const std::string& method,
                                        std::string text) {
    return _callFunctionToJava(classPath, method, kText, {std::move(text)});
}

// A bare string literal as third argument lands here, not in the text overload, because pointer to
// bool is a standard conversion and beats building a std::string. Pass a std::string to send text.
void WHelperAndroid::callFunctionToJava(const std::string& classPath, const std::string& method, bool flag) {
    _callFunctionToJava(classPath, method, kFlag, {flag});
}

void WHelperAndroid::callFunctionToJava(const std::string& classPath, const std::string& method, int first,
                                        int second) {
    _callFunctionToJava(classPath, method, kTwoInts, {first, second});
}

bool WHelperAndroid::callFunctionToJava(const std::string& classPath, const std::string& method,
                                        std::string first, std::string second, std::string third) {
    // All three parameters share one type, so the signature cannot catch swapped texts; their
    // order must be the platform method's own.
    return _callFunctionToJava(classPath, method, kThreeTexts,
                               {std::move(first), std::move(second), std::move(third)});
}

std::string WHelperAndroid::callFunctionToJavaAnswered(const std::string& classPath,
                                                       const std::string& method, std::string text) {
    // Keeps the void signature kText, under which the method is declared, yet reads back whatever
    // the host returned.
    return _getStringToJava(classPath, method, kText, {std::move(text)});
}

std::string WHelperAndroid::getStringToJava(const std::string& classPath, const std::string& method) {
    return _getStringToJava(classPath, method, kTextResult, {});
}

std::string WHelperAndroid::getStringToJava(const std::string& classPath, const std::string& method,
                                            std::string text) {
    return _getStringToJava(classPath, method, kTextToText, {std::move(text)});
}

bool WHelperAndroid::_callFunctionToJava(const std::string& classPath, const std::string& method,
                                         const std::string& signature, const engine::PlatformArgs& args) {
    // Tests only that a result is present: an empty text still counts as true.
    return engine::PlatformHost::instance().callStatic(classPath, method, signature, args).has_value();
}

std::string WHelperAndroid::_getStringToJava(const std::string& classPath, const std::string& method,
                                             const std::string& signature, const engine::PlatformArgs& args) {
    // The caller cannot tell a missing method from an empty answer.
    return engine::PlatformHost::instance()
        .callStatic(classPath, method, signature, args)
        .value_or(std::string());
}
