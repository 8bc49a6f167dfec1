#include "engine/io/DiskThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable wake; // a job was posted, or the thread is to end
    std::condition_variable idle; // the queue ran dry
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    std::thread thread;

    // A game that leaves without stopping the thread still gets its queued jobs run.
    ~Worker() { Stop(); }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) {
                idle.notify_all();
                return;
            }
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            if (jobs.empty())
                idle.notify_all();
        }
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (!thread.joinable())
                return;
            stopping = true;
        }
        wake.notify_all();
        thread.join();
        std::lock_guard lock(mutex);
        stopping = false;
    }
};

Worker& W() {
    static Worker worker;
    return worker;
}

} // namespace

void DiskThread::Start() {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    if (!w.thread.joinable())
        w.thread = std::thread([&w] { w.Loop(); });
}

bool DiskThread::Running() {
    Worker& w = W();
    std::lock_guard lock(w.mutex);
    return w.thread.joinable() && !w.stopping;
}

void DiskThread::Post(std::function<void()> job) {
    Worker& w = W();
    {
        std::lock_guard lock(w.mutex);
        if (w.thread.joinable() && !w.stopping) {
            w.jobs.push_back(std::move(job));
            w.wake.notify_one();
            return;
        }
    }
    job();
}

void DiskThread::Wait() {
    Worker& w = W();
    std::unique_lock lock(w.mutex);
    if (w.thread.get_id() == std::this_thread::get_id())
        return; // a job waiting for the queue it runs in would never return
    w.idle.wait(lock, [&] { return w.jobs.empty() && !w.busy; });
}

void DiskThread::Stop() {
    W().Stop();
}

} // namespace engine
