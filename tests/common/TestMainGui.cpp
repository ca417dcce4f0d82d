/*
 * Runs the tests under a QApplication, as widgets need, with the same setup done before it exists.
 */
#include "common/TempHome.h"
#include "common/TlsLibraryExit.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    velkor::test::KeepTlsLibraryStateUntilExit();
    ::testing::InitGoogleTest(&argc, argv);
    velkor::test::UseTemporaryHome();
    velkor::test::UseHomePerTestCase();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
