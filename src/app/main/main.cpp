#include "app/ApplicationSetup.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/Velkor.h"
#include "app/utils/LockFiles.h"

#include <QApplication>
#include <QLockFile>

#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    std::srand(unsigned(std::time(nullptr)));
    velkor::PrepareApplication();
    QApplication app(argc, argv);
    velkor::SetUpApplication();

    // One copy per lock name and user: a second start for the same lock leaves silently (the
    // wallet itself has its own lock while it is open).
    QLockFile lock(velkor::LockFilePath());
    if (!velkor::filesystem::TakeLockFile(lock, 250)) {
        return 1;
    }
    velkor::TerminationSignals termination(&app);
    velkor::Velkor velkor(&app);
    return QApplication::exec();
}
