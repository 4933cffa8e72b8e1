/*
 * A fixed-size dialog adds a mod node, with no parent, to the catalogue tree. The node pairs a
 * display name with one of the game folder's mod folders, picked from a list. Each time the
 * program shows the dialog, the list is refilled from the game folder set in the options, with
 * nothing chosen. Picking a folder copies its name into an empty name box. Ok checks that both
 * texts can be stored in Menu.dat, adds the node, hides the dialog and marks the catalogue
 * changed.
 */
#include "documents/Frm_AddMod.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "documents/CfgFiles.h"
#include "documents/ConfigDocument.h"
#include "documents/DocumentCommands.h"
#include "documents/ModCatalogue.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"
#include "services/Options.h"
#include "services/Services.h"
#include "services/SharedRoutines.h"
#include "widgets/Controls.h"
#include "widgets/Pictures.h"

Frm_AddMod::Frm_AddMod(Services& services, DocumentsLookup documents)
    : FixedDialog(QStringLiteral("Frm_AddMod"), 6135, 2490, services.MainWindowLookup()),
      services_(services),
      documents_(std::move(documents)) {}

void Frm_AddMod::BuildControls() {
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(ListIcon(1).pixmap(32, 32));
    Picture1->setGeometry(TwipRect{240, 240, 480, 480}.ToPixels());

    Frame1 = new QGroupBox(QStringLiteral("Add a new mod to Tarvane"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipRect{960, 240, 5055, 1755}.ToPixels());

    Label1 = MakeLabel(Frame1, "Label1", "Mod name", 240, 360);
    TxtModName = new QLineEdit(Frame1);
    TxtModName->setObjectName(QStringLiteral("TxtModName"));
    TxtModName->setGeometry(TwipRect{240, 600, 4575, 285}.ToPixels());

    Label2 = MakeLabel(Frame1, "Label2", "Mod", 240, 960);
    CmbModDir = new QComboBox(Frame1);  // choice only, no typing
    CmbModDir->setObjectName(QStringLiteral("CmbModDir"));
    CmbModDir->setGeometry(TwipRect{240, 1200, 4575, 315}.ToPixels());

    CmdCancel = MakeButton(this, "CmdCancel", "Cancel", {3780, 2100, 1035, 315});
    SetCloseButton(CmdCancel);
    CmdOk = MakeButton(this, "CmdOk", "Ok", {4920, 2100, 1035, 315});

    // Index -1 arrives when the list is emptied or reset, so only a real pick reaches
    // CmbModDir_Click.
    connect(CmbModDir, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) CmbModDir_Click();
    });
    connect(CmdOk, &QPushButton::clicked, this, &Frm_AddMod::CmdOk_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &Frm_AddMod::CmdCancel_Click);
}

void Frm_AddMod::Load() {}

void Frm_AddMod::FillModFolderList() {
    const QString gameFolder = services_.options().Value().gameFolder;
    const std::optional<QStringList> folders = ListModFolders(gameFolder);
    // When the folder list cannot be read, error 76 is shown and the combo keeps the entries it
    // had before.
    if (!folders) {
        ShowErrorBox(services_.dialogs(), 76, QStringLiteral("Tarvane"),
                     QStringLiteral("Path not found: ") + gameFolder, this);
        return;
    }
    // Filling is no choice of the operator's: it must not touch the name box.
    const QSignalBlocker quiet(CmbModDir);
    CmbModDir->clear();
    CmbModDir->addItems(*folders);
    // Nothing is selected after filling, so Ok refuses until the operator picks a folder.
    CmbModDir->setCurrentIndex(-1);
}

void Frm_AddMod::CmbModDir_Click() {
    // A name the operator has already typed is never overwritten; only an empty box takes the
    // folder's name.
    if (TxtModName->text().isEmpty() && CmbModDir->currentIndex() >= 0)
        TxtModName->setText(CmbModDir->currentText());
}

void Frm_AddMod::AddModNode() {
    const QString name = TxtModName->text();
    if (name.isEmpty()) {
        services_.dialogs().Message(this, QStringLiteral("Give a Q3Mod name"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    // Both texts are required, and the name is checked first. With the name box empty, a missing
    // folder is not reported yet.
    if (CmbModDir->currentIndex() < 0) {
        services_.dialogs().Message(this, QStringLiteral("Select a Q3Mod"), MsgButtons::Ok,
                                    MsgIcon::Information);
        return;
    }
    const QString folder = CmbModDir->currentText();
    // Menu.dat is a document's kind of text: no escape for its separator or a line break, code page 1252.
    if (const QString bad = FirstUnstorableCharacter(name); !bad.isEmpty()) {
        services_.dialogs().Message(this,
                                    QStringLiteral("The Q3Mod name holds %1, which Menu.dat cannot store; "
                                                   "remove it and try again")
                                        .arg(UnstorableCharacterText(bad)),
                                    MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The folder name is passed as the node's third value and stored alongside the name, so it
    // must pass the same test.
    if (const QString bad = FirstUnstorableCharacter(folder); !bad.isEmpty()) {
        services_.dialogs().Message(
            this,
            QStringLiteral("The folder [%1] can not be used: its name holds %2, which "
                           "Menu.dat cannot store")
                .arg(folder, UnstorableCharacterText(bad)),
            MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    CatalogueTree& catalogue = documents_().Catalogue();
    catalogue.AddCatalogueNode(kNoCatalogueNode, name, folder);
    // The dialog hides before CatalogueChanged runs. A refused name or folder returns earlier and
    // keeps the dialog open with what was entered.
    hide();
    catalogue.CatalogueChanged();
}

void Frm_AddMod::CmdCancel_Click() { hide(); }

void Frm_AddMod::showEvent(QShowEvent* e) {
    FixedDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Only a show the program requests refills the list, so a restore keeps the
    // operator's pick.
    if (!e->spontaneous()) FillModFolderList();
}
