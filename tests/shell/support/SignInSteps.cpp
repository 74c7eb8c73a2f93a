// The sign-in tests' reading of the hall's log lines.
#include "SignInSteps.h"

#include <cctype>

namespace sign_in_steps {

// Collects the numbers that stand between a space and "=" in a log line, in order and with repeats
// kept. From "in 12=ab 7 3=x" it returns 12 and 3; the 7 is followed by a space and is passed
// over.
std::vector<int> loggedTags(const std::string& line) {
    std::vector<int> tags;
    size_t i = 0;
    while (i < line.size()) {
        size_t end = i + 1;
        if (line[i] == ' ') {
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
                ++end;
            }
            if (end > i + 1 && end < line.size() && line[end] == '=') {
                tags.push_back(std::stoi(line.substr(i + 1, end - i - 1)));
                i = end + 1;
                continue;
            }
        }
        ++i;
    }
    return tags;
}

}  // namespace sign_in_steps
