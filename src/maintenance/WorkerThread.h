#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace maintenance {

// One piece of blocking work at a time on its own thread; `done` runs
// afterwards on the thread of `context`. Destroying it waits for the work,
// so the owner must first make the work stop (a cancel flag, timeouts).
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { wait(); }

    void run(QObject* context, std::function<void()> work, std::function<void()> done)
    {
        wait();
        thread_.reset(QThread::create(std::move(work)));
        QObject::connect(thread_.get(), &QThread::finished, context, std::move(done), Qt::QueuedConnection);
        thread_->start();
    }
    bool running() const { return thread_ && thread_->isRunning(); }
    void wait()
    {
        if (thread_)
            thread_->wait();
    }

private:
    std::unique_ptr<QThread> thread_;
};

// Runs `call` on the thread of `context` without waiting (progress reports
// from a worker thread); dropped when `context` is gone.
inline void PostTo(QObject* context, std::function<void()> call)
{
    QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
}

}  // namespace maintenance
