// The installed shared-mime-info package types drawings and records databases by their extension in
// any case, once update-mime-database has built a (private) MIME folder from it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>

#include "ui_testing/QtTestEnvironment.h"

namespace {

TEST(Packaging, MimePackageTypesExtensionsInAnyCase) {
    const QString mime = qEnvironmentVariable("XDG_DATA_HOME") + "/mime";
    ASSERT_TRUE(mime.startsWith(ui_testing::PrivateHome()));
    ASSERT_TRUE(QDir().mkpath(mime + "/packages"));
    ASSERT_TRUE(QFile::copy(TOLVAN_PACKAGING_DIR "/tolvan.xml", mime + "/packages/tolvan.xml"));
    ASSERT_EQ(QProcess::execute("update-mime-database", {mime}), 0);

    const QMimeDatabase database;
    EXPECT_EQ(database.mimeTypeForFile("PLAN.GRF", QMimeDatabase::MatchExtension).name(),
              "application/x-tolvan-drawing");
    EXPECT_EQ(database.mimeTypeForFile("plan.grf", QMimeDatabase::MatchExtension).name(),
              "application/x-tolvan-drawing");
    EXPECT_EQ(database.mimeTypeForFile("Records.Dbg", QMimeDatabase::MatchExtension).name(),
              "application/x-tolvan-database");
}

}  // namespace
