// The game hall program started by a test: on free ports, over a given data folder and key
// file, with its standard output and error read back, and stopped with SIGTERM. Unless the
// options name another, the demo password's file lies beside the data folder.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_hall {

// The whole answer of the server at 127.0.0.1:port to one request written as it stands (the hall's
// pages); empty when nothing came.
std::string askPages(uint16_t port, const std::string& request);

class HallProcess {
public:
    // Starts the program and waits (bounded) for the line that names its ports; `options` go on
    // its command line after the port, folder and key file.
    HallProcess(const std::string& program, const std::string& dataFolder, const std::string& keyFile,
                const std::vector<std::string>& options = {});
    // Stops the program if it still runs.
    ~HallProcess();

    HallProcess(const HallProcess&) = delete;
    HallProcess& operator=(const HallProcess&) = delete;

    bool started() const { return m_lobbyPort != 0; }
    uint16_t lobbyPort() const { return m_lobbyPort; }
    uint16_t gamePort() const { return m_gamePort; }
    // The port of the hall's web pages.
    uint16_t pagePort() const { return m_pagePort; }
    // The port of its statement pages.
    uint16_t statementPort() const { return m_statementPort; }
    // Everything the program wrote to its standard error before it named its ports, and after
    // it was stopped the rest.
    const std::string& errors() const { return m_errors; }
    // The demo password in the program's file (the account has it when the program made both).
    std::string demoPassword() const { return m_demoPassword; }
    // Stops the program and returns its exit status (-1 when it did not end normally); the rest
    // of its standard output, its log, goes to `log`.
    int stop(std::string* log = nullptr);
    // Ends the program at once with SIGKILL, as a crash or a power cut of the process would;
    // true when it ended so.
    bool crash();

private:
    // Reads from the pipe into `into` until a line ends or a bounded wait runs out.
    static bool readLine(int fd, std::string& buffer, std::string& line);
    static std::string readAvailable(int fd);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    uint16_t m_lobbyPort = 0;
    uint16_t m_gamePort = 0;
    uint16_t m_pagePort = 0;
    uint16_t m_statementPort = 0;
    std::string m_errors;
    std::string m_outBuffer;
    std::string m_demoPassword;
};

}  // namespace testing_hall
