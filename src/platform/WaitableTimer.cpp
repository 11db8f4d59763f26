#include "WaitableTimer.h"

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>

bool LinuxWaitableTimer::Create()
{
    Close();
    Fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    return Fd >= 0;
}

bool LinuxWaitableTimer::SetRelative(int64_t hundredNanoseconds)
{
    Armed = false;
    if (Fd < 0) return false;
    // A zero time would disarm the timer and leave Wait blocked.
    if (hundredNanoseconds < 1) hundredNanoseconds = 1;
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(hundredNanoseconds / 10000000);
    spec.it_value.tv_nsec = long(hundredNanoseconds % 10000000) * 100;
    Armed = ::timerfd_settime(Fd, 0, &spec, nullptr) == 0;
    return Armed;
}

void LinuxWaitableTimer::Wait()
{
    if (Fd < 0 || !Armed) return;
    uint64_t expirations = 0;
    while (::read(Fd, &expirations, sizeof expirations) < 0) {
        if (errno != EINTR) break;
    }
    Armed = false;
}

void LinuxWaitableTimer::Close()
{
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    Armed = false;
}
