#pragma once
// Hands a call from a worker thread to the GUI thread and waits for it to have run. The GUI
// thread serves calls from its event loop and inside every wait for a worker, so that a
// wait never blocks on a call that only the waiting thread could run.
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class tvGuiHandover : public QObject {
    Q_OBJECT
public:
    // Made on the GUI thread.
    explicit tvGuiHandover(QObject* parent = nullptr);
    ~tvGuiHandover() override;

    // Worker side: runs the call on the GUI thread and returns once it has run.
    void Run(const std::function<void()>& call);
    // Worker side: its last act; wakes a GUI thread waiting in ServeUntil.
    void MarkEnded(std::atomic<bool>& ended);

    // GUI side: runs every call handed over so far.
    void Serve();
    // GUI side: serves calls until `ended` is set by MarkEnded.
    void ServeUntil(const std::atomic<bool>& ended);

protected:
    bool event(QEvent* e) override;

private:
    struct Pending {
        const std::function<void()>* Call = nullptr;
        bool Done = false;
    };
    // Runs the front call with the lock released; false when none was waiting.
    bool ServeOne(std::unique_lock<std::mutex>& lock);

    std::mutex M;
    std::condition_variable Changed;
    std::deque<Pending*> Queue;
};
