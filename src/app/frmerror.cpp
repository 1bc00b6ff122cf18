#include "app/frmerror.h"

#include "app/errorreport.h"
#include "platform/task.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"
#include "windows/windowmessages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QPlainTextEdit>

frmError &frmError::shared()
{
    static frmError *window = new frmError; // one instance for the whole run
    return *window;
}

frmError::frmError(QWidget *parent)
    : QDialog(parent), m_controls(this, kDesignSize), m_tasks(new TaskList(QCoreApplication::instance()))
{
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(Text::get(u"Module1.Error_2"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignSize);
    setModal(true);
    m_controls.setTextResolver([](const QString &key) { return Text::displayText(key); });
    m_controls.build(rows());
    ControlBinder binder(m_controls);
    BIND(TextArea1);
    BIND(TextArea2);
    BIND(PictureButton1);
    BIND(PictureButton2);
    TextArea2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabOrder(TextArea2, TextArea1);
    connect(PictureButton1, &PictureButton::Action, this, &frmError::PictureButton1_Action);
    connect(PictureButton2, &PictureButton::Action, this, &frmError::PictureButton2_Action);
}

frmError::~frmError()
{
    delete m_tasks;
}

void frmError::closeEvent(QCloseEvent *event)
{
    // A send in flight is stopped; its result is dropped.
    m_tasks->stopAll();
    m_sending = false;
    QDialog::closeEvent(event);
}

void frmError::PictureButton1_Action()
{
    if (m_sending)
        return;
    m_sending = true;
    PictureButton1->setEnabled(false);
    PictureButton1->setCaption(Text::get(u"Windows.Sending"));
    // What is sent is exactly what the window shows.
    const QString report = TextArea1->toPlainText();
    const QString message = TextArea2->toPlainText();
    m_tasks->start(
        QStringLiteral("errorreport"), this,
        [report, message](Task &) { return ErrorReport::send(report, message); },
        [this](bool accepted) { sent(accepted); });
}

void frmError::sent(bool accepted)
{
    m_sending = false;
    PictureButton1->setCaption(Text::get(u"Module1.Send_Error_Report"));
    PictureButton1->setEnabled(true);
    if (!accepted) {
        WindowMessages::show(this, Text::displayText(u"Windows.Report_Not_Sent"));
        return;
    }
    WindowMessages::show(this, Text::displayText(u"Module1.Thank_you_your_error_re") + QStringLiteral(" "),
                         [self = QPointer<frmError>(this)] {
                             if (self)
                                 self->close();
                         });
}

void frmError::PictureButton2_Action()
{
    close();
}
