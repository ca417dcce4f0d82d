#include "ui/widgets/SettleLayouts.h"

#include <QCoreApplication>
#include <QEvent>

namespace velkor::widgets {

namespace {

class LayoutRequestCounter : public QObject {
public:
    int delivered = 0;

protected:
    bool eventFilter(QObject* /*object*/, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++delivered;
        }
        return false;
    }
};

}  // namespace

int SettleLayouts(int maxRounds) {
    // A widget shown inside a scroll area or a stack asks for its layout by a posted event, and
    // laying it out resizes children that post their own: a window is settled only after several
    // rounds. Left to the event loop, the window's first paint (an expose comes before posted
    // events) showed a half-done layout and each later round painted the whole window again.
    LayoutRequestCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    int rounds = 0;
    for (; rounds < maxRounds; ++rounds) {
        counter.delivered = 0;
        // Delivers only the events posted before the call: what it posts waits for the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (counter.delivered == 0) {
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return rounds;
}

}  // namespace velkor::widgets
