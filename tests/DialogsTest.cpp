// The platform layer's question before work is lost, and the folders the file dialogs start in.

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "TestSupport.h"
#include "platform/Settings.h"
#include "platform/TextFiles.h"

namespace {

using Platform::TMsgResult;

class DialogsTest : public TestSupport::TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        Platform::Settings().remove(QStringLiteral("Folders"));
    }
    void TearDown() override {
        Platform::Script::Enable();
        TScriptedTest::TearDown();
    }

    // The folder a dialog starts in the first time.
    static QString Documents() {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QDir(documents).exists() ? documents : QDir::homePath();
    }

    // Shows the dialog (scripted), choosing `chosen`, or cancelling when it is empty; returns
    // the folder it started in.
    static QString StartedIn(Platform::TFileDialog& dialog, const QString& chosen = QString()) {
        chosen.isEmpty() ? Platform::Script::QueueFileCancel()
                         : Platform::Script::QueueFileName(chosen);
        Platform::ExecuteFileDialog(dialog);
        return Platform::Script::FileDialogs().back().InitialDir;
    }
};

// The real box: its three buttons, Enter saves, Escape cancels.
TEST_F(DialogsTest, TheQuestionBeforeWorkIsLostSavesOnEnterAndCancelsOnEscape) {
    Platform::Script::Disable();
    const struct {
        Qt::Key Key;
        TMsgResult Expected;
    } cases[] = {{Qt::Key_Return, TMsgResult::Save}, {Qt::Key_Escape, TMsgResult::Cancel}};
    for (const auto& c : cases) {
        QStringList buttons;
        QString defaultButton;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) buttons.append(button->text());
            defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, c.Key);
        });
        EXPECT_EQ(Platform::AskSaveChanges(QStringLiteral("ИЗМЕНЕНО")), c.Expected);
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"Не сохранять", "Отмена", "Сохранить"}));
        EXPECT_EQ(defaultButton, QStringLiteral("Сохранить"));
    }
}

// Scripted: the answer queued, and for a question left unanswered, or answered with something
// it does not offer, the one that loses nothing.
TEST_F(DialogsTest, AScriptedQuestionBeforeWorkIsLostTakesCancelUnlessAnswered) {
    const struct {
        std::optional<TMsgResult> Queued;
        TMsgResult Expected;
    } cases[] = {{std::nullopt, TMsgResult::Cancel},
                 {TMsgResult::Save, TMsgResult::Save},
                 {TMsgResult::DontSave, TMsgResult::DontSave},
                 {TMsgResult::Yes, TMsgResult::Cancel}};
    for (const auto& c : cases) {
        Platform::Script::Reset();
        if (c.Queued) Platform::Script::QueueAnswer(*c.Queued);
        EXPECT_EQ(Platform::AskSaveChanges(QStringLiteral("ИЗМЕНЕНО")), c.Expected);
        ASSERT_EQ(Platform::Script::Messages().size(), 1u);
        EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Warning);
        EXPECT_EQ(Platform::Script::Messages()[0].Buttons,
                  Platform::TMsgButtons::SaveDiscardCancel);
    }
}

// Each kind of file starts in the user's documents folder, never the program's, then in the
// folder last chosen for it, kept between sessions; a remembered folder that is gone gives way
// to the documents folder again.
TEST_F(DialogsTest, EachKindOfFileStartsInTheFolderLastUsedForIt) {
    const QString tables = TempPath("tables");
    const QString pictures = TempPath("pictures");
    QDir().mkpath(tables);
    QDir().mkpath(pictures);
    Platform::TFileDialog open{false, {}, {}, {}, {}, 1, Platform::TFileKind::Table};
    Platform::TFileDialog save{true, {}, {}, {}, {}, 1, Platform::TFileKind::Picture};

    EXPECT_EQ(StartedIn(open, tables + "/a.tf1"), Documents());
    EXPECT_NE(Documents(), Platform::ApplicationFolder());
    EXPECT_EQ(StartedIn(save, pictures + "/p.jpg"), Documents());
    EXPECT_EQ(StartedIn(open), tables);
    EXPECT_EQ(StartedIn(save), pictures);
    save.Kind = Platform::TFileKind::Spectrum;
    EXPECT_EQ(StartedIn(save), Documents());

    Platform::Settings().sync();
    const QSettings nextSession(Platform::Settings().fileName(), QSettings::IniFormat);
    EXPECT_EQ(nextSession.value("Folders/Tables").toString(), tables);

    QDir(tables).removeRecursively();
    EXPECT_EQ(StartedIn(open), Documents());
}

// A dialog proposes the name it was last left with, without its folder; an open dialog only a
// name its filter shows (not the table's name among text files).
TEST_F(DialogsTest, AnOpenDialogProposesOnlyANameItsFilterShows) {
    Platform::TFileDialog dialog{false,
                                 {},
                                 "Text files (*.txt)|*.txt",
                                 {},
                                 "/data/probe.tf1",
                                 1,
                                 Platform::TFileKind::Import};
    StartedIn(dialog);
    dialog.FileName = "/data/points.TXT";
    StartedIn(dialog);
    dialog.SaveMode = true;
    dialog.FileName = "/data/probe.tf1";
    StartedIn(dialog);
    const auto& shown = Platform::Script::FileDialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].ProposedName, QString());
    EXPECT_EQ(shown[1].ProposedName, "points.TXT");
    EXPECT_EQ(shown[2].ProposedName, "probe.tf1");

    // Only the filter the dialog opens with counts: "*" under a second filter does not show the
    // table's name under the first.
    Platform::Script::Reset();
    dialog = {false,
              {},
              "Text files (*.txt)|*.txt|All files (*)|*",
              {},
              "/data/probe.tf1",
              1,
              Platform::TFileKind::Import};
    StartedIn(dialog);
    dialog.FilterIndex = 2;
    StartedIn(dialog);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].ProposedName, QString());
    EXPECT_EQ(shown[1].ProposedName, "probe.tf1");
}

}  // namespace
