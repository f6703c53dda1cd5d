#include "ui/common/StopSignals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace bw {
namespace {

// The handler may only do what is safe inside a signal handler: it hands the signal over to
// the event loop through a socket and restores the default action for the next one.
int signalSocket[2] = {-1, -1};
constexpr int StopSignalList[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnStopSignal(int number) {
    std::signal(number, SIG_DFL);
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

}  // namespace

void CloseOnStopSignals(QWidget* window) {
    if (signalSocket[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0) return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [notifier, target] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(signalSocket[1], &byte, 1);
        // Every signal now ends the program at once: a close request already asked to save.
        for (const int number : StopSignalList) std::signal(number, SIG_DFL);
        notifier->setEnabled(false);
        if (target) target->close();
    });
    // A signal the program was started to ignore (nohup) stays ignored.
    for (const int number : StopSignalList)
        if (std::signal(number, OnStopSignal) == SIG_IGN) std::signal(number, SIG_IGN);
}

}  // namespace bw
