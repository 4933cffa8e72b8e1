#include <gtest/gtest.h>

#include <functional>

#include "app/Frm_Settings.h"
#include "app/Frm_Tarvane.h"
#include "platform/TextFile.h"
#include "support/MainWindowFixture.h"

namespace {

const QByteArray kDoc = Bytes("[Tarvane_6]\r\n0002|seta|sv_hostname|A server|Name||\r\n0006|Sarge|sarge|Hardcore|red|0\r\n");

// The two immediate ends that leave the open document: Options > "Reset Tarvane" and Cancel on the
// game-folder question. Both offer its unsaved edits for saving first, as File > Exit does.
struct LeavingWithEdits : MainWindowFixture {
    struct Way {
        const char* what;
        std::function<void()> prompts;  // what comes before the save question
        std::function<void()> after;    // what comes after it when the program ends
        std::function<void()> act;
    };
    // The next start of the program, after one of them ended it.
    void Restart() {
        t.Restart();
        t.settings->WriteSetting("Quake3Path", t.GameFolder());  // a reset removed it
        t.StartUp();
        ShowMainWindow();
    }
    std::vector<Way> Ways() {
        return {
            {"Reset Tarvane", [] {}, [] {}, [&] { TriggerMenu("MnuOption_ClearRegister"); }},
            {"Cancel on the game-folder question",
             [&] {
                 t.app->FrmSettings().TxtQuake3Path->setText(t.folder.File("nogame/"));
                 t.dialogs.ExpectMessage("The Quake3 directory is not found", MsgAnswer::Cancel);
             },
             [&] { t.dialogs.ExpectMessage("Tarvane wil not work", MsgAnswer::Ok, MsgIcon::Critical); },
             [&] { w->CheckGameFolder(); }},
        };
    }
};

TEST_F(LeavingWithEdits, ResetAndGameFolderCancelAskTheSaveQuestionFirst) {
    for (const Way& way : Ways()) {
        for (const char* answer : {"Yes", "No", "Yes, but the save fails"}) {
            SCOPED_TRACE(std::string(way.what) + " / " + answer);
            const bool yes = answer[0] == 'Y';
            const bool fails = std::string(answer).find(',') != std::string::npos;
            if (t.app->Ended()) Restart();
            t.programEnd.ends = 0;
            t.settings->WriteSetting("Grid", "1");
            t.folder.Write("Data/Data1.tvx", kDoc);
            QTreeWidgetItem* doc = AddDocument(tournament, "A", "Data1.tvx", kDoc);
            MouseClickNode(doc);
            ASSERT_EQ(w->StatusPanels[3]->text(), "Data1.tvx");
            // A row and a bot changed.
            w->Server->topLevelItem(0)->setText(2, fails ? QString("bad") + FieldSeparator : QString("Edited"));
            w->Manual_Bots->topLevelItem(0)->setText(1, "Major");
            t.app->state.DocumentModified = true;

            way.prompts();
            t.dialogs.ExpectMessage("Save changes ?", yes ? MsgAnswer::Yes : MsgAnswer::No, MsgIcon::Information);
            if (fails)
                t.dialogs.ExpectMessage("Error Can't save the configfile");
            else
                way.after();
            way.act();
            t.dialogs.VerifyDone();
            EXPECT_EQ(t.programEnd.ends, fails ? 0 : 1);
            const QByteArray saved = t.folder.Read("Data/Data1.tvx");
            EXPECT_EQ(saved.contains("Edited") && saved.contains("Major"), yes && !fails);
            if (!yes || fails) EXPECT_EQ(saved, kDoc);
            // The reset itself runs only when the program ends.
            if (way.what[0] == 'R') EXPECT_EQ(t.settings->Contains("Grid"), fails);
            EXPECT_EQ(t.app->state.DocumentModified, fails);

            if (fails) {
                t.app->state.DocumentModified = false;
                MouseClickNode(tournament);
                w->documents->RemoveCatalogueNode(doc);
                t.app->FrmSettings().TxtQuake3Path->setText(t.GameFolder());
            }
        }
    }
}

}  // namespace
