#pragma once
// The open document: which one it is (shown in the status bar and the window title), its rows (one model
// per category, which the lists show), loading and saving them, whether they were changed since, and its
// state, which the controls that need a document follow (OpenDocumentControls). It knows no widget.
#include <QByteArray>
#include <QObject>
#include <QString>

#include "documents/ModCatalogue.h"
#include "records/DocumentRows.h"

class Paths;

enum class DocumentUiState { DocumentOpenState, NothingOpenState, LoadFailedState };

// How a load or a save of the rows ended; on failure, the text the calling command shows.
struct DocumentFileResult {
    bool ok = true;
    QString lastErrorText;
    explicit operator bool() const { return ok; }
};

// Which document is open: the status bar shows its mod folder and file name, the title its name.
struct DocumentIdentity {
    CatalogueNodeId node = kNoCatalogueNode;  // its catalogue node; none once that node is removed
    QString modFolder;                        // the tag of its mod entry
    QString fileName;                         // its file in the Data folder; empty when none is open
    QString name;                             // the node's text when it was opened
};

class OpenDocument : public QObject {
    Q_OBJECT
  public:
    // Its documents are files of the Data folder of `paths`.
    explicit OpenDocument(const Paths& paths);

    // The document the status bar names. After a failed load it is still the one opened before, while the
    // rows hold what that load read.
    const DocumentIdentity& Opened() const { return opened_; }
    // Holds the document just opened and shows it in the status bar and the title.
    void SetOpenDocument(const DocumentIdentity& opened);
    // No document is open: the panels are emptied and the title is "Tarvane".
    void ClearOpenDocument();
    // A node leaves the catalogue tree: when it is the open document's, the document no longer has one.
    void ForgetNode(CatalogueNodeId node);

    // The document's rows. Every change of a row goes through its model, whose signals mark the document
    // changed.
    DocumentRows& Rows() { return rows_; }
    const DocumentRows& Rows() const { return rows_; }

    // Appends the rows of the document file at `path` (never empties them).
    DocumentFileResult LoadRows(const QString& path);
    // Writes the rows to the document file at `path`.
    DocumentFileResult SaveRowsTo(const QString& path);
    // Saves the rows to the open document; refuses when the rows do not hold that file.
    DocumentFileResult SaveOpenDocument();
    // True when the rows hold the open document whole or as far as its own load read it, so a save can
    // write them to it. Edits mark the document changed only then.
    bool RowsHoldOpenDocument() const;
    // True when the last load stopped early (or read nothing of its file): the rows hold only part of it,
    // so its first rewrite keeps the original as NAME.bak, and Run refuses them.
    bool RowsLoadIncomplete() const { return rowsLoadIncomplete_; }
    // The rows hold none of a document that was to be loaded.
    void MarkRowsIncomplete() { rowsLoadIncomplete_ = true; }
    // Absolute path of a document of the Data folder, and of the open document.
    QString DocumentFilePath(const QString& fileName) const;
    QString OpenDocumentFilePath() const;
    // Empties the rows; they hold no file then.
    void ClearCategoryLists();
    // A delete keeps the remote console's menu items as they were (consoleKept).
    void SetDocumentUiState(DocumentUiState state, bool consoleKept = false);

    // Set by every change of a row while the rows hold the open document, and by the commands that mark
    // it also where they change no row; cleared by a save, the save prompt and a delete.
    bool DocumentModified() const { return documentModified_; }
    // Marks the document changed, while the rows hold it (else no save could take the change).
    void MarkModified();
    void MarkUnmodified();

  signals:
    // The document is open, none is, or its load failed: the controls that need a document follow.
    void UiStateChanged(DocumentUiState state, bool consoleKept);
    // Another document is open, or none (an empty file name).
    void OpenChanged(const DocumentIdentity& opened);
    // The rows were filled from a file whole.
    void RowsLoaded();
    // DocumentModified() turned.
    void ModifiedChanged(bool modified);

  private:
    // A change of the rows that is no load or emptying of them.
    void RowsChanged();
    void SetModified(bool modified);

    const Paths& paths_;
    DocumentRows rows_;
    bool filling_ = false;  // the rows are being loaded or emptied
    DocumentIdentity opened_;
    // The file the rows were last filled from (absolute; empty once they were emptied), and whether that
    // load stopped early.
    QString rowsLoadedFrom_;
    bool rowsLoadIncomplete_ = false;
    // The bytes of the last save of the open document: the next save writes into them, so saving a large
    // document again takes no fresh memory. Let go when the rows are emptied.
    QByteArray saveBuffer_;
    bool documentModified_ = false;
};
