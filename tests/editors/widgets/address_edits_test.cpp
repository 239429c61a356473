// The phone, e-mail and web address fields: what they take, what they hand to the
// desktop (a recorder here), their menus and their read-only behaviour.

#include "editors/widgets/email_edit.h"
#include "editors/widgets/phone_edit.h"
#include "editors/widgets/web_edit.h"
#include "editors/widgets/edit_button.h"
#include "editors/widgets/editor_events.h"
#include "core/help_topics.h"
#include "support/scripted_prompt.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace numora;
using namespace numora::editors;
using numora::test::typeText;

namespace {

// The desktop as the edits see it: records every URL and program and takes them or not.
struct RecordingDesktop {
    bool takes = true;
    QList<QUrl> opened;
    QStringList started;
    test::ScriptedPrompt prompt;

    void attach(THandOffEdit &edit)
    {
        edit.setPrompt(&prompt);
        edit.setUrlOpener([this](const QUrl &url) {
            opened << url;
            return takes;
        });
        edit.setProgramStarter([this](const QString &program, const QStringList &) {
            started << program;
            return takes;
        });
    }
};

QStringList captions(const QMenu *menu)
{
    QStringList result;
    for (const QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

QAction *item(const QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

const QStringList kEditingAndForm = {"&Undo", "Cu&t",        "&Copy",        "&Paste", "Delete", "-",
                                     "Set Font...", "Set Color...", "-",   "&Help"};

TEST(AddressEditsTest, HintsMenusAndReadability)
{
    TPhoneEdit phone;
    TEMailEdit mail;
    TWebEdit web;
    struct Case {
        THandOffEdit *edit;
        const char *hint, *buttonHint;
        QStringList commands;
        bool keepsReadable;
    };
    const Case cases[] = {
        {&phone, "Phone Field - Enter Phone Number Here", "Click here to Dial", {"Dial"}, true},
        {&mail, "E-Mail Address Field", "Click Here To Send E-mail", {"Send E-mail"}, true},
        {&web, "Internet Address Field - see Help on how to use it with your Web Browser",
         "Click here to Send this Address to your Web Browser",
         {"Send Address To Web Browser", "Get Address From Web Browser"}, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.edit->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(c.edit->buttonHint(), QString::fromUtf8(c.buttonHint));
        EXPECT_EQ(captions(c.edit->menu()), c.commands + QStringList{"-"} + kEditingAndForm);
        EXPECT_EQ(c.edit->helpContext(), help::AddressFields);

        c.edit->setFieldEnabled(false);
        EXPECT_EQ(c.edit->isEnabled(), c.keepsReadable) << c.hint;
        EXPECT_TRUE(c.edit->isFieldReadOnly());
        c.edit->setFieldEnabled(true);
    }
}

TEST(AddressEditsTest, TheFormsItemsRaiseItsRequestsAndReadOnlyTextStays)
{
    TEMailEdit mail;
    int fonts = 0, colours = 0, help = 0;
    QObject::connect(&mail, &THandOffEdit::OnSetFont, [&](QMenu *menu) {
        EXPECT_EQ(menu, mail.menu());
        ++fonts;
    });
    QObject::connect(&mail, &THandOffEdit::OnSetColor, [&](QMenu *) { ++colours; });
    QObject::connect(&mail, &THandOffEdit::helpRequested, [&](int context) { help = context; });
    item(mail.menu(), "Set Font...")->trigger();
    item(mail.menu(), "Set Color...")->trigger();
    item(mail.menu(), "&Help")->trigger();
    EXPECT_EQ(std::tuple(fonts, colours, help), std::tuple(1, 1, int(help::AddressFields)));

    mail.setText(QStringLiteral("ann@example.org"));
    mail.selectAll();
    mail.setFieldEnabled(false);
    item(mail.menu(), "Delete")->trigger();
    item(mail.menu(), "Cu&t")->trigger();
    EXPECT_EQ(mail.text(), u"ann@example.org");
    mail.setFieldEnabled(true);
    mail.selectAll();
    item(mail.menu(), "Delete")->trigger();
    EXPECT_EQ(mail.text(), u"");
}

TEST(AddressEditsTest, ThePhoneFieldUpperCasesLettersAndDialsItsNumber)
{
    TPhoneEdit phone;
    RecordingDesktop desktop;
    desktop.attach(phone);
    typeText(&phone, QStringLiteral("1-800-flowers q.!"));
    EXPECT_EQ(phone.text(), u"1-800-FLOWERS ");
    phone.setLettersAllowed(false);
    typeText(&phone, QStringLiteral("x2"));
    EXPECT_EQ(phone.text(), u"1-800-FLOWERS 2");

    phone.button()->click();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("tel:1-800-FLOWERS 2"))});
    desktop.takes = false;
    phone.dial();
    EXPECT_EQ(desktop.prompt.texts(),
              QStringList{"Could not dial this number!\rNo program on this computer takes phone numbers."});
}

TEST(AddressEditsTest, TheMailFieldOpensOnlyMailAddresses)
{
    struct Case {
        const char *text;
        const char *opened; // nullptr: nothing opened
    };
    const Case cases[] = {
        {"ann@example.org", "mailto:ann@example.org"},
        {"mailto:ann@example.org", "mailto:ann@example.org"},
        {"MAILTO:ann@example.org", "mailto:ann@example.org"},
        {"file:///tmp/x.desktop?mailto:ann", "mailto:file:///tmp/x.desktop?mailto:ann"},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        TEMailEdit mail;
        RecordingDesktop desktop;
        desktop.attach(mail);
        mail.setText(QString::fromUtf8(c.text));
        mail.button()->click();
        if (c.opened) {
            ASSERT_EQ(desktop.opened.size(), 1) << c.text;
            EXPECT_EQ(desktop.opened[0].scheme(), u"mailto");
            EXPECT_EQ(desktop.opened[0].toString(), QString::fromUtf8(c.opened));
        } else {
            EXPECT_TRUE(desktop.opened.isEmpty());
        }
        EXPECT_TRUE(desktop.prompt.shown.empty());
    }

    TEMailEdit mail;
    RecordingDesktop desktop;
    desktop.attach(mail);
    desktop.takes = false;
    mail.setText(QStringLiteral("ann@example.org"));
    item(mail.menu(), "Send E-mail")->trigger();
    ASSERT_EQ(desktop.prompt.shown.size(), 1u);
    EXPECT_EQ(desktop.prompt.shown[0].text,
              "Could not locate your email client software!\rMake sure you have selected Email "
              "software in Internet Properties (Programs page).");
    EXPECT_EQ(desktop.prompt.shown[0].kind, MessageKind::Error);
}

TEST(AddressEditsTest, TheWebFieldSendsWebAddressesAndOnlyStartsTheBrowserToGetOne)
{
    TWebEdit web;
    RecordingDesktop desktop;
    desktop.attach(web);
    web.button()->click();
    EXPECT_TRUE(desktop.opened.isEmpty());

    web.setText(QStringLiteral("www.brenlow.example/coins"));
    item(web.menu(), "Send Address To Web Browser")->trigger();
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.brenlow.example/coins"))});

    web.setText(QStringLiteral("file:///usr/share/applications/xterm.desktop"));
    web.button()->click();
    EXPECT_EQ(desktop.opened.size(), 1);
    ASSERT_EQ(desktop.prompt.shown.size(), 1u);
    EXPECT_TRUE(desktop.prompt.shown[0].text.startsWith("This address cannot be sent"));

    // "Get Address" never changes the field, and says so when no browser starts: the
    // recorder refuses every start, whichever browsers this machine has.
    desktop.prompt.shown.clear();
    desktop.takes = false;
    item(web.menu(), "Get Address From Web Browser")->trigger();
    EXPECT_EQ(web.text(), u"file:///usr/share/applications/xterm.desktop");
    ASSERT_EQ(desktop.prompt.shown.size(), 1u);
    EXPECT_TRUE(desktop.prompt.shown[0].text.startsWith("Browser Not Found!"));
    EXPECT_EQ(desktop.prompt.shown[0].helpContext, help::BrowserNotFound);
}

} // namespace
