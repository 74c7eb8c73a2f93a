// The layout check over every snapshot the desktop tests write: each problem of a frame kept in
// the snapshot folder fails the test that wrote it.
#include "desktop/support/LayoutWatch.h"

#include <gtest/gtest.h>

#include "desktop/Snapshot.h"

namespace layout_watch {

const std::vector<desktop::LayoutCheck::Allowed>& allowed() {
    // A result's money labels rise from each seat over its name and balance while they float.
    const std::string rising = "a result's money label rises from its seat over the name and balance there";
    static const std::vector<desktop::LayoutCheck::Allowed> list = {
        {"result-tlmn", "+", "", rising},
        {"result-tlmn", "-", "", rising},
        {"result-sam-stopped", "+", "", rising},
        {"tala-result", "+", "", rising},
        {"table-chat-bubble", "Vietname", "Binh Le", "a chat bubble stands over its seat's name for 5 s"},
        {"report-box", "Me", "", "the reporting player's own entry is greyed: nobody reports himself",
         desktop::LayoutCheck::Kind::Faint},
    };
    return list;
}

std::string screenOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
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
            if (path.compare(0, folder.size(), folder) != 0 || screenOf(path) == kStressFrame)
                return;
            for (const auto& problem : desktop::LayoutCheck(allowed()).check(list, screenOf(path)))
                ADD_FAILURE() << "layout: " << problem.describe();
        });
    }
    void TearDown() override { desktop::Snapshot::setWriteWatch(nullptr); }
};

const auto* const kWatch = ::testing::AddGlobalTestEnvironment(new Watch);
}  // namespace

}  // namespace layout_watch
