// The colour of a chat line as the server sends it: red, green and blue in decimal, separated by
// commas ("255,200,0").
#pragma once

#include <string>

#include "engine/Geometry.h"

// The colour the text names: with exactly three comma-separated parts, each part's number held to
// the range of a 32-bit int and then taken to its low 8 bits (300 gives 44, 4294967296 gives 255);
// any other text gives green.
engine::Color3 readChatColour(const std::string& text);
