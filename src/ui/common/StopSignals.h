// The signals a desktop session sends to end a program (SIGTERM at log-out or shut-down,
// SIGHUP when its terminal goes, SIGINT from Ctrl+C) become the window's close request, so
// the work is offered for saving, the settings are written and the working folder removed.
// A second such signal ends the program at once, as it would without this.
#pragma once

class QWidget;

namespace bw {

// Routes the signals to `window`'s close request from now on. Call once, after the window
// exists and before the event loop runs.
void CloseOnStopSignals(QWidget* window);

}  // namespace bw
