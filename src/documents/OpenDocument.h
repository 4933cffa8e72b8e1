#pragma once
// The open document: loading and saving it into the ten category lists, whether it was changed since,
// and the enabled state of the controls that need a document.
#include <QByteArray>
#include <QString>

#include "documents/DocumentControls.h"

class Services;

enum class DocumentUiState { DocumentOpenState, NothingOpenState, LoadFailedState };

// How a load or a save of the lists ended; on failure, the text the calling command shows.
struct DocumentFileResult {
    bool ok = true;
    QString lastErrorText;
    explicit operator bool() const { return ok; }
};

class OpenDocument : private DocumentControls {
  public:
    OpenDocument(Services& services, const DocumentControls& controls);

    // Appends the document's rows to the lists (never empties them).
    DocumentFileResult LoadConfigDocument(const QString& path);
    DocumentFileResult SaveConfigDocument(const QString& path);
    // Saves the lists to the open document (panel 4); refuses when the lists do not hold that file.
    DocumentFileResult SaveOpenDocument();
    // True when the lists hold the open document whole or as far as its own load read it, so a save can
    // write them to it. Edits mark the document changed only then.
    bool ListsHoldOpenDocument() const;
    // Absolute path of a document of the Data folder, and of the open document.
    QString DocumentFilePath(const QString& fileName) const;
    QString OpenDocumentFilePath() const;
    void ClearCategoryLists();
    void SetDocumentUiState(DocumentUiState state);

    // Set by every edit of the lists; cleared by a save, the save prompt and a delete.
    bool DocumentModified() const { return documentModified_; }
    void SetDocumentModified(bool modified) { documentModified_ = modified; }

    // The file the lists were last filled from (absolute; empty once they were emptied), and whether
    // that load stopped early, so that its first rewrite keeps the original as NAME.bak.
    QString listsLoadedFrom;
    bool listsLoadIncomplete = false;

  private:
    Services& services_;
    // The bytes of the last save of the open document: the next save writes into them, so saving a large
    // document again takes no fresh memory. Let go when the lists are emptied.
    QByteArray saveBuffer_;
    bool documentModified_ = false;
};
