#pragma once
// Message boxes, file dialogs, modal windows and popup menus. Every prompt the program shows goes
// through this interface so that tests can answer it.
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QWidget;

enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

inline const QString kProgramTitle = QStringLiteral("Tarvane");

struct FileDialogRequest {
    QString title;          // empty: the platform's default title
    QString startFolder;    // empty: none set
    QString fileName;       // preset file name
    QString filter;         // Windows style "desc|pattern|desc|pattern"
    QString programsEntry;  // when set (open only): a first, preselected entry of this name listing the
                            // files the user may run, before the entries of `filter`
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Plain text only. A box closed without an answer (Escape, the window manager's close) gives Cancel,
    // also when it has no Cancel button: a Yes/No question so dismissed is answered neither way. An Ok
    // box gives Ok.
    virtual MsgAnswer Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                              const QString& title = kProgramTitle) = 0;
    // The chosen absolute path, or an empty text when the operator cancelled.
    virtual QString OpenFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString SaveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Shows a window modally and returns when it is hidden again.
    virtual void ShowModal(QWidget* window) = 0;
    // Pops a menu up at a global position; returns the picked action or nullptr.
    virtual QAction* Popup(QMenu* menu, const QPoint& globalPos) = 0;
};

// The real implementation on Qt widgets.
class QtDialogs : public Dialogs {
  public:
    MsgAnswer Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override;
    QString OpenFile(QWidget* parent, const FileDialogRequest& request) override;
    QString SaveFile(QWidget* parent, const FileDialogRequest& request) override;
    void ShowModal(QWidget* window) override;
    QAction* Popup(QMenu* menu, const QPoint& globalPos) override;
};

// "exe (*.exe)|*.exe|com (*.com)|*.com" -> Qt's "exe (*.exe);;com (*.com)".
QString QtFilterFromWindowsFilter(const QString& filter);
