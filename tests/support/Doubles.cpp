/*
 * A scripted dialogs double and a recording processes double. Each Expect call appends to a queue,
 * and each prompt the code under test shows takes the front entry through Take; an empty queue or
 * a prompt of another kind fails the test. The destructor runs VerifyDone unless it has run since
 * the last Expect call, so leftover expectations fail too. Message either returns the scripted
 * answer or, when onShown is set, shows the real box through RealMessage. ProcessesDouble records
 * each call in `calls` and reaches the real processes only when the matching ForReal flag is set.
 */
#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "platform/Processes.h"

namespace {

// The answers a box with these buttons gives; closed without an answer it gives Cancel, an Ok box Ok.
bool AnswerFits(MsgButtons buttons, MsgAnswer answer) {
    // Yes/No boxes accept anything but Ok, Cancel included, as for a box closed without an answer.
    switch (buttons) {
        case MsgButtons::Ok:
            return answer == MsgAnswer::Ok;
        case MsgButtons::OkCancel:
            return answer == MsgAnswer::Ok || answer == MsgAnswer::Cancel;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return answer != MsgAnswer::Ok;
    }
    // Reached only for a value outside the enum.
    return false;
}

// Shows the real box and lets `act` work on it once it is up and active.
MsgAnswer RealMessage(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title, const std::function<void(QWidget*)>& act) {
    // Polls every 5 ms while the real box is up and calls act once the active modal widget is a
    // visible, active message box with this text; stopping first makes act run only once.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->text() != text || !box->isVisible() || !box->isActiveWindow()) return;
        watch.stop();
        act(box);
    });
    watch.start();
    // The timer lives in this frame, so it keeps polling for as long as the real Message call
    // lasts.
    return QtDialogs().Message(parent, text, buttons, icon, title);
}

// The index follows the order of Expected::Kind: 0 message through 4 popup.
const char* KindName(int k) {
    static const char* names[] = {"message", "open-file dialog", "save-file dialog", "modal window", "popup"};
    return names[k];
}
}  // namespace

DialogsDouble::~DialogsDouble() {
    if (!verified_) VerifyDone();
}

void DialogsDouble::VerifyDone() {
    // Marked first so the destructor does not report again; each leftover fails the test once and
    // the queue is emptied.
    verified_ = true;
    for (const Expected& e : queue_)
        ADD_FAILURE() << "expected " << KindName(e.kind) << " \"" << e.contains.toStdString()
                      << "\" was not shown";
    queue_.clear();
}

DialogsDouble& DialogsDouble::ExpectMessage(const QString& contains, MsgAnswer answer, MsgIcon icon) {
    Expected e;
    e.kind = Expected::Message;
    e.contains = contains;
    e.answer = answer;
    e.icon = icon;
    queue_.push_back(e);
    // A new expectation makes the destructor verify again, even after an earlier VerifyDone.
    verified_ = false;
    return *this;
}

DialogsDouble& DialogsDouble::ExpectRealMessage(const QString& contains,
                                                std::function<void(QWidget*)> onShown) {
    ExpectMessage(contains);
    // back() is the entry ExpectMessage just pushed, with answer Ok.
    queue_.back().onShown = std::move(onShown);
    return *this;
}

DialogsDouble& DialogsDouble::ExpectOpenFile(const QString& chosenPath) {
    Expected e;
    e.kind = Expected::OpenFile;
    e.path = chosenPath;
    queue_.push_back(e);
    verified_ = false;
    return *this;
}

DialogsDouble& DialogsDouble::ExpectSaveFile(const QString& chosenPath) {
    Expected e;
    e.kind = Expected::SaveFile;
    e.path = chosenPath;
    queue_.push_back(e);
    verified_ = false;
    return *this;
}

DialogsDouble& DialogsDouble::ExpectModal(const QString& windowName, std::function<void(QWidget*)> onModal) {
    Expected e;
    e.kind = Expected::Modal;
    e.contains = windowName;
    e.onModal = std::move(onModal);
    queue_.push_back(e);
    verified_ = false;
    return *this;
}

DialogsDouble& DialogsDouble::ExpectPopup(const QString& actionText) {
    Expected e;
    e.kind = Expected::Popup;
    e.popupAction = actionText;
    queue_.push_back(e);
    verified_ = false;
    return *this;
}

DialogsDouble::Expected DialogsDouble::Take(Expected::Kind kind, const QString& what) {
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(kind) << ": \"" << what.toStdString() << "\"";
        // With the queue empty, an entry marked unexpected is returned: Message answers Cancel, a
        // file dialog gets an empty path, and a popup is dismissed.
        Expected none;
        none.kind = kind;
        none.answer = MsgAnswer::Cancel;
        none.unexpected = true;
        return none;
    }
    Expected e = queue_.front();
    queue_.pop_front();
    // On a kind mismatch the taken entry is still returned; callers test e.kind before using its
    // text.
    if (e.kind != kind)
        ADD_FAILURE() << "expected " << KindName(e.kind) << " \"" << e.contains.toStdString() << "\", got "
                      << KindName(kind) << " \"" << what.toStdString() << "\"";
    return e;
}

MsgAnswer DialogsDouble::Message(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title) {
    shownTexts << text;
    shownTitles << title;
    shownIcons.push_back(icon);
    shownButtons.push_back(buttons);
    Expected e = Take(Expected::Message, text);
    // A substring test: an empty `contains` matches any text.
    if (e.kind == Expected::Message && !text.contains(e.contains))
        ADD_FAILURE() << "message \"" << text.toStdString() << "\" does not hold \""
                      << e.contains.toStdString() << "\"";
    if (e.icon != MsgIcon::None && e.icon != icon)
        ADD_FAILURE() << "message \"" << text.toStdString() << "\" has another icon";
    // The real box's answer is returned as it comes, so AnswerFits is not checked.
    if (e.onShown) return RealMessage(parent, text, buttons, icon, title, e.onShown);
    // An unexpected prompt has already failed the test, so its Cancel is not judged.
    if (e.kind == Expected::Message && !e.unexpected && !AnswerFits(buttons, e.answer))
        ADD_FAILURE() << "message \"" << text.toStdString() << "\" cannot be answered so";
    return e.answer;
}

QString DialogsDouble::OpenFile(QWidget*, const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return Take(Expected::OpenFile, request.fileName).path;
}

QString DialogsDouble::SaveFile(QWidget*, const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return Take(Expected::SaveFile, request.fileName).path;
}

void DialogsDouble::ShowModal(QWidget* window) {
    // Failures name the title when there is one; the expectation matches the object name or the
    // title.
    const QString name = window->windowTitle().isEmpty() ? window->objectName() : window->windowTitle();
    Expected e = Take(Expected::Modal, window->objectName());
    if (e.kind == Expected::Modal && window->objectName() != e.contains &&
        window->windowTitle() != e.contains)
        ADD_FAILURE() << "modal window " << name.toStdString() << " shown, expected "
                      << e.contains.toStdString();
    // The window is shown for onModal to act on, and hidden afterwards even when onModal has
    // already hidden it.
    window->show();
    if (e.onModal) e.onModal(window);
    window->hide();
}

QAction* DialogsDouble::Popup(QMenu* menu, const QPoint&) {
    Expected e = Take(Expected::Popup, menu->title());
    // An empty action text dismisses the popup, as for an unexpected one.
    if (e.popupAction.isEmpty()) return nullptr;
    for (QAction* a : menu->actions()) {
        // Only an exact, enabled and visible action is picked, and it is triggered before being
        // returned.
        if (a->text() == e.popupAction && a->isEnabled() && a->isVisible()) {
            a->trigger();
            return a;
        }
    }
    ADD_FAILURE() << "popup has no enabled action " << e.popupAction.toStdString();
    return nullptr;
}

int ProcessesDouble::RunAndWait(const QString& program, const QStringList& arguments,
                                const QString& workingFolder, const RunWatch& watch) {
    calls.push_back({"run", program, arguments, workingFolder});
    if (runForReal) return RealProcesses().RunAndWait(program, arguments, workingFolder, watch);
    // Nothing runs; the run reports 0.
    return 0;
}

bool ProcessesDouble::StartDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingFolder, qint64* pid, QString* error) {
    calls.push_back({"start", program, arguments, workingFolder});
    if (startForReal) return RealProcesses().StartDetached(program, arguments, workingFolder, pid, error);
    // A pretend start reports pid 0 and fails only when startSucceeds is cleared.
    if (pid) *pid = 0;
    if (!startSucceeds && error) *error = startError;
    return startSucceeds;
}

bool ProcessesDouble::StartInConsole(const QString& program, const QStringList& arguments,
                                     const QString& workingFolder, const QString& logFile, QString* error,
                                     ConsoleStart* how) {
    // The base implementation starts the program; only the terminal flag it reports is replaced.
    const bool started = Processes::StartInConsole(program, arguments, workingFolder, logFile, error, how);
    if (how) how->inTerminal = consoleInTerminal;
    return started;
}

bool ProcessesDouble::OpenInEditor(const QString& filePath, QString* failure, QObject* context,
                                   std::function<void(const QString& failure)> failedLater) {
    calls.push_back({"editor", filePath, {}, {}});
    if (openForReal) {
        RealProcesses real;
        // The real opener waits as long as this double's openerWaitMs.
        real.openerWaitMs = openerWaitMs;
        return real.OpenInEditor(filePath, failure, context, std::move(failedLater));
    }
    if (!editorSucceeds && failure) *failure = editorFailure;
    return editorSucceeds;
}

int ProcessesDouble::ShellOpen(const QString& address) {
    calls.push_back({"shell", address, {}, {}});
    // Nothing is opened; the call is recorded and 42 is returned whatever the address.
    return 42;
}
