// The unzip runs the scanners share: their bounds in bytes, files and time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "archive_scan/ArchiveScan.h"
#include "platform/Processes.h"

namespace {

// An unzip of the test's own: it writes what its name says and then waits (at most 20 s) for a file
// that never comes, as a slow archive keeps unzip busy. The marker says that it came to its end.
QString WriteLingeringUnzip(const QString& folder, const QString& marker, int bytes) {
    const QString path = folder + "/lingering-unzip";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(QString("#!/bin/sh\n"
                    "for a; do d=\"$a\"; done\n"
                    "mkdir -p \"$d/levelshots\"\n"
                    "head -c %1 /dev/zero > \"$d/levelshots/slow.tga\"\n"
                    "i=0\n"
                    "while [ ! -e '%2.never' ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i+1)); done\n"
                    "touch '%2'\n")
                .arg(bytes)
                .arg(marker)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(UnzipRuns, ARunPastTheScanBoundsIsEndedWhileItRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const QString marker = dir.path() + "/ran-to-its-end";
    const QString unzip = WriteLingeringUnzip(dir.path(), marker, 200000);
    ASSERT_FALSE(unzip.isEmpty());
    RealProcesses processes;
    UnzipLimits limits;
    limits.scanBytes = 250000;
    ScanTotals totals{100000, 5};  // what earlier archives keep
    EXPECT_EQ(ExtractMembers(processes, unzip, dir.path() + "/a.pk3", {"levelshots/*"}, dir.path() + "/out",
                             limits, &totals)
                  .kind,
              UnzipOutcome::ArchiveSkipped);
    EXPECT_FALSE(QFileInfo::exists(marker)) << "the run was left to its end";
    EXPECT_TRUE(QDir(dir.path() + "/out").isEmpty());
    EXPECT_EQ(totals.bytes, 100000);
    EXPECT_EQ(totals.files, 5);
}

TEST(UnzipRuns, ARunOverItsTimeIsEndedAndItsArchiveSkipped) {
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/pipe.pk3";
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    RealProcesses processes;
    UnzipLimits limits;
    limits.seconds = 1;
    EXPECT_EQ(
        ExtractMembers(processes, FindUnzip(), pipe, {"levelshots/*"}, dir.path() + "/out", limits).kind,
        UnzipOutcome::ArchiveSkipped);
}

}  // namespace
