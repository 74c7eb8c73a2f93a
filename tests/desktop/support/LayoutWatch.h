// The layout check that runs over every snapshot the desktop tests keep, and the overlaps the
// design means (each with its reason).
#pragma once

#include <string>
#include <vector>

#include "desktop/LayoutCheck.h"

namespace layout_watch {

// The overlaps the screens mean.
const std::vector<desktop::LayoutCheck::Allowed>& allowed();
// A snapshot's screen: its file name without the folder and the ".png".
std::string screenOf(const std::string& path);

}  // namespace layout_watch
