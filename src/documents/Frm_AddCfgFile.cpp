/*
 * A fixed-size dialog asks for a config file name and creates that file, empty, in the selected
 * mod's folder unless a file of that name already exists. It then lists the file in the main
 * window's Cfg list. BuildControls lays out the picture, the framed name box and the two buttons
 * in twips. Ok runs CreateCfgFile, and Cancel only hides the dialog. The document commands are
 * reached through the lookup only when Ok is pressed, not at construction.
 */
#include "documents/Frm_AddCfgFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "documents/CfgFiles.h"
#include "documents/DocumentCommands.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Twips.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"

namespace {
const QString kErrorSource = QStringLiteral("Tarvane");

}  // namespace

Frm_AddCfgFile::Frm_AddCfgFile(Services& services, DocumentsLookup documents)
    : FixedDialog(QStringLiteral("Frm_AddCfgFile"), 5055, 1860, services.MainWindowLookup()),
      services_(services),
      documents_(std::move(documents)) {}

void Frm_AddCfgFile::BuildControls() {
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(ListIcon(2).pixmap(32, 32));
    Picture1->setGeometry(TwipRect{240, 240, 480, 480}.ToPixels());

    Frame1 = new QGroupBox(QStringLiteral("Add cfg file"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipRect{960, 240, 3975, 1095}.ToPixels());

    Label1 = new QLabel(QStringLiteral("Name"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Below the frame's title and line, which the desktop's font may bring down onto it.
    Label1->move(TwipsToPixels(240), qMax(TwipsToPixels(240), GroupBoxContentsTop(Frame1) + 3));
    // The label is sized to its text before KeepClearOfCaption sets the name box against it.
    Label1->adjustSize();

    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(TwipRect{240, 480, 3495, 285}.ToPixels());
    KeepClearOfCaption(Label1, Text1);

    Command2 = MakeButton(this, "Command2", "Cancel", {2700, 1440, 1035, 315});
    SetCloseButton(Command2);
    Command1 = MakeButton(this, "Command1", "Ok", {3840, 1440, 1035, 315});

    connect(Command1, &QPushButton::clicked, this, &Frm_AddCfgFile::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_AddCfgFile::Command2_Click);
}

void Frm_AddCfgFile::Load() {}

void Frm_AddCfgFile::Command2_Click() { hide(); }

void Frm_AddCfgFile::CreateCfgFile() {
    // An empty box stops here with a message, and the dialog stays open so a name can be typed.
    if (Text1->text().isEmpty()) {
        services_.dialogs().Message(this, QStringLiteral("Give a config file name"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    const QString name = CfgFileNameWithExtension(Text1->text());
    // The name becomes a path in the mod folder and an unquoted word of the server configuration.
    if (!IsSafeCfgFileName(name)) {
        services_.dialogs().Message(this, UnsafeCfgFileNameText(name), MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The box is rewritten with the name as it will be stored, extension included.
    Text1->setText(name);

    // An empty folder means no mod folder could be found for the selection. The lookup's own error
    // number and text are shown, and nothing is created.
    const ModFolderLookup mod = documents_().Catalogue().SelectedModFolder();
    if (mod.folder.isEmpty()) {
        ShowShortErrorBox(services_.dialogs(), mod.errorNumber, kErrorSource, mod.errorDescription, this);
        return;
    }
    // A file of that name (in any letter case) is kept as it is: never emptied or overwritten.
    QString fileName = FindNameIgnoringCase(mod.folder, name, false);
    // A case-insensitive match that is not a regular file, such as a folder of that name, can be
    // neither used nor replaced. Error 75 is shown and no entry is added.
    if (!fileName.isEmpty() && !QFileInfo(QDir(mod.folder).filePath(fileName)).isFile()) {
        ShowShortErrorBox(services_.dialogs(), 75, kErrorSource,
                          QStringLiteral("Path/File access error: ") + QDir(mod.folder).filePath(fileName),
                          this);
        return;
    }
    if (fileName.isEmpty()) {
        // The user's alone from its first byte, as every file the program writes.
        QFile file(QDir(mod.folder).filePath(name));
        // NewOnly makes the open fail if a file of that name appeared after the search, so an
        // existing file is never truncated. The owner-only permissions apply from creation.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            ShowShortErrorBox(services_.dialogs(), 75, kErrorSource,
                              QStringLiteral("Path/File access error: ") + file.fileName() +
                                  QStringLiteral(" (") + file.errorString() + u')',
                              this);
            return;
        }
        file.close();
        // From here on, fileName is the name on disk: either the existing file's own letter case
        // or the typed name.
        fileName = name;
    }

    QListWidget* list = documents_().CfgFiles().Cfg;
    // The list is searched case-sensitively, unlike the disk. An entry with exactly that text is
    // selected rather than added a second time.
    const QList<QListWidgetItem*> present = list->findItems(fileName, Qt::MatchExactly);
    if (present.isEmpty())
        AddCfgEntry(list, fileName);
    else
        list->setCurrentItem(present.first());
    // The dialog hides only on success. Every early return leaves it open with the typed name.
    hide();
}
