#include "common/TempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    velkor::test::UseTemporaryHome();
    velkor::test::UseHomePerTestCase();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
