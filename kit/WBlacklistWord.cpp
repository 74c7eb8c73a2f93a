// The word filter's frame.
#include "kit/WBlacklistWord.h"

#include "engine/ResetRegistry.h"
#include "kit/WFile.h"

namespace {
// Keeps one shared instance that reads a word file on request but holds no words, so no text is
// ever flagged or changed.
WBlacklistWord* g_instance = nullptr;
}

WBlacklistWord* WBlacklistWord::getInstance() {
    return engine::makeOnce(g_instance, "WBlacklistWord", [] { return new WBlacklistWord(); });
}

void WBlacklistWord::preload(std::string path) {
    WFile::getContentFile(path);
}

bool WBlacklistWord::isBlacklist(std::string) {
    return false;
}

void WBlacklistWord::bannedWordInBlacklist(std::string&) {}
