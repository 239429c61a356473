// The attachment field and its Attachment window: the name shown for the path kept,
// blocked typing, opt.mmf's order after Run and Close, Cancel, and the program Run
// starts (a stub script records what it was given).

#include "editors/widgets/attachment_dialog.h"
#include "editors/widgets/editor_events.h"
#include "editors/widgets/multi_media_edit.h"
#include "support/scripted_prompt.h"
#include "support/temp_folder.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::editors;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes,
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

TEST(MultiMediaEditTest, ShowsTheNameKeepsThePathAndTakesNoTyping)
{
    TMultiMediaEdit edit;
    int changes = 0;
    QObject::connect(&edit, &TMyBtnEdit::changedByUser, [&] { ++changes; });
    for (const char *path : {"C:\\Pictures\\coin.jpg", "/home/ann/Pictures/coin.jpg"}) {
        edit.setPath(QString::fromUtf8(path));
        EXPECT_EQ(edit.text(), u"coin.jpg");
        EXPECT_EQ(edit.path(), QString::fromUtf8(path));
    }
    test::typeText(&edit, QStringLiteral("x"));
    test::pressKey(&edit, Qt::Key_Backspace, QStringLiteral("\b"));
    test::pressKey(&edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(edit.text(), u"coin.jpg");
    EXPECT_EQ(changes, 0);

    QStringList captions;
    for (const QAction *action : edit.menu()->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, (QStringList{"Clear", "Set/Run", "-", "Set Font...", "Set Color...", "-", "&Help"}));

    // Clear drops the attachment, but not while the field is read-only.
    edit.setFieldEnabled(false);
    EXPECT_TRUE(edit.isEnabled());
    edit.menu()->actions().at(0)->trigger();
    EXPECT_EQ(edit.path(), u"/home/ann/Pictures/coin.jpg");
    edit.setFieldEnabled(true);
    edit.menu()->actions().at(0)->trigger();
    EXPECT_EQ(edit.path(), u"");
    EXPECT_EQ(edit.text(), u"");
    EXPECT_EQ(changes, 1);
}

// A path longer than the record's column would be stored cut, leading nowhere: it is
// refused with a message, and so is any change while the field is read-only.
TEST(MultiMediaEditTest, TakesAChosenPathOnlyWhenTheRecordCanKeepItWhole)
{
    TMultiMediaEdit edit;
    test::ScriptedPrompt prompt;
    edit.setPrompt(&prompt);
    edit.setPathLimit(16);
    const QString fits = QStringLiteral("/tmp/\u00e9cu-12.jpg"); // 16 bytes in UTF-8
    const QString tooLong = QStringLiteral("/tmp/\u00e9cu-123.jpg");
    edit.takePath(tooLong);
    EXPECT_EQ(edit.path(), u"");
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "The file's path is too long for this field!\rMove the file to a folder with a shorter path.");
    EXPECT_EQ(prompt.shown[0].detail, tooLong);

    edit.setFieldReadOnly(true);
    edit.takePath(fits);
    EXPECT_EQ(edit.path(), u"");
    edit.setFieldReadOnly(false);
    edit.takePath(fits);
    EXPECT_EQ(edit.path(), fits);
    EXPECT_EQ(prompt.shown.size(), 1u);
}

class AttachmentWindowTest : public testing::Test {
protected:
    QString optMmf() const { return settings.file(QStringLiteral("opt.mmf")); }

    test::TempFolder settings;
    test::ScriptedPrompt prompt;
    std::vector<std::pair<QString, QStringList>> started;
    ProgramStarter recorder = [this](const QString &program, const QStringList &arguments) {
        started.emplace_back(program, arguments);
        return true;
    };
};

TEST_F(AttachmentWindowTest, RunAndCloseKeepTheShownApplicationFirstAndCancelChangesNothing)
{
    // Written by an old installation: Windows-1252 and CR LF.
    const QByteArray old = "C:\\Programme\\Player\xe9.exe\r\n/usr/bin/eog\r\n/usr/bin/vlc\r\n";
    writeFile(optMmf(), old);

    {
        TAttachmentDlg window(settings.path(), "/tmp/coin.jpg", prompt, recorder);
        EXPECT_EQ(window.windowTitle(), u"Attachment");
        EXPECT_EQ(window.applicationBox()->currentText(), QString::fromUtf8("C:\\Programme\\Player\u00e9.exe"));
        EXPECT_EQ(window.fileBox()->text(), u"/tmp/coin.jpg");
        window.applicationBox()->setCurrentIndex(2);
        window.fileBox()->setText(QStringLiteral("/tmp/other.jpg"));
        window.cancelButton()->click();
        EXPECT_EQ(window.result(), QDialog::Rejected);
    }
    EXPECT_EQ(readAll(optMmf()), old);
    EXPECT_TRUE(started.empty());

    {
        TAttachmentDlg window(settings.path(), "/tmp/coin.jpg", prompt, recorder);
        window.applicationBox()->setCurrentIndex(2);
        window.closeButton()->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    EXPECT_EQ(readAll(optMmf()),
              QString::fromUtf8("/usr/bin/vlc\nC:\\Programme\\Player\u00e9.exe\n/usr/bin/eog\n").toUtf8());
    EXPECT_TRUE(started.empty());

    {
        // A typed application joins the list at the top.
        TAttachmentDlg window(settings.path(), "/tmp/coin.jpg", prompt, recorder);
        window.applicationBox()->setEditText(QStringLiteral("/usr/bin/gimp"));
        window.runButton()->click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.attachedFile(), u"/tmp/coin.jpg");
    }
    EXPECT_EQ(readAll(optMmf()).split('\n').first(), "/usr/bin/gimp");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].first, u"/usr/bin/gimp");
    EXPECT_EQ(started[0].second, QStringList{"/tmp/coin.jpg"});
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(AttachmentWindowTest, DeleteEmptiesTheBoxAndAFailedWriteStillCloses)
{
    // A folder that does not exist: opt.mmf can be neither read nor written.
    const QString unwritable = settings.file(QStringLiteral("missing/folder"));
    TAttachmentDlg window(unwritable, "/tmp/coin.jpg", prompt, recorder);
    window.applicationBox()->addItems({"/usr/bin/eog", "/usr/bin/vlc"});
    window.applicationBox()->setCurrentIndex(window.applicationBox()->findText("/usr/bin/eog"));
    window.deleteButton()->click();
    EXPECT_EQ(window.applicationBox()->currentText(), u"");
    EXPECT_EQ(window.applicationBox()->findText(QStringLiteral("/usr/bin/eog")), -1);
    window.closeButton()->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(prompt.shown.empty());
}

// Without a list the window offers xdg-open, found on PATH.
TEST_F(AttachmentWindowTest, AnEmptyListOffersTheDesktopsOpener)
{
    test::TempFolder programs;
    writeFile(programs.file(QStringLiteral("xdg-open")), "#!/bin/sh\n",
              QFile::ReadOwner | QFile::ExeOwner);
    writeFile(optMmf(), "\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", programs.path().toUtf8());
    TAttachmentDlg window(settings.path(), "/tmp/coin.jpg", prompt, recorder);
    qputenv("PATH", path);
    EXPECT_EQ(window.applicationBox()->count(), 1);
    EXPECT_EQ(window.applicationBox()->currentText(), programs.file(QStringLiteral("xdg-open")));
}

// The real start: a stub program records its arguments, one a line.
TEST_F(AttachmentWindowTest, RunStartsTheApplicationWithTheFileAsItsArgument)
{
    test::TempFolder programs;
    const QString record = programs.file(QStringLiteral("arguments"));
    struct Case {
        QString program; // its name decides "/PLAY"
        QString file;
        QStringList received;
    };
    const QString here = QDir::currentPath();
    const Case cases[] = {
        {"viewer", "/home/ann/my coins/a;b $(touch x).jpg", {"/home/ann/my coins/a;b $(touch x).jpg"}},
        {"viewer", "-rf coin.jpg", {here + "/-rf coin.jpg"}},
        {"mplayer.exe", "/tmp/bell sound.wav", {"/PLAY", "/tmp/bell sound.wav"}},
    };
    for (const Case &c : cases) {
        QFile::remove(record);
        const QString program = programs.file(c.program);
        writeFile(program,
                  ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record +
                   ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n")
                      .toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TAttachmentDlg window(settings.path(), c.file, prompt, detachedProgramStarter());
        window.applicationBox()->setEditText(program);
        window.runButton()->click();

        const QDeadlineTimer deadline(10000);
        while (!QFile::exists(record) && !deadline.hasExpired())
            QThread::msleep(20);
        const QString received = QString::fromUtf8(readAll(record));
        EXPECT_EQ(received, c.received.join(u'\n') + u'\n') << c.file.toStdString();
    }
    EXPECT_TRUE(prompt.shown.empty());

    TAttachmentDlg window(settings.path(), "/tmp/coin.jpg", prompt, detachedProgramStarter());
    window.applicationBox()->setEditText(programs.file(QStringLiteral("missing")));
    window.runButton()->click();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, "Could not run the attachment!\rCheck that the application "
                                    "exists and that you may run it.");
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(prompt.shown[0].detail, programs.file(QStringLiteral("missing")));
}

} // namespace
