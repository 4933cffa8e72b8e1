// The real open-file dialog of the program picker: which files it lists under each entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/Dialogs.h"

namespace {

// Makes an empty file with owner read and write, adding owner execute when asked; a failed ASSERT
// only returns from this helper.
void MakeFile(const QString& path, bool executable) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable) p |= QFile::ExeOwner;
    ASSERT_TRUE(f.setPermissions(p));
}

// Names the open dialog's file list shows, once it has read the folder.
QStringList Listed(QFileDialog* dialog) {
    // Looks up the dialog's own list view by its object name, so an empty list comes back if the
    // dialog has no such child.
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!view || !view->model()) return {};
    QStringList names;
    // Waits up to 3000 ms for at least one row, so a folder that lists nothing also gives an empty
    // list.
    if (!QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 3000)) return {};
    QTest::qWait(100);  // the folder is read in the background; let it finish
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    // Sorted so the checks ignore the view's order; case counts, so "Quake3.exe" comes before
    // "baseq3" ('Q' is 0x51, 'b' is 0x62).
    names.sort();
    return names;
}

}  // namespace

TEST(ProgramPicker, ListsProgramsFirstAndOffersTheOtherEntries) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("baseq3"));
    MakeFile(dir.filePath(QStringLiteral("ioq3ded")), true);
    MakeFile(dir.filePath(QStringLiteral("readme.txt")), false);
    MakeFile(dir.filePath(QStringLiteral("Quake3.exe")), false);

    FileDialogRequest r;
    r.startFolder = dir.path();
    r.fileName = QStringLiteral("Quake3.exe");
    r.programsEntry = QStringLiteral("Programs");
    // Description and pattern alternate, split by '|'; the test expects them as "exe (*.exe)" and
    // "All files (*)", after a first "Programs (*)" entry built from programsEntry.
    r.filter = QStringLiteral("exe (*.exe)|*.exe|All files (*)|*");
    QStringList filters, programs, exes, all;
    // Runs once the event loop turns inside the modal OpenFile call below, when the dialog is the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        filters = dialog->nameFilters();
        programs = Listed(dialog);
        // The operator picks the next entries with the keyboard.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        if (!types) return;
        // Each Down moves to the next entry: first "exe", then "All files".
        QTest::keyClick(types, Qt::Key_Down);
        exes = Listed(dialog);
        QTest::keyClick(types, Qt::Key_Down);
        all = Listed(dialog);
        // Rejecting ends the dialog, so OpenFile returns an empty string.
        dialog->reject();
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.OpenFile(nullptr, r), QString());
    EXPECT_EQ(filters, QStringList({"Programs (*)", "exe (*.exe)", "All files (*)"}));
    // Only the folder and the executable file: readme.txt and the non-executable Quake3.exe are
    // left out.
    EXPECT_EQ(programs, QStringList({"baseq3", "ioq3ded"}));
    // Folders stay listed under the *.exe entry.
    EXPECT_EQ(exes, QStringList({"Quake3.exe", "baseq3"}));
    EXPECT_EQ(all, QStringList({"Quake3.exe", "baseq3", "ioq3ded", "readme.txt"}));
}
