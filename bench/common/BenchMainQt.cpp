#include "common/TempHome.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// Runs the benchmarks with a Qt application (made here, not at static initialisation) and a
// temporary home, so no run touches the user's application data.
int main(int argc, char** argv) {
    velkor::test::UseTemporaryHome();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
