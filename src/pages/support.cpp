/*
 * Runs the support request form. The constructor builds and binds the controls, puts the OS name
 * and build number in the version field, and wires the FAQ hint, Send and the message area's edit
 * menu. Send checks that the service is hosted and that the form is complete, then takes a copy of
 * the six fields and hands it to a background task. sendFinished runs with the outcome: it
 * re-enables Send and hides the wheel either way, and only on success clears subject and message
 * and shows the overview.
 */
#include "pages/support.h"

#include "pages/makerpages.h"
#include "pages/pagelist.h"
#include "platform/osname.h"
#include "platform/task.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "text/catalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

SupportPage::SupportPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    fillVersion();
    EventHooks::markHandled(c.versionField, "Open");
    // The click position is ignored, so any press on the hint opens the FAQ page.
    EventHooks::onMouseDown(c.faqLabel, [this](int x, int y, bool) { return openFaq(x, y); });
    connect(c.sendButton, &PictureButton::Action, this, &SupportPage::sendRequest);
    EditMenu::attach(c.messageArea);
}

void SupportPage::fillVersion()
{
    c.versionField->setText(SupportRequest::operatingSystemText(OsName::getos(), context().buildNumber));
}

bool SupportPage::openFaq(int, int)
{
    openUrl(MakerPages::faq());
    return false;
}

SupportRequest::Form SupportPage::form() const
{
    return {c.nameField->text(),        c.emailField->text(),   c.versionField->text(),
            c.topicMenu->currentText(), c.subjectField->text(), c.messageArea->toPlainText()};
}

void SupportPage::sendRequest()
{
    // Nothing the user fills in can reach a service this build has no host
    // for: said first, instead of a connection failure after the send.
    if (!SupportRequest::hosted()) {
        tell(Text::displayText(u"App.kNo_such_service"));
        return;
    }
    // The form is copied here on the GUI thread and the task captures that copy by value, so edits
    // made while it is sending do not reach the request.
    const SupportRequest::Form filled = form();
    if (!SupportRequest::complete(filled)) {
        tell(Text::displayText(u"Module1.You_must_fill_out_all_fo"));
        return;
    }
    // Without a task runner nothing is sent and nothing is said, and Send stays enabled.
    if (!context().tasks)
        return;
    // Send stays disabled until the outcome is in: one form is never sent
    // twice at once.
    c.sendButton->setEnabled(false);
    c.progressWheel->setVisible(true);
    context().tasks->start(
        QStringLiteral("support request"), this, [filled](Task &) { return SupportRequest::send(filled); },
        [this](bool sent) { sendFinished(sent); });
}

void SupportPage::sendFinished(bool sent)
{
    c.sendButton->setEnabled(true);
    c.progressWheel->setVisible(false);
    if (!sent) {
        tell(Text::displayText(u"Module1.There_was_an_error_submi"));
        return;
    }
    tell(Text::displayText(u"Module1.Thank_you_your_support") + QStringLiteral(" \n\n") +
         Text::displayText(u"Module1.Please_note_that_message") + QStringLiteral("\n\n") +
         Text::displayText(u"Module1.Thank_you"));
    c.subjectField->clear();
    c.messageArea->clear();
    showScreen(Screen::Overview);
}
