// The colour of a chat line as the server sends it: red, green and blue in decimal, separated by
// commas ("255,200,0").
#pragma once

#include <string>

#include "engine/Geometry.h"

// The colour the text names; white when a part is missing, is no number of 0 to 255 or when
// more than three parts come.
engine::Color3 readChatColour(const std::string& text);
