// Runs one job on the main thread at the next frame, or on a new worker thread. Each run hands
// its worker (or the main thread) a copy of the job, so storing the next job never touches one
// that is still running; every worker is joined, at the latest when the runner is destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class WThread {
public:
    using Job = std::function<void()>;

    // The caller owns the runner; null when memory runs out.
    static WThread* create();
    // Waits for every worker still running.
    ~WThread();

    // Stores the job and runs a copy of it on the main thread at the next frame (two calls
    // before a frame run both jobs, each once).
    void runOnUIThread(Job job);
    // Stores the job and runs a copy of it on a new worker thread; workers that have ended are
    // joined here.
    void runOnGLThread(Job job);
    // What a worker runs: the job, when it is set.
    static void GLThread(const Job& job);

    // Workers started and not yet joined.
    size_t workerCount() const { return m_workers.size(); }

private:
    WThread() = default;

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    Job m_job;
    std::vector<Worker> m_workers;
};
