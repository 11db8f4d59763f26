#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> HandledSignals{SIGTERM, SIGINT, SIGHUP};
int Pipe[2] = {-1, -1};
struct sigaction Previous[HandledSignals.size()];

void OnSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(Pipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    if (Pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, Pipe) != 0) return;
    Notifier = new QSocketNotifier(Pipe[1], QSocketNotifier::Read, this);
    connect(Notifier, &QSocketNotifier::activated, this, &TerminationSignals::ReadPending);
    for (size_t i = 0; i < HandledSignals.size(); ++i) {
        struct sigaction action{};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(HandledSignals[i], &action, &Previous[i]);
    }
    Installed = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!Installed) return;
    for (size_t i = 0; i < HandledSignals.size(); ++i) ::sigaction(HandledSignals[i], &Previous[i], nullptr);
    delete Notifier;
    Notifier = nullptr;
    ::close(Pipe[0]);
    ::close(Pipe[1]);
    Pipe[0] = Pipe[1] = -1;
}

void TerminationSignals::ReadPending()
{
    unsigned char byte = 0;
    while (::read(Pipe[1], &byte, 1) == 1) emit Received(byte);
}
