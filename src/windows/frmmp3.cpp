#include "windows/frmmp3.h"

#include "account/urlhistory.h"
#include "csv/filetypes.h"
#include "platform/task.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "windows/mp3upload.h"
#include "windows/windowmessages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

void frmmp3::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND(TextField1);
    BIND(TextField2);
    BIND(TextField3);
    BIND(TextField4);
    BIND(PopupMenu1);
    BIND(CheckBox2);
    BIND(TextField5);
    BIND(PushButton1);
    BIND(PictureButton1);
    BIND(PictureButton2);
    BIND(StaticText7);
    BIND(status);
}

frmmp3::frmmp3(AccountSession *session, TaskList &tasks, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmmp3"), Text::get(u"Module1.MP3_Link"), kDesignSize),
      maxFileBytes(Mp3Upload::kMaxFileBytes),
      m_session(session)
{
    useTasks(tasks);
    build(rows());
    c.bind(controls());
    c.PopupMenu1->addItems(Mp3Upload::genreItems());
    c.PopupMenu1->setCurrentIndex(0);
    setTabOrder(c.TextField1, c.TextField2);
    setTabOrder(c.TextField2, c.TextField3);
    setTabOrder(c.TextField3, c.TextField4);
    setTabOrder(c.TextField4, c.PopupMenu1);
    setTabOrder(c.PopupMenu1, c.CheckBox2);
    setTabOrder(c.CheckBox2, c.TextField5);
    setTabOrder(c.TextField5, c.PushButton1);
    EventHooks::onGotFocus(c.TextField4, [this] { TextField4_GotFocus(); });
    for (QWidget *field : {c.TextField1, c.TextField2, c.TextField3, c.TextField4, c.TextField5})
        EditMenu::attach(field);
    chooseFile = [this](std::function<void(const QString &)> chosen) {
        auto *dialog = new QFileDialog(this, QString(), QString(), FileTypes::mp3Filter());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        connect(dialog, &QFileDialog::fileSelected, this, [chosen](const QString &path) { chosen(path); });
        dialog->open();
    };
    connect(c.PushButton1, &QPushButton::clicked, this, &frmmp3::PushButton1_Action);
    connect(c.PictureButton1, &PictureButton::Action, this, &frmmp3::PictureButton1_Action);
    connect(c.PictureButton2, &PictureButton::Action, this, &frmmp3::PictureButton2_Action);
}


void frmmp3::TextField4_GotFocus()
{
    if (c.TextField4->text().isEmpty())
        c.TextField4->setText(
            Mp3Upload::descriptionDefault(c.TextField1->text(), c.TextField2->text(), c.TextField3->text()));
}

void frmmp3::PushButton1_Action()
{
    if (!chooseFile)
        return;
    const QPointer<frmmp3> self(this);
    chooseFile([self](const QString &path) {
        if (self && !path.isEmpty())
            self->c.TextField5->setText(QFileInfo(path).absoluteFilePath());
    });
}

void frmmp3::PictureButton2_Action()
{
    close();
}

void frmmp3::setUploading(bool on)
{
    m_uploading = on;
    c.PictureButton1->setEnabled(!on);
    c.StaticText7->setVisible(on);
    c.status->setVisible(on);
}

void frmmp3::PictureButton1_Action()
{
    if (m_uploading)
        return;
    Mp3Upload::Form form;
    form.artist = c.TextField1->text();
    form.song = c.TextField2->text();
    form.album = c.TextField3->text();
    form.description = c.TextField4->text();
    form.genre = c.PopupMenu1->currentText();
    form.allowDownloads = c.CheckBox2->isChecked();
    form.filePath = c.TextField5->text();
    if (!Mp3Upload::complete(form)) {
        WindowMessages::show(this, Text::displayText(u"Module1.Please_fill_out_Artist"));
        return;
    }
    if (!m_session || !m_session->isReady()) {
        WindowMessages::show(this, Text::get(u"Windows.No_account"));
        return;
    }
    form.login = m_session->login();
    const qint64 limit = maxFileBytes;
    setUploading(startTask([form, limit](Task &) { return Mp3Upload::upload(form, limit); },
                           [this, text = Mp3Upload::historyText(form)](const Mp3Upload::Result &result) {
                               uploaded(int(result.outcome), result.link, text);
                           }));
}

void frmmp3::uploaded(int outcome, const QString &link, const QString &historyText)
{
    if (Mp3Upload::Outcome(outcome) != Mp3Upload::Outcome::Uploaded) {
        // The window goes back to idle once the message was dismissed.
        WindowMessages::show(this, Text::displayText(u"Module1.There_was_an_error_while"),
                             [self = QPointer<frmmp3>(this)] {
                                 if (self)
                                     self->setUploading(false);
                             });
        return;
    }
    target.append(QStringLiteral(" ") + link);
    if (m_session && m_session->isReady()) {
        if (const DbStatus stored = UrlHistory::add(m_session->db(), historyText, link); !stored)
            WindowMessages::show(parentWidget(), Text::get(u"Windows.History_not_stored") + stored.error().message());
    }
    close();
}
