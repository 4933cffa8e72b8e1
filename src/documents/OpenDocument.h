#pragma once
// The open document: which one it is (shown in the status bar and the window title), its rows (one model
// per category, which the lists show), loading and saving them, whether they were changed since, and the
// enabled state of the controls that need a document.
#include <QByteArray>
#include <QString>
#include <functional>

#include "documents/DocumentsPlace.h"
#include "documents/FileMenuItems.h"
#include "documents/ModCatalogue.h"
#include "records/DocumentRows.h"

class Services;

enum class DocumentUiState { DocumentOpenState, NothingOpenState, LoadFailedState };

// How a load or a save of the lists ended; on failure, the text the calling command shows.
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

class OpenDocument : private DocumentsPlace, private FileMenuItems {
  public:
    // Tells the owners of the controls that need a document of each state, and the status bar of each
    // document opened or closed.
    OpenDocument(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                 std::function<void(DocumentUiState, bool consoleKept)> stateChanged,
                 std::function<void(const DocumentIdentity&)> openChanged);

    // The document the status bar names. After a failed load it is still the one opened before, while the
    // lists hold what that load read.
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

    // Appends the document's rows to the lists (never empties them).
    DocumentFileResult LoadConfigDocument(const QString& path);
    DocumentFileResult SaveConfigDocument(const QString& path);
    // Saves the lists to the open document; refuses when the lists do not hold that file.
    DocumentFileResult SaveOpenDocument();
    // True when the lists hold the open document whole or as far as its own load read it, so a save can
    // write them to it. Edits mark the document changed only then.
    bool ListsHoldOpenDocument() const;
    // Absolute path of a document of the Data folder, and of the open document.
    QString DocumentFilePath(const QString& fileName) const;
    QString OpenDocumentFilePath() const;
    void ClearCategoryLists();
    // A delete keeps the remote console's menu items as they were (consoleKept).
    void SetDocumentUiState(DocumentUiState state, bool consoleKept = false);

    // Set by every change of a row while the lists hold the open document, and by the commands that mark
    // it also where they change no row; cleared by a save, the save prompt and a delete.
    bool DocumentModified() const { return documentModified_; }
    // Marks the document changed, while the lists hold it (else no save could take the change).
    void MarkModified();
    void MarkUnmodified() { documentModified_ = false; }

    // The file the lists were last filled from (absolute; empty once they were emptied), and whether
    // that load stopped early, so that its first rewrite keeps the original as NAME.bak.
    QString listsLoadedFrom;
    bool listsLoadIncomplete = false;

  private:
    // A change of the rows that is no load or emptying of them.
    void RowsChanged();

    Services& services_;
    DocumentRows rows_;
    bool filling_ = false;  // the rows are being loaded or emptied
    std::function<void(DocumentUiState, bool)> stateChanged_;
    std::function<void(const DocumentIdentity&)> openChanged_;
    DocumentIdentity opened_;
    // The bytes of the last save of the open document: the next save writes into them, so saving a large
    // document again takes no fresh memory. Let go when the lists are emptied.
    QByteArray saveBuffer_;
    bool documentModified_ = false;
};
