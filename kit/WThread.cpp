// The job runner over the engine's main-thread queue and std::thread.
#include "kit/WThread.h"

#include <new>

#include "engine/Stage.h"

WThread* WThread::create() {
    return new (std::nothrow) WThread();
}

WThread::~WThread() {
    for (Worker& worker : m_workers)
        worker.thread.join();
}

void WThread::runOnUIThread(Job job) {
    m_job = job;
    engine::Stage::instance().post([job = std::move(job)] { GLThread(job); });
}

void WThread::runOnGLThread(Job job) {
    m_job = job;
    // Workers that have ended are joined at once; running ones stay until they end.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (*it->done) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_workers.push_back({std::thread([job = std::move(job), done] {
                             GLThread(job);
                             *done = true;
                         }),
                         done});
}

void WThread::GLThread(const Job& job) {
    if (job)
        job();
}
