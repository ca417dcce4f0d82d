// Saves one file the way the program saves its wallet files, index and configuration, and says
// by its exit status whether the save was reported done (0) or failed (3). Run under the
// preloaded crash-point layer, which fails one write, sync, rename or unlink at a time.
// Usage: file_save_probe PATH TEXT
#include "app/utils/Context.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        return 64;
    }
    return velkor::filesystem::GetContext()->file.WriteTextFile(args.at(1), args.at(2)) ? 0 : 3;
}
