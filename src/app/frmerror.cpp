#include "app/frmerror.h"

#include "app/errorreport.h"
#include "platform/endpoints.h"
#include "platform/task.h"
#include "platform/usermessages.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>

frmError &frmError::shared()
{
    // One window at a time: made again when the one before was deleted.
    static QPointer<frmError> window;
    if (!window)
        window = new frmError;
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
    c.bind(m_controls);
    c.descriptionArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabOrder(c.descriptionArea, c.reportArea);
    connect(c.sendButton, &PictureButton::Action, this, &frmError::sendReport);
    connect(c.closeButton, &PictureButton::Action, this, &frmError::close);
}

frmError::~frmError()
{
    delete m_tasks;
}

void frmError::closeEvent(QCloseEvent *event)
{
    // A send in flight is stopped; its result is dropped. The window shows
    // Send again for the next time it opens.
    m_tasks->stopAll();
    sendEnded();
    QDialog::closeEvent(event);
}

void frmError::sendReport()
{
    if (m_sending)
        return;
    // What is sent is exactly what the window shows.
    const QString report = c.reportArea->toPlainText();
    const QString message = c.descriptionArea->toPlainText();
    // A build without a host for the error reports sends nothing and says so,
    // instead of blaming the connection after the send failed; the report and
    // the description are kept in a file, as closing the window ends the program.
    if (!Endpoints::hosted(Endpoints::get().webService)) {
        QString error;
        const QString kept = ErrorReport::keep(report, message, QDateTime::currentDateTime(), &error);
        UserMessages::show(
            this, Text::displayText(u"App.kNo_such_service") + QLatin1Char(' ') +
                      (kept.isEmpty() ? Text::get(u"App.kReport_not_kept").arg(error)
                                      : Text::get(u"App.kReport_kept").arg(QDir::toNativeSeparators(kept))));
        return;
    }
    m_sending = true;
    c.sendButton->setEnabled(false);
    c.sendButton->setCaption(Text::get(u"Windows.Sending"));
    m_tasks->start(
        QStringLiteral("errorreport"), this,
        [report, message](Task &) { return ErrorReport::send(report, message); },
        [this](bool accepted) { sent(accepted); });
}

void frmError::sendEnded()
{
    m_sending = false;
    c.sendButton->setCaption(Text::get(u"Module1.Send_Error_Report"));
    c.sendButton->setEnabled(true);
}

void frmError::sent(bool accepted)
{
    sendEnded();
    if (!accepted) {
        UserMessages::show(this, Text::displayText(u"Windows.Report_Not_Sent"));
        return;
    }
    UserMessages::show(this, Text::displayText(u"Module1.Thank_you_your_error_re") + QStringLiteral(" "),
                       [self = QPointer<frmError>(this)] {
                           if (self)
                               self->close();
                       });
}
