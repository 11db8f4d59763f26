#pragma once
// One GUI-thread timer that steps every running fade of the note windows. A fade waits the
// step delay between two of its steps without a thread and without sleeping: the event loop
// runs meanwhile, and hundreds of fades cost one timer.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <vector>

class tvNotesAnim;

class tvFadeTimer : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    explicit tvFadeTimer(Clock::duration stepDelay);
    ~tvFadeTimer() override;
    tvFadeTimer(const tvFadeTimer&) = delete;
    tvFadeTimer& operator=(const tvFadeTimer&) = delete;

    // The fade's first step comes at the next round; each later one a step delay after the
    // round of the one before.
    void Join(tvNotesAnim* fade);
    void Leave(tvNotesAnim* fade);
    // A round runs further up the stack.
    bool IsWalking() const { return Walking > 0; }
    // The owner went while a round ran up the stack: nothing more is stepped.
    void Abandon();
    bool IsAbandoned() const { return Abandoned; }
    int Count() const;

private:
    void Round();
    void Arm();

    struct Entry {
        tvNotesAnim* Fade;
        Clock::time_point Due;
        bool Stepped;
    };
    Clock::duration StepDelay;
    std::vector<Entry> Entries;
    QTimer Timer;
    int Walking = 0;
    bool Abandoned = false;
};
