#pragma once

#include <QObject>

class QSocketNotifier;

namespace velkor {

// Turns SIGTERM and SIGINT into an orderly end of the event loops on the GUI thread, so that a
// service manager or Ctrl+C runs the same shutdown as closing the program, without the question
// a window asks before it closes. The signal handler only writes one byte to a socket; the event
// loop does the rest. Once that shutdown has begun, a second signal takes its default action and
// ends the program.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers for the life of the returned object; at most one may exist.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed (the program then ends on the default action).
    bool IsInstalled() const { return notifier_ != nullptr; }

private:
    void OnSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velkor
