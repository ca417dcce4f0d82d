#include "common/PreloadedLayer.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace velkor::test {

QString PreloadAfterSanitizerRuntime(const QString& layer) {
    // The runtime's entry point, found wherever the dynamic linker took it from: absent without
    // the sanitizer, in the program itself when the runtime is linked in statically (which has no
    // order to keep).
    void* entry = dlsym(RTLD_DEFAULT, "__asan_init");
    Dl_info info{};
    if (entry == nullptr || dladdr(entry, &info) == 0 || info.dli_fname == nullptr) {
        return layer;
    }
    const QString runtime = QString::fromLocal8Bit(info.dli_fname);
    if (!QFileInfo(runtime).fileName().contains(QLatin1String("asan"))) {
        return layer;
    }
    return runtime + QLatin1Char(':') + layer;
}

}  // namespace velkor::test
