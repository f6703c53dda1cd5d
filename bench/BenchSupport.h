// Quiet versions of the message dialog and the sound device for window benchmarks: every
// message is answered at once (questions with No) and nothing is played.
#pragma once

#include "ui/common/Services.h"

namespace bw::bench {

class SilentPrompter : public Prompter {
public:
    int Show(QWidget*, const WarnText&, int, bool question) override { return question ? 1 : 0; }
};

class SilentSound : public SoundDevice {
public:
    void Play(const QString&, bool) override {}
};

}  // namespace bw::bench
