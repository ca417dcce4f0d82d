/*
 * Runs the tests under a QCoreApplication, with the TLS and home folder setup done before the
 * application exists.
 */
#include "common/TempHome.h"
#include "common/TlsLibraryExit.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    velkor::test::KeepTlsLibraryStateUntilExit();
    ::testing::InitGoogleTest(&argc, argv);
    velkor::test::UseTemporaryHome();
    velkor::test::UseHomePerTestCase();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
