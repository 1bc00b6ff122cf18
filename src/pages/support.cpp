#include "pages/support.h"

#include "pages/makerpages.h"
#include "pages/pagelist.h"
#include "platform/task.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "store/module1.h"
#include "text/catalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

void SupportPage::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(StaticText72);
    BIND(TextField23);
    BIND(TextField24);
    BIND(TextField25);
    BIND(PopupMenu6);
    BIND(TextField26);
    BIND(TextArea3);
    BIND(PictureButton57);
    BIND(ProgressWheel13);
}

SupportPage::SupportPage(const PageSetup &setup) : Page(setup)
{
    build(rows());
    c.bind(controls());
    TextField25_Open();
    EventHooks::markHandled(c.TextField25, "Open");
    EventHooks::onMouseDown(c.StaticText72, [this](int x, int y, bool) { return StaticText72_MouseDown(x, y); });
    connect(c.PictureButton57, &PictureButton::Action, this, &SupportPage::PictureButton57_Action);
    EditMenu::attach(c.TextArea3);
}

void SupportPage::TextField25_Open()
{
    c.TextField25->setText(SupportRequest::operatingSystemText(Module1::getos(), context().buildNumber));
}

bool SupportPage::StaticText72_MouseDown(int, int)
{
    openUrl(MakerPages::faq());
    return false;
}

SupportRequest::Form SupportPage::form() const
{
    return {c.TextField23->text(), c.TextField24->text(), c.TextField25->text(),
            c.PopupMenu6->currentText(), c.TextField26->text(), c.TextArea3->toPlainText()};
}

void SupportPage::PictureButton57_Action()
{
    const SupportRequest::Form filled = form();
    if (!SupportRequest::complete(filled)) {
        tell(Text::displayText(u"Module1.You_must_fill_out_all_fo"));
        return;
    }
    if (!context().tasks)
        return;
    // Send stays disabled until the outcome is in: one form is never sent
    // twice at once.
    c.PictureButton57->setEnabled(false);
    c.ProgressWheel13->setVisible(true);
    context().tasks->start(
        QStringLiteral("support request"), this, [filled](Task &) { return SupportRequest::send(filled); },
        [this](bool sent) { sendFinished(sent); });
}

void SupportPage::sendFinished(bool sent)
{
    c.PictureButton57->setEnabled(true);
    c.ProgressWheel13->setVisible(false);
    if (!sent) {
        tell(Text::displayText(u"Module1.There_was_an_error_submi"));
        return;
    }
    tell(Text::displayText(u"Module1.Thank_you_your_support") + QStringLiteral(" \n\n") +
         Text::displayText(u"Module1.Please_note_that_message") + QStringLiteral("\n\n") +
         Text::displayText(u"Module1.Thank_you"));
    c.TextField26->clear();
    c.TextArea3->clear();
    showScreen(Screen::Overview);
}
