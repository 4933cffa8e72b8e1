// The open document: which one it is, its rows in one model per category, loading and saving them, and the
// enabled and visible states of the controls that need a document.
#include "documents/OpenDocument.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include "documents/DocumentLists.h"
#include "platform/TextFile.h"
#include "services/Options.h"
#include "services/Services.h"
#include "widgets/TabControl.h"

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

OpenDocument::OpenDocument(Services& services, const DocumentsPlace& place, const FileMenuItems& menu,
                           std::function<void(DocumentUiState, bool consoleKept)> stateChanged,
                           std::function<void(const DocumentIdentity&)> openChanged)
    : DocumentsPlace(place),
      FileMenuItems(menu),
      services_(services),
      stateChanged_(std::move(stateChanged)),
      openChanged_(std::move(openChanged)) {
    for (RowListModel* model : rows_.All()) {
        model->SetIcon(ImageListIcon(2));
        QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { RowsChanged(); });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, [this] { RowsChanged(); });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this] { RowsChanged(); });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, [this] { RowsChanged(); });
        QObject::connect(model, &QAbstractItemModel::modelReset, [this] { RowsChanged(); });
    }
    rows_.Manual_Bots.SetIcon(ImageListIcon(3));
    rows_.Maps.SetIcon(ImageListIcon(4));
}

void OpenDocument::RowsChanged() {
    if (!filling_) MarkModified();
}

void OpenDocument::MarkModified() {
    if (ListsHoldOpenDocument()) documentModified_ = true;
}

QString OpenDocument::DocumentFilePath(const QString& fileName) const {
    return services_.paths().Data(QStringLiteral("Data/") + fileName);
}

QString OpenDocument::OpenDocumentFilePath() const { return DocumentFilePath(opened_.fileName); }

void OpenDocument::SetOpenDocument(const DocumentIdentity& opened) {
    opened_ = opened;
    openChanged_(opened_);
}

void OpenDocument::ClearOpenDocument() {
    opened_ = DocumentIdentity();
    openChanged_(opened_);
}

void OpenDocument::ForgetNode(CatalogueNodeId node) {
    if (node != kNoCatalogueNode && node == opened_.node) opened_.node = kNoCatalogueNode;
}

void OpenDocument::ClearCategoryLists() {
    filling_ = true;
    for (RowListModel* model : rows_.All()) model->Clear();
    filling_ = false;
    saveBuffer_ = QByteArray();
    listsLoadedFrom.clear();
    listsLoadIncomplete = false;
}

DocumentFileResult OpenDocument::LoadConfigDocument(const QString& path) {
    ConfigDocumentData doc;
    const ConfigLoadResult r = ::LoadConfigDocument(path, doc);
    // The rows read before a faulty line stay in the lists.
    filling_ = true;
    AppendDocumentRows(rows_, std::move(doc));
    filling_ = false;
    listsLoadedFrom = Absolute(path);
    listsLoadIncomplete = !r.ok();
    if (!r.ok()) return Failed(r.errorText);
    if (services_.options().Value().autosizeColumnHeaders != 0) fitColumns();
    return {};
}

DocumentFileResult OpenDocument::SaveConfigDocument(const QString& path) {
    ConfigSaveResult doc = SerializeDocumentRows(rows_, std::move(saveBuffer_));
    if (!doc.ok) return Failed(doc.errorText);
    // The lists hold only the part of this file read before its load stopped: the unread rest must
    // survive the first rewrite.
    const bool rewritesPartialLoad = listsLoadIncomplete && Absolute(path) == listsLoadedFrom;
    QString error;
    if (rewritesPartialLoad && !KeepOriginal(path, &error))
        return Failed(ConfigSaveFailureText(error, kDocErrFileAccess));
    const bool written = WriteFileAtomically(path, doc.bytes, &error);
    saveBuffer_ = std::move(doc.bytes);
    if (!written)
        return Failed(ConfigSaveFailureText(
            QStringLiteral("Could not write the file %1: %2").arg(path, error), kDocErrFileAccess));
    if (rewritesPartialLoad) listsLoadIncomplete = false;
    return {};
}

DocumentFileResult OpenDocument::SaveOpenDocument() {
    const QString path = OpenDocumentFilePath();
    const QString name = opened_.fileName;
    if (name.isEmpty())
        return Failed(ConfigSaveFailureText(QStringLiteral("No config file is open"), kDocErrFileAccess));
    if (Absolute(path) != listsLoadedFrom) {
        // After a failed load the open document is still the one shown before, while the lists hold
        // what the failed load read (or nothing): writing them there would replace that document.
        return Failed(ConfigSaveFailureText(
            QStringLiteral("The lists do not hold the config file %1: the last load did not finish, so %1 "
                           "was not saved")
                .arg(name),
            kDocErrFileAccess));
    }
    return SaveConfigDocument(path);
}

bool OpenDocument::ListsHoldOpenDocument() const {
    return !opened_.fileName.isEmpty() && !listsLoadedFrom.isEmpty() &&
           QFileInfo(OpenDocumentFilePath()).absoluteFilePath() == listsLoadedFrom;
}

void OpenDocument::SetDocumentUiState(DocumentUiState state, bool consoleKept) {
    const bool open = state == DocumentUiState::DocumentOpenState;
    const bool nothing = state == DocumentUiState::NothingOpenState;
    MnuFile_Save->setEnabled(open);
    MnuFile_SaveConfigFileAs->setEnabled(open);
    MnuFile_AddConfigFile->setEnabled(nothing);
    MnuFile_OpenConfigFile->setEnabled(nothing);
    TabMain->setVisible(open);
    TxtHelp->setVisible(open);
    TxtHelp->clear();
    stateChanged_(state, consoleKept);
}
