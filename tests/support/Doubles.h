#pragma once
// Test doubles for what a person does and for the program ending.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/ProgramEnd.h"
#include "platform/Processes.h"

// Scripted prompts. Each expected prompt names a part of its text and the answer; a prompt that
// is not expected, or an expected one left over at the end, fails the test.
class DialogsDouble : public Dialogs {
public:
    struct Expected {
        enum Kind { Message, OpenFile, SaveFile, Modal, Popup } kind = Message;
        QString contains;                         // Message: part of the text; Modal: window title or object name
        MsgAnswer answer = MsgAnswer::Ok;         // Message
        QString path;                             // OpenFile/SaveFile: the chosen path, empty = cancel
        std::function<void(QWidget*)> onModal;    // Modal: acts on the shown window (it must hide it)
        QString popupAction;                      // Popup: text of the action to pick, empty = dismiss
        MsgIcon icon = MsgIcon::None;             // Message: checked when not None
        MsgButtons buttons = MsgButtons::Ok;      // Message: checked when checkButtons
        bool checkButtons = false;
    };

    ~DialogsDouble() override;

    DialogsDouble& ExpectMessage(const QString& contains, MsgAnswer answer = MsgAnswer::Ok,
                                 MsgIcon icon = MsgIcon::None);
    DialogsDouble& ExpectOpenFile(const QString& chosenPath);
    DialogsDouble& ExpectSaveFile(const QString& chosenPath);
    DialogsDouble& ExpectModal(const QString& windowName, std::function<void(QWidget*)> onModal = {});
    DialogsDouble& ExpectPopup(const QString& actionText);
    // Checks that every expected prompt has been shown; called by the destructor too.
    void VerifyDone();

    MsgAnswer Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override;
    QString OpenFile(QWidget* parent, const FileDialogRequest& request) override;
    QString SaveFile(QWidget* parent, const FileDialogRequest& request) override;
    void ShowModal(QWidget* window) override;
    QAction* Popup(QMenu* menu, const QPoint& globalPos) override;

    // What was shown, in order.
    QStringList shownTexts;
    QStringList shownTitles;
    std::vector<MsgIcon> shownIcons;
    std::vector<MsgButtons> shownButtons;
    std::vector<FileDialogRequest> fileRequests;

private:
    Expected Take(Expected::Kind kind, const QString& what);
    std::deque<Expected> queue_;
    bool verified_ = false;
};

class ProcessesDouble : public Processes {
public:
    struct Call {
        QString kind;  // "run", "start", "editor", "shell"
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                   const RunWatch& watch = {}) override;
    bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       qint64* pid) override;
    bool OpenInEditor(const QString& filePath) override;
    int ShellOpen(const QString& address) override;

    std::vector<Call> calls;
    bool startSucceeds = true;
    bool editorSucceeds = true;
    // When set, RunAndWait runs the real program (for the scanners' real unzip).
    bool runForReal = false;
};

class ProgramEndDouble : public ProgramEnd {
public:
    void EndProgram(int exitCode) override {
        ++ends;
        lastCode = exitCode;
    }
    int ends = 0;
    int lastCode = -1;
};
