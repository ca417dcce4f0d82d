#pragma once

#include <QString>

namespace velkor::test {

// The LD_PRELOAD value that puts the library `layer` in front of a child program's own calls.
// In a build with AddressSanitizer its runtime must be the first library of the child's list, or
// the child stops before main: the runtime this process runs with is then named first, and
// `layer` right after it, so the layer's calls go on to the runtime's interceptors and from there
// to the system's functions as they would without the sanitizer. Otherwise `layer` alone.
QString PreloadAfterSanitizerRuntime(const QString& layer);

}  // namespace velkor::test
