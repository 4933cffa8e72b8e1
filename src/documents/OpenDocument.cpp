// The open document: which one it is, its rows in one model per category, loading and saving them, and the
// state it tells.
#include "documents/OpenDocument.h"

#include <QFileInfo>

#include "documents/DocumentLists.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace {

QString Absolute(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

// Keeps the original beside the file as NAME.bak; true when there is nothing to keep.
bool KeepOriginal(const QString& path, QString* error) {
    if (!QFileInfo::exists(path)) return true;
    const QString bak = path + QStringLiteral(".bak");
    QString why;
    if (CopyFileAtomically(path, bak, &why)) return true;
    *error = QStringLiteral("The original of %1 could not be kept as %2 (%3), so it was not rewritten")
                 .arg(path, bak, why);
    return false;
}

DocumentFileResult Failed(const QString& lastErrorText) { return {false, lastErrorText}; }

}  // namespace

OpenDocument::OpenDocument(const Paths& paths) : paths_(paths) {
    for (RowListModel* model : rows_.All()) {
        connect(model, &QAbstractItemModel::dataChanged, this, &OpenDocument::RowsChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &OpenDocument::RowsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &OpenDocument::RowsChanged);
        connect(model, &QAbstractItemModel::rowsMoved, this, &OpenDocument::RowsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &OpenDocument::RowsChanged);
    }
}

void OpenDocument::RowsChanged() {
    if (!filling_) MarkModified();
}

void OpenDocument::MarkModified() {
    if (RowsHoldOpenDocument()) SetModified(true);
}

void OpenDocument::MarkUnmodified() { SetModified(false); }

void OpenDocument::SetModified(bool modified) {
    if (modified == documentModified_) return;
    documentModified_ = modified;
    emit ModifiedChanged(modified);
}

QString OpenDocument::DocumentFilePath(const QString& fileName) const {
    return paths_.Data(QStringLiteral("Data/") + fileName);
}

QString OpenDocument::OpenDocumentFilePath() const { return DocumentFilePath(opened_.fileName); }

void OpenDocument::SetOpenDocument(const DocumentIdentity& opened) {
    opened_ = opened;
    emit OpenChanged(opened_);
}

void OpenDocument::ClearOpenDocument() {
    opened_ = DocumentIdentity();
    emit OpenChanged(opened_);
}

void OpenDocument::ForgetNode(CatalogueNodeId node) {
    if (node != kNoCatalogueNode && node == opened_.node) opened_.node = kNoCatalogueNode;
}

void OpenDocument::ClearCategoryLists() {
    filling_ = true;
    for (RowListModel* model : rows_.All()) model->Clear();
    filling_ = false;
    saveBuffer_ = QByteArray();
    rowsLoadedFrom_.clear();
    rowsLoadIncomplete_ = false;
}

DocumentFileResult OpenDocument::LoadRows(const QString& path) {
    ConfigDocumentData doc;
    const ConfigLoadResult r = ::LoadConfigDocument(path, doc);
    // The rows read before a faulty line stay.
    filling_ = true;
    AppendDocumentRows(rows_, std::move(doc));
    filling_ = false;
    rowsLoadedFrom_ = Absolute(path);
    rowsLoadIncomplete_ = !r.ok();
    if (!r.ok()) return Failed(r.errorText);
    emit RowsLoaded();
    return {};
}

DocumentFileResult OpenDocument::SaveRowsTo(const QString& path) {
    ConfigSaveResult doc = SerializeDocumentRows(rows_, std::move(saveBuffer_));
    if (!doc.ok) return Failed(doc.errorText);
    // The rows hold only the part of this file read before its load stopped: the unread rest must
    // survive the first rewrite.
    const bool rewritesPartialLoad = rowsLoadIncomplete_ && Absolute(path) == rowsLoadedFrom_;
    QString error;
    if (rewritesPartialLoad && !KeepOriginal(path, &error))
        return Failed(ConfigSaveFailureText(error, kDocErrFileAccess));
    const bool written = WriteFileAtomically(path, doc.bytes, &error);
    saveBuffer_ = std::move(doc.bytes);
    if (!written)
        return Failed(ConfigSaveFailureText(
            QStringLiteral("Could not write the file %1: %2").arg(path, error), kDocErrFileAccess));
    if (rewritesPartialLoad) rowsLoadIncomplete_ = false;
    return {};
}

DocumentFileResult OpenDocument::SaveOpenDocument() {
    const QString path = OpenDocumentFilePath();
    const QString name = opened_.fileName;
    if (name.isEmpty())
        return Failed(ConfigSaveFailureText(QStringLiteral("No config file is open"), kDocErrFileAccess));
    if (Absolute(path) != rowsLoadedFrom_) {
        // After a failed load the open document is still the one shown before, while the rows hold
        // what the failed load read (or nothing): writing them there would replace that document.
        return Failed(ConfigSaveFailureText(
            QStringLiteral("The lists do not hold the config file %1: the last load did not finish, so %1 "
                           "was not saved")
                .arg(name),
            kDocErrFileAccess));
    }
    return SaveRowsTo(path);
}

bool OpenDocument::RowsHoldOpenDocument() const {
    return !opened_.fileName.isEmpty() && !rowsLoadedFrom_.isEmpty() &&
           QFileInfo(OpenDocumentFilePath()).absoluteFilePath() == rowsLoadedFrom_;
}

void OpenDocument::SetDocumentUiState(DocumentUiState state, bool consoleKept) {
    emit UiStateChanged(state, consoleKept);
}
