// The layout check that runs over every snapshot the desktop tests keep: the frames painted in
// the test's own process, and those the program started by a test checks itself.
#pragma once

#include <string>

#include "engine/DrawList.h"

namespace layout_watch {

// The program's option that has it check each snapshot it writes and write the findings beside.
constexpr const char* kProgramOption = "--layout-check";

// Fails the running test on each problem of the frame kept as that snapshot.
void check(const engine::DrawList& list, const std::string& snapshotPath);
// Fails the running test on each problem the program found over its snapshot, and when it wrote
// no findings there; the findings file is taken away after reading.
void expectCheckedByTheProgram(const std::string& snapshotPath);

}  // namespace layout_watch
