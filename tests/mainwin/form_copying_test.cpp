// Copy and Paste of the record form and loading record templates into it, on a real
// database with the editing session, and a second user in a child process.

#include "mainwin/form_copying.h"
#include "mainwin/record_templates.h"
#include "session_fakes.h"
#include "support/peer_process.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::mainwin;
using namespace numora::test;

namespace {

const QString kEmptyRecord = QStringLiteral("Empty Record - Not Copied!");
const QString kCannotLoad = QStringLiteral("Template could not be loaded!\rYou should delete this template");

class FormCopyingTest : public ::testing::Test, public SessionOnCatalogue {
protected:
    FormCopyingTest() : SessionOnCatalogue({"Aureus", "Denarius", "Sestertius"}) {}
    void SetUp() override { ASSERT_TRUE(opened); }

    QString bufferText()
    {
        manager.copyBuffer().first();
        return manager.copyBuffer().text(kDescrColumn);
    }

    RecordTemplates templates{manager, prompt, collection.databaseFile(settings::kRecordTemplatesFile)};
    FormCopying copying{manager, prompt, form, templates};
};

// After a start the buffer's row may hold a record from before; it cannot be pasted.
TEST_F(FormCopyingTest, NothingIsPastedBeforeACopyInThisRun)
{
    ASSERT_EQ(form.description, "Aureus");
    EXPECT_FALSE(copying.paste());
    EXPECT_EQ(form.description, "Aureus");

    ASSERT_TRUE(copying.copy());
    form.description = "changed";
    ASSERT_TRUE(copying.paste());
    EXPECT_EQ(form.description, "Aureus");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FormCopyingTest, AnEmptyFormOrRowCopiesNothing)
{
    form.description.clear();
    EXPECT_FALSE(copying.copy());
    EXPECT_FALSE(manager.copyRecord(1)); // past the records of "A": an empty row
    EXPECT_EQ(prompt.texts(), QStringList({kEmptyRecord, kEmptyRecord}));
    EXPECT_EQ(prompt.shown[0].kind, MessageKind::Warning);
    EXPECT_FALSE(manager.copyBufferFilled());
}

// Another user holds the shown record: the form is not written back into it, but the copy
// buffer and the templates are rows of their own and take the shown values.
TEST_F(FormCopyingTest, ARecordAnotherUserHoldsIsCopiedAllTheSame)
{
    browser.selectLetter(u'D');
    session.reload();
    ASSERT_EQ(form.description, "Denarius");
    ASSERT_TRUE(copying.copy());
    session.closeFormTable();

    PeerProcess peer(QStringLiteral(SESSION_PEER), {collection.programFolder()});
    ASSERT_EQ(peer.readLine(), "shown Aureus");
    browser.selectLetter(u'A');
    session.reload();
    ASSERT_TRUE(session.isInUse());

    ASSERT_TRUE(copying.copy());
    EXPECT_EQ(bufferText(), "Aureus");
    ASSERT_TRUE(templates.save("Held", [this](store::Table &row) { return form.copyTo(row); }, {}));
    ASSERT_TRUE(templates.gotoTemplate("Held"));
    EXPECT_EQ(manager.copyBuffer().text(kDescrColumn), "Aureus");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FormCopyingTest, ReplacingWithATemplateLoadsItsOwnValues)
{
    ASSERT_TRUE(templates.save("Roman", [](store::Table &row) { row.setText(kDescrColumn, "denarius"); return true; }, {}));
    const QDate day(2026, 12, 13);

    ASSERT_TRUE(copying.replaceWithTemplate("Roman", day));
    EXPECT_EQ(form.description, "denarius");
    EXPECT_EQ(form.templateDay, day);

    ASSERT_TRUE(copying.replaceWithTemplate("Blank", day));
    EXPECT_TRUE(form.isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(FormCopyingTest, AnUnknownNameOrAMissingRowIsToldAndChangesNothing)
{
    QFile list(collection.databaseFile(settings::kRecordTemplatesFile));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Greek\n"); // no row behind it
    list.close();
    for (const QString name : {"Greek", "blank", "Roman"}) {
        prompt.shown.clear();
        EXPECT_FALSE(copying.replaceWithTemplate(name, {}));
        ASSERT_EQ(prompt.texts(), QStringList({kCannotLoad})) << name.toStdString();
        EXPECT_EQ(prompt.shown[0].kind, MessageKind::Error);
        EXPECT_EQ(form.description, "Aureus");
    }
}

// The selector names the template; a deleted one leaves new records empty.
TEST_F(FormCopyingTest, ANewRecordStartsFromTheSelectorsTemplate)
{
    ASSERT_TRUE(templates.save("Roman", [](store::Table &row) { row.setText(kDescrColumn, "denarius"); return true; }, {}));
    QString selected = "Roman";
    session.prefillNewRecord = [&] { copying.prefillNewRecord(selected, QDate(2026, 12, 13)); };

    session.newRecord();
    ASSERT_TRUE(session.isNewRecord());
    EXPECT_EQ(form.description, "denarius");

    session.undo();
    ASSERT_TRUE(templates.remove("Roman"));
    session.newRecord();
    EXPECT_TRUE(form.isEmpty());
    EXPECT_TRUE(prompt.shown.empty());
}

} // namespace
