#include "tvGuiHandover.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
const QEvent::Type ServeEvent = QEvent::Type(QEvent::registerEventType());
} // namespace

tvGuiHandover::tvGuiHandover(QObject* parent) : QObject(parent) {}

tvGuiHandover::~tvGuiHandover()
{
    // Nobody waits any more once the owner is gone; release workers still handing over.
    std::unique_lock<std::mutex> lock(M);
    while (ServeOne(lock)) {
    }
}

void tvGuiHandover::Run(const std::function<void()>& call)
{
    Pending pending;
    pending.Call = &call;
    std::unique_lock<std::mutex> lock(M);
    Queue.push_back(&pending);
    Changed.notify_all();
    QCoreApplication::postEvent(this, new QEvent(ServeEvent));
    Changed.wait(lock, [&] { return pending.Done; });
}

void tvGuiHandover::MarkEnded(std::atomic<bool>& ended)
{
    std::lock_guard<std::mutex> lock(M);
    ended = true;
    Changed.notify_all();
}

bool tvGuiHandover::ServeOne(std::unique_lock<std::mutex>& lock)
{
    if (Queue.empty()) return false;
    Pending* pending = Queue.front();
    Queue.pop_front();
    lock.unlock();
    try {
        (*pending->Call)();
    } catch (...) {
        // An operation that throws still releases its worker.
    }
    lock.lock();
    pending->Done = true;
    Changed.notify_all();
    return true;
}

void tvGuiHandover::Serve()
{
    std::unique_lock<std::mutex> lock(M);
    while (ServeOne(lock)) {
    }
}

void tvGuiHandover::ServeUntil(const std::atomic<bool>& ended)
{
    std::unique_lock<std::mutex> lock(M);
    for (;;) {
        while (ServeOne(lock)) {
        }
        if (ended) return;
        Changed.wait(lock, [&] { return ended || !Queue.empty(); });
    }
}

bool tvGuiHandover::event(QEvent* e)
{
    if (e->type() != ServeEvent) return QObject::event(e);
    Serve();
    return true;
}
