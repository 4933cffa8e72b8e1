#pragma once
// Test doubles for what a person does and for the program ending.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Processes.h"
#include "platform/ProgramEnd.h"

// Scripted prompts. Each expected prompt names a part of its text and the answer; a prompt that
// is not expected, or an expected one left over at the end, fails the test, and so does an answer the
// real box could not give (Cancel is a Yes/No box closed without an answer).
class DialogsDouble : public Dialogs {
  public:
    struct Expected {
        enum Kind { Message, OpenFile, SaveFile, Modal, Popup } kind = Message;
        QString contains;                  // Message: part of the text; Modal: window title or object name
        MsgAnswer answer = MsgAnswer::Ok;  // Message
        QString path;                      // OpenFile/SaveFile: the chosen path, empty = cancel
        std::function<void(QWidget*)> onModal;  // Modal: acts on the shown window (it must hide it)
        QString popupAction;                    // Popup: text of the action to pick, empty = dismiss
        MsgIcon icon = MsgIcon::None;           // Message: checked when not None
        MsgButtons buttons = MsgButtons::Ok;    // Message: checked when checkButtons
        bool checkButtons = false;
        std::function<void(QWidget*)> onShown;  // Message: when set, the real box is shown and this acts
                                                // on it once it is up (it must close it)
        bool unexpected = false;                // stands in for a prompt no test expected
    };

    ~DialogsDouble() override;

    DialogsDouble& ExpectMessage(const QString& contains, MsgAnswer answer = MsgAnswer::Ok,
                                 MsgIcon icon = MsgIcon::None);
    DialogsDouble& ExpectOpenFile(const QString& chosenPath);
    DialogsDouble& ExpectSaveFile(const QString& chosenPath);
    // The real message box (as the program shows it), on which onShown acts with real input once it is up
    // and active: a key, a click, the window manager's close. The box's own answer is returned.
    DialogsDouble& ExpectRealMessage(const QString& contains, std::function<void(QWidget*)> onShown);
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
                       qint64* pid, QString* error) override;
    // Recorded as a "start"; shown in a terminal window unless consoleInTerminal is cleared.
    bool StartInConsole(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        const QString& logFile, QString* error, ConsoleStart* how = nullptr) override;
    bool OpenInEditor(const QString& filePath, QString* failure, QObject* context = nullptr,
                      std::function<void(const QString& failure)> failedLater = {}) override;
    int ShellOpen(const QString& address) override;

    std::vector<Call> calls;
    bool startSucceeds = true;
    QString startError = QStringLiteral("the start's failure");
    // When set, StartDetached starts the real program.
    bool startForReal = false;
    bool consoleInTerminal = true;
    bool editorSucceeds = true;
    QString editorFailure = QStringLiteral("the editor's failure");
    // When set, OpenInEditor runs the real opener (xdg-open from PATH).
    bool openForReal = false;
    // How long the real opener is waited for before a failure counts as a late one.
    int openerWaitMs = RealProcesses::kOpenerWaitMs;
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
