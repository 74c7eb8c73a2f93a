// A few threads that run slow jobs (password hashes) away from the server thread, so that no
// other connection's reply waits for them.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testserver {

class WorkerPool {
public:
    explicit WorkerPool(int threads);
    // Drops the jobs that have not started and waits for those that have.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Which jobs go first: a sign-in must not wait behind a queue of registrations.
    enum class Turn { First, Later };
    // Runs the job on one of the threads: jobs of the first turn before those of the later one,
    // each turn in the order its jobs were given.
    void run(std::function<void()> job, Turn turn = Turn::First);

private:
    void work();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    std::deque<std::function<void()>> m_laterJobs;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace testserver
