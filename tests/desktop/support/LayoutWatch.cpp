// The layout check over every snapshot the desktop tests write: each problem of a frame kept in
// the snapshot folder fails the test that wrote it.
#include "desktop/support/LayoutWatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "desktop/LayoutCheck.h"
#include "desktop/Snapshot.h"
#include "engine/Files.h"

namespace layout_watch {

void check(const engine::DrawList& list, const std::string& snapshotPath) {
    const std::string screen = desktop::LayoutCheck::screenOf(snapshotPath);
    for (const auto& problem : desktop::LayoutCheck(desktop::LayoutCheck::meant()).check(list, screen))
        ADD_FAILURE() << "layout: " << problem.describe();
}

void expectCheckedByTheProgram(const std::string& snapshotPath) {
    const std::string path = desktop::LayoutCheck::findingsPathOf(snapshotPath);
    const std::optional<std::string> findings = engine::Files::readFile(path);
    if (!findings) {
        ADD_FAILURE() << "layout: the program wrote no findings beside " << snapshotPath;
        return;
    }
    std::istringstream lines(*findings);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ADD_FAILURE() << "layout: " << line;
    std::remove(path.c_str());
}

namespace {
// The painter's stress frame scatters 2,000 sprites and labels over each other on purpose: it
// measures painting, it is no screen.
constexpr const char* kStressFrame = "busy_table";

class Watch : public ::testing::Environment {
public:
    void SetUp() override {
        desktop::Snapshot::setWriteWatch([](const engine::DrawList& list, const std::string& path) {
            const std::string folder = TABLORA_SNAPSHOT_DIR "/";
            if (path.compare(0, folder.size(), folder) != 0 ||
                desktop::LayoutCheck::screenOf(path) == kStressFrame)
                return;
            check(list, path);
        });
    }
    void TearDown() override { desktop::Snapshot::setWriteWatch(nullptr); }
};

const auto* const kWatch = ::testing::AddGlobalTestEnvironment(new Watch);
}  // namespace

}  // namespace layout_watch
