#include "frontend/frame/RenderThread.h"

#include <system_error>
#include <utility>

#include "engine/core/GameThread.h"

namespace fe {

RenderThread::RenderThread(MakeCurrent makeCurrent) : makeCurrent_(std::move(makeCurrent)) {
    makeCurrent_(false);
    try {
        thread_ = std::thread([this] { loop(); });
    } catch (const std::system_error&) {
        // No threads here (a browser page without them): the jobs run on the caller.
        makeCurrent_(true);
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
    if (moved_) return;
    lock.unlock();
    thread_.join();
    makeCurrent_(true);
}

RenderThread::~RenderThread() {
    if (thread_.joinable()) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !busy_; });
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
        makeCurrent_(true);
    }
}

void RenderThread::loop() {
    eng::game_thread::forbidHere();
    {
        std::lock_guard lock(mutex_);
        moved_ = makeCurrent_(true);
        started_ = true;
    }
    changed_.notify_all();
    if (!moved_) return;
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return busy_ || stopping_; });
            if (stopping_ && !busy_) break;
            job = std::move(job_);
        }
        std::exception_ptr failed;
        try {
            job();
        } catch (...) {
            failed = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
            if (failed && !failure_) failure_ = failed;
        }
        changed_.notify_all();
    }
    makeCurrent_(false);
}

void RenderThread::post(std::function<void()> job) {
    if (!thread_.joinable()) {
        job();
        return;
    }
    wait();
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        busy_ = true;
    }
    changed_.notify_all();
}

void RenderThread::run(std::function<void()> job) {
    post(std::move(job));
    wait();
}

void RenderThread::wait() {
    if (!thread_.joinable()) return;
    std::exception_ptr failed;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        failed = std::exchange(failure_, nullptr);
    }
    if (failed) std::rethrow_exception(failed);
}

} // namespace fe
