// Spawning the hall program with pipes on its standard output and error, and reading them with
// bounded waits.
#include "HallProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/Files.h"

// Starts the hall program as a child process and learns its ports from the first line it prints.
// The constructor builds the arguments and environment, spawns the program, waits for that line
// and then reads the demo password and the early notices. stop() and crash() end the child in two
// ways, collect its status and add the remaining error output; both work once, as they clear the
// process id. askPages() stands apart and sends one raw request to a local port.
extern char** environ;

namespace testing_hall {
namespace {

// The bound holds for each wait for more bytes, not for a whole line.
constexpr int kWaitMs = 20000;

}  // namespace

HallProcess::HallProcess(const std::string& program, const std::string& dataFolder,
                         const std::string& keyFile, const std::vector<std::string>& options) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipes are close-on-exec, so the child loses the original ends; the copies made on 1 and
    // 2 do not carry that flag and stay open in it.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The key comes from the file alone: a key in the test's own environment would win.
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e) {
        // The 19 characters are compared as a prefix, so a variable whose name merely begins this
        // way is left out too. The pointers go into this process's environment and are not copies.
        if (std::strncmp(*e, "TABLORA_SIGNING_KEY", 19) != 0)
            environment.push_back(*e);
    }
    environment.push_back(nullptr);
    // No invitation box over the tests' room screens; the statements on a free port, as tests
    // run side by side.
    std::vector<std::string> args = {program,
                                     "--port",
                                     "0",
                                     "--data",
                                     dataFolder,
                                     "--signing-key-file",
                                     keyFile,
                                     "--no-eight-card-invite",
                                     "--statement-port",
                                     "0"};
    // The test's options must be in the list before the search below, which finds a password file
    // the test named itself.
    args.insert(args.end(), options.begin(), options.end());
    const auto named = std::find(args.begin(), args.end(), "--demo-password-file");
    std::string passwordFile = named != args.end() && named + 1 != args.end() ? *(named + 1) : std::string();
    if (passwordFile.empty()) {
        std::string folder = dataFolder;
        // Trailing slashes go so that the file lands beside the data folder and not in it:
        // "/tmp/hall/" gives "/tmp/hall.demo-password". A lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        passwordFile = folder + ".demo-password";
        args.insert(args.end(), {"--demo-password-file", passwordFile});
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so nothing may be added to it from here until
    // the spawn.
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned =
        posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    // The write ends are closed in this process right after this. If they stayed open, a program
    // that died early would give no end of file, and readLine() would wait out its full bound.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    m_out = out[0];
    m_err = err[0];
    if (spawned != 0) {
        // The id must be negative when nothing runs: stop() and crash() test for that, and a kill
        // with -1 itself would signal every process it may reach.
        m_pid = -1;
        return;
    }
    std::string line;
    // A program that printed no line may still be running. Its id is kept, so the destructor stops
    // it.
    if (!readLine(m_out, m_outBuffer, line)) {
        m_errors = readAvailable(m_err);
        return;
    }
    unsigned lobby = 0, game = 0, pages = 0, statements = 0;
    // The ports are taken only when all four numbers were read; a line of another form leaves them
    // as they were.
    if (std::sscanf(line.c_str(),
                    "tablora-testserver listening on 127.0.0.1 lobby port %u game port %u page port %u "
                    "statement port %u",
                    &lobby, &game, &pages, &statements) == 4) {
        m_lobbyPort = static_cast<uint16_t>(lobby);
        m_gamePort = static_cast<uint16_t>(game);
        m_pagePort = static_cast<uint16_t>(pages);
        m_statementPort = static_cast<uint16_t>(statements);
    }
    // The program has made the password's file by now if it was not there.
    const std::optional<std::string> password = engine::Files::readFile(passwordFile);
    // Only the first line counts. Without a line end the search gives npos, and substr() then
    // takes the whole text.
    if (password)
        m_demoPassword = password->substr(0, password->find_first_of("\r\n"));
    // The program writes its notices before it names its ports, so they are all there now.
    m_errors = readAvailable(m_err);
}

std::string askPages(uint16_t port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    std::string answer;
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a signal that would end the
    // test program. A request sent only in part is not waited on, and the answer stays empty.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (;;) {
            pollfd wait{fd, POLLIN, 0};
            // Reading ends when the peer closes or after five seconds of silence, so a connection
            // kept open costs that wait. What arrived until then is returned.
            if (::poll(&wait, 1, 5000) <= 0)
                break;
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            answer.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}

HallProcess::~HallProcess() {
    // The stop comes before the closing because it still reads from both pipes.
    stop();
    for (int fd : {m_out, m_err}) {
        if (fd >= 0)
            ::close(fd);
    }
}

int HallProcess::stop(std::string* log) {
    if (m_pid < 0)
        return -1;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // Waiting before the last read means all the program wrote is already in the pipes, where a
    // read without waiting finds it.
    const pid_t ended = ::waitpid(m_pid, &status, 0);
    // Once collected, the number may be given to another process and must not be signalled again.
    m_pid = -1;
    if (log)
        *log = m_outBuffer + readAvailable(m_out);
    m_errors += readAvailable(m_err);
    // An exit with code 3 gives 3; an end by a signal gives -1, as does a call with nothing
    // running.
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HallProcess::crash() {
    if (m_pid < 0)
        return false;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    const pid_t ended = ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    m_errors += readAvailable(m_err);
    // True only if the kill itself ended the program; one that had already exited on its own gives
    // false.
    return ended > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool HallProcess::readLine(int fd, std::string& buffer, std::string& line) {
    for (;;) {
        // The buffer is searched before waiting, since one read can bring several lines: from
        // "a\nb" the line is "a", and "b" stays for the next call. On failure a partial line stays
        // in the buffer.
        const size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, kWaitMs) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string HallProcess::readAvailable(int fd) {
    std::string text;
    pollfd entry{fd, POLLIN, 0};
    char chunk[4096];
    // A zero timeout takes only what is there now. A closed pipe also counts as ready, and its
    // read of 0 bytes ends the loop.
    while (::poll(&entry, 1, 0) > 0) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n <= 0)
            break;
        text.append(chunk, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace testing_hall
