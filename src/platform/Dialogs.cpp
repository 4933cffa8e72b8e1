#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace {

// Notes a box closed without an answer: Escape, or the window manager's close. Qt counts either as the
// box's No, which on a question like "Save changes ?" is an answer the operator never gave.
class MessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;
    bool dismissed = false;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Cancel)) dismissed = true;
        QMessageBox::keyPressEvent(e);
    }
    // Only a close from outside reaches here: the box's own buttons close it without a close event.
    void closeEvent(QCloseEvent* e) override {
        dismissed = true;
        QMessageBox::closeEvent(e);
    }
};

// The window a box stands over. A load step at start speaks for a window that is not shown yet; its box
// goes over the window the operator sees (the start window) instead of the screen's corner.
QWidget* ShownOwner(QWidget* parent) {
    if (!parent || parent->window()->isVisible()) return parent;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    return parent;
}

}  // namespace

MsgAnswer QtDialogs::Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                             const QString& title) {
    MessageBox box(ShownOwner(parent));
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    switch (buttons) {
        case MsgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
    }
    const int r = box.exec();
    if (box.dismissed && buttons != MsgButtons::Ok) return MsgAnswer::Cancel;
    switch (r) {
        case QMessageBox::Ok:
            return MsgAnswer::Ok;
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

QString QtFilterFromWindowsFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        QString pattern = parts[i + 1];
        pattern.replace(u';', u' ');
        if (desc.contains(u'(')) desc = desc.left(desc.indexOf(u'(')).trimmed();
        out << QStringLiteral("%1 (%2)").arg(desc, pattern);
    }
    return out.join(QStringLiteral(";;"));
}

static QString StartPath(const FileDialogRequest& r) {
    if (r.startFolder.isEmpty()) return r.fileName;
    if (r.fileName.isEmpty()) return r.startFolder;
    return r.startFolder + u'/' + r.fileName;
}

namespace {

// Hides the files the user may not run while its entry of the name filters is chosen; folders stay.
class ProgramFiles : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetOnlyPrograms(bool on) {
        onlyPrograms_ = on;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!onlyPrograms_) return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files) return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index)) return true;
        return files->fileInfo(index).isExecutable();
    }

  private:
    bool onlyPrograms_ = true;
};

}  // namespace

QString QtDialogs::OpenFile(QWidget* parent, const FileDialogRequest& r) {
    if (r.programsEntry.isEmpty())
        return QFileDialog::getOpenFileName(parent, r.title, StartPath(r),
                                            QtFilterFromWindowsFilter(r.filter));
    // A platform's own dialog cannot filter on the right to run a file, so Qt's own is used here.
    QFileDialog dialog(parent, r.title, StartPath(r));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* programs = new ProgramFiles(&dialog);
    dialog.setProxyModel(programs);
    const QString programsFilter = r.programsEntry + QStringLiteral(" (*)");
    QStringList filters{programsFilter};
    if (!r.filter.isEmpty()) filters += QtFilterFromWindowsFilter(r.filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(programsFilter);
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, programs,
        [programs, programsFilter](const QString& f) { programs->SetOnlyPrograms(f == programsFilter); });
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::SaveFile(QWidget* parent, const FileDialogRequest& r) {
    return QFileDialog::getSaveFileName(parent, r.title, StartPath(r), QtFilterFromWindowsFilter(r.filter));
}

void QtDialogs::ShowModal(QWidget* window) {
    if (auto* d = qobject_cast<QDialog*>(window)) {
        d->exec();
        return;
    }
    // A plain widget: run a local loop until it is hidden again.
    QPointer<QWidget> w(window);
    const Qt::WindowModality old = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    while (w && w->isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (w) w->setWindowModality(old);
}

QAction* QtDialogs::Popup(QMenu* menu, const QPoint& globalPos) { return menu->exec(globalPos); }
