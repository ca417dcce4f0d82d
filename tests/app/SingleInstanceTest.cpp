#include "app/SingleInstance.h"

#include <QDir>

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(SingleInstance, LockFileNameTakesOnlyWholeNonNullUuids) {
    const QString plain = QStringLiteral("orvelle-quorvex.lock");
    const struct {
        const char* variable;
        const char* name;  // null: the plain name
    } cases[] = {
        {"", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "orvelle-quorvex-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.lock"},
        {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}",
         "orvelle-quorvex-{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}.lock"},
        {"00000000-0000-0000-0000-000000000000", nullptr},
        {"{00000000-0000-0000-0000-000000000000}", nullptr},
        {"not a uuid", nullptr},
        {"0f1e2d3c4b5a69788796a5b4c3d2e1f0", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n", nullptr},
        {" 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", nullptr},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", nullptr},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}/../../x", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0/../../x", nullptr},
        {"0g1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", nullptr},
    };
    for (const auto& c : cases) {
        const QString expected = c.name ? QString::fromLatin1(c.name) : plain;
        EXPECT_EQ(LockFileName(QString::fromLatin1(c.variable)), expected) << c.variable;
    }
}

TEST(SingleInstance, LockFilePathIsInTheUsersOwnRuntimeFolder) {
    // The test home's private run-time folder, never the temporary folder all users share.
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    ASSERT_FALSE(runtime.path().isEmpty());
    EXPECT_EQ(QDir(LockFolder()), runtime);
    EXPECT_NE(QDir(LockFolder()), QDir::temp());
    qputenv("DEV_QUORVEX_LAST_WALLET_UUID", "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}/../../x");
    EXPECT_EQ(LockFilePath(), runtime.absoluteFilePath(QStringLiteral("orvelle-quorvex.lock")));
    qputenv("DEV_QUORVEX_LAST_WALLET_UUID", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    EXPECT_EQ(LockFilePath(), runtime.absoluteFilePath(QStringLiteral(
                                  "orvelle-quorvex-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.lock")));
    qunsetenv("DEV_QUORVEX_LAST_WALLET_UUID");
    EXPECT_EQ(LockFilePath(), runtime.absoluteFilePath(QStringLiteral("orvelle-quorvex.lock")));
}

}  // namespace
}  // namespace velkor
