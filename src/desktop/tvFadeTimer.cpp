#include "tvFadeTimer.h"

#include "tvNoteAnim.h"

#include <algorithm>

tvFadeTimer::tvFadeTimer(Clock::duration stepDelay) : StepDelay(stepDelay)
{
    Timer.setSingleShot(true);
    Timer.setTimerType(Qt::PreciseTimer);
    connect(&Timer, &QTimer::timeout, this, &tvFadeTimer::Round);
}

tvFadeTimer::~tvFadeTimer() = default;

void tvFadeTimer::Join(tvNotesAnim* fade)
{
    if (!fade || Abandoned) return;
    Entries.push_back({fade, Clock::now(), false});
    // A round up the stack arms the timer when it ends.
    if (Walking == 0 && (!Timer.isActive() || Timer.remainingTime() > 0)) Timer.start(0);
}

void tvFadeTimer::Leave(tvNotesAnim* fade)
{
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].Fade != fade) continue;
        // A round walks by index: the place stays until it ends.
        if (Walking > 0) Entries[i].Fade = nullptr;
        else Entries.erase(Entries.begin() + std::ptrdiff_t(i));
        break;
    }
    if (Walking == 0 && Entries.empty()) Timer.stop();
}

void tvFadeTimer::Abandon()
{
    Abandoned = true;
    Timer.stop();
    for (Entry& entry : Entries) entry.Fade = nullptr;
}

int tvFadeTimer::Count() const
{
    return int(std::count_if(Entries.begin(), Entries.end(), [](const Entry& e) { return e.Fade != nullptr; }));
}

void tvFadeTimer::Round()
{
    ++Walking;
    const Clock::time_point now = Clock::now();
    // Fades that join during the round are stepped by the next one.
    const size_t count = Entries.size();
    for (size_t i = 0; i < count && !Abandoned; ++i) {
        tvNotesAnim* fade = Entries[i].Fade;
        if (!fade || Entries[i].Due > now) continue;
        const bool going = fade->TimerStep();
        if (Abandoned || Entries[i].Fade != fade) continue;
        if (going) Entries[i].Stepped = true;
        else Entries[i].Fade = nullptr;
    }
    --Walking;
    if (Abandoned || Walking > 0) return;
    // The wait runs from the end of the round, so that no fade's steps come closer than the
    // delay and the fades of one round stay together.
    const Clock::time_point due = Clock::now() + StepDelay;
    for (Entry& entry : Entries) {
        if (!entry.Stepped) continue;
        entry.Stepped = false;
        entry.Due = due;
    }
    Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [](const Entry& e) { return !e.Fade; }),
                  Entries.end());
    Arm();
}

void tvFadeTimer::Arm()
{
    if (Entries.empty()) {
        Timer.stop();
        return;
    }
    Clock::time_point next = Entries.front().Due;
    for (const Entry& entry : Entries) next = std::min(next, entry.Due);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    Timer.start(std::max(wait, std::chrono::milliseconds(0)));
}
