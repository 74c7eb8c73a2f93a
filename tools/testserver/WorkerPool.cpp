// The worker threads: each takes the oldest job of the first turn, else of the later one, runs it
// without the pool's lock, and repeats until the pool is stopped.
#include "tools/testserver/WorkerPool.h"

#include <algorithm>

namespace testserver {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::max(threads, 1); ++i)
        m_threads.emplace_back(&WorkerPool::work, this);
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
        m_laterJobs.clear();
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::run(std::function<void()> job, Turn turn) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        (turn == Turn::First ? m_jobs : m_laterJobs).push_back(std::move(job));
    }
    m_changed.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || !m_jobs.empty() || !m_laterJobs.empty(); });
            if (m_stop)
                return;
            std::deque<std::function<void()>>& from = m_jobs.empty() ? m_laterJobs : m_jobs;
            job = std::move(from.front());
            from.pop_front();
        }
        job();
    }
}

}  // namespace testserver
