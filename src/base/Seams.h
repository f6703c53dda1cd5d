// Small interfaces through which the program reaches the clock and the sound device, so that
// tests can answer from a script and record what was asked. The window-side seams (file dialog,
// message dialog) live in Services.h.
#pragma once

#include <QDateTime>
#include <QString>

namespace bw {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() = 0;
    // A random number 0..upper-1 (the working folder's number).
    virtual int Random(int upper) = 0;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Plays a sound file; with `wait` returns when it has ended. A missing file plays nothing.
    virtual void Play(const QString& file, bool wait) = 0;
};

class SystemClock : public Clock {
public:
    QDateTime Now() override;
    int Random(int upper) override;
};

}  // namespace bw
