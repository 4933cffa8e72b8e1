// The unzip runs the scanners share: their bounds in bytes, files and time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "archive_scan/ArchiveScan.h"
#include "platform/Processes.h"
#include "support/ZipArchive.h"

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

// An unzip of the test's own that says unzip's text for a refused write in two pieces, split after the
// phrase's first `split` characters, the second piece only once the first has been read from the pipe, and
// ends with unzip's code for it.
QString WriteSplitMessageUnzip(const QString& folder, int split) {
    const QString path = folder + "/split-unzip";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    f.write(QString("#!/usr/bin/env python3\n"
                    "import fcntl, os, struct, sys, termios, time\n"
                    "said = b'x.tga:  write error (disk full?)\\n'\n"
                    "cut = len(b'x.tga:  ') + %1\n"
                    "os.write(2, said[:cut])\n"
                    "for _ in range(2000):\n"
                    "    if struct.unpack('i', fcntl.ioctl(2, termios.FIONREAD, b'0000'))[0] == 0: break\n"
                    "    time.sleep(0.01)\n"
                    "os.write(2, said[cut:])\n"
                    "sys.exit(50)\n")
                .arg(split)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Code 50 on a disk with room is a skipped archive unless unzip said that a write failed: said in two pieces,
// split anywhere in "write error", it is still a failed write, and the scan stops.
class WriteErrorSplit : public testing::TestWithParam<int> {};

TEST_P(WriteErrorSplit, IsAFailedWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const QString unzip = WriteSplitMessageUnzip(dir.path(), GetParam());
    ASSERT_FALSE(unzip.isEmpty());
    RealProcesses processes;
    UnzipLimits limits;
    limits.fileBytes = 4096;  // so the test's own disk has room for a file
    const UnzipOutcome r = ExtractMembers(processes, unzip, dir.path() + "/a.pk3", {"levelshots/*"},
                                          dir.path() + "/out", limits);
    EXPECT_EQ(r.exitCode, 50);
    EXPECT_EQ(r.kind, UnzipOutcome::Failed);
    EXPECT_TRUE(r.diskFull);
}

// Every split point inside the phrase, "w" | "rite error" to "write erro" | "r".
INSTANTIATE_TEST_SUITE_P(UnzipRuns, WriteErrorSplit, testing::Range(1, int(sizeof "write error") - 1),
                         [](const testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param) + "Characters";
                         });

// The folders a run makes to put what it keeps are the user's alone, whatever the mask.
TEST(UnzipRuns, TheFoldersARunMakesAreTheUsersAlone) {
    struct UsualMask {
        mode_t saved = ::umask(022);
        ~UsualMask() { ::umask(saved); }
    } usualMask;
    QTemporaryDir dir;
    ASSERT_TRUE(MakeArchive(dir.path() + "/a.pk3", {{"levelshots/a.jpg", "a"}}));
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    RealProcesses processes;
    ASSERT_EQ(
        ExtractMembers(processes, FindUnzip(), dir.path() + "/a.pk3", {"levelshots/*"}, dir.path() + "/out")
            .kind,
        UnzipOutcome::Extracted);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.path() + "/out/levelshots").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // So is the folder a scan builds its result in.
    const ScanStaging staging(dir.path(), {".mapscan-", {"levelshots"}, "Maplist.dat"});
    ASSERT_TRUE(staging.error().isEmpty());
    ASSERT_EQ(::stat(QFile::encodeName(staging.NewFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

}  // namespace
