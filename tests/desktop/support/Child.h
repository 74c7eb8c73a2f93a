// A program started by a test (no shell), waited for with a bound, and stopped if it overstays.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class Child {
public:
    // Starts `argv[0]` with the arguments; `environment` entries ("NAME=value") are added to the
    // test's own environment. Its standard output and error go to `outputFile` when one is given,
    // else nowhere. The program is sent SIGTERM if the test process dies first.
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
          const std::string& outputFile = std::string());
    // Kills the program if it still runs.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    static constexpr int kStillRunning = -2;

    // Waits up to `timeoutMs` for the program to end; its exit status, or -1 when it did not end
    // by itself in time (it is then killed) or ended by a signal. With Overstay::Allow a program
    // still running is left so, and the answer is kStillRunning.
    enum class Overstay { Kill, Allow };
    int wait(int timeoutMs, Overstay overstay = Overstay::Kill);

private:
    pid_t m_pid = -1;
};

// Runs the program to its end (bounded) and answers its exit status.
int runProgram(const std::vector<std::string>& argv, int timeoutMs,
               const std::vector<std::string>& environment = {});

}  // namespace testsupport
