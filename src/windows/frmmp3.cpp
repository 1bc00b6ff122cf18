/*
 * Runs the MP3 upload window. The constructor builds and binds the controls, fills the genre menu
 * and wires Browse, Upload and Cancel. startUpload copies the fields into an Mp3Upload::Form,
 * checks the service, then the fields, then the session, and starts the upload on a Task whose
 * result reaches uploaded(). m_uploading, set through setUploading, disables Upload and shows the
 * wait label and wheel. A success appends the link to target, records it in the link history and
 * closes; a failure returns to idle only once its message is dismissed.
 */
#include "windows/frmmp3.h"

#include "csv/filetypes.h"
#include "platform/endpoints.h"
#include "platform/task.h"
#include "platform/usermessages.h"
#include "platform/widgets/editmenu.h"
#include "platform/widgets/eventhooks.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"
#include "platform/widgets/textfield.h"
#include "text/catalogue.h"
#include "windows/frmurlhistory.h"
#include "windows/mp3upload.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

frmmp3::frmmp3(AccountSession *session, TaskList &tasks, QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmmp3"), Text::get(u"Module1.MP3_Link"), kDesignSize),
      maxFileBytes(Mp3Upload::kMaxFileBytes), m_session(session)
{
    useTasks(tasks);
    build(rows());
    // bind reads the map that build filled, so it must come after build.
    c.bind(controls());
    c.genreMenu->addItems(Mp3Upload::genreItems());
    c.genreMenu->setCurrentIndex(0);
    // Tab runs artist, song, album, description, genre, allow downloads, file field, then Browse.
    setTabOrder(c.artistField, c.songField);
    setTabOrder(c.songField, c.albumField);
    setTabOrder(c.albumField, c.descriptionField);
    setTabOrder(c.descriptionField, c.genreMenu);
    setTabOrder(c.genreMenu, c.allowDownloadsCheck);
    setTabOrder(c.allowDownloadsCheck, c.fileField);
    setTabOrder(c.fileField, c.browseButton);
    EventHooks::onGotFocus(c.descriptionField, [this] { fillDescription(); });
    for (QWidget *field : {c.artistField, c.songField, c.albumField, c.descriptionField, c.fileField})
        EditMenu::attach(field);
    // The default chooser opens a non-modal dialog and deletes it on close; a dialog cancelled
    // without a choice never emits fileSelected, so `chosen` is not called.
    chooseFile = [this](std::function<void(const QString &)> chosen) {
        auto *dialog = new QFileDialog(this, QString(), QString(), FileTypes::mp3Filter());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        connect(dialog, &QFileDialog::fileSelected, this, [chosen](const QString &path) { chosen(path); });
        dialog->open();
    };
    connect(c.browseButton, &QPushButton::clicked, this, &frmmp3::chooseMp3File);
    connect(c.uploadButton, &PictureButton::Action, this, &frmmp3::startUpload);
    connect(c.cancelButton, &PictureButton::Action, this, &frmmp3::close);
}

void frmmp3::fillDescription()
{
    // Only an empty description gets the default, so text the user typed survives every later
    // focus.
    if (c.descriptionField->text().isEmpty())
        c.descriptionField->setText(
            Mp3Upload::descriptionDefault(c.artistField->text(), c.songField->text(), c.albumField->text()));
}

void frmmp3::chooseMp3File()
{
    // With chooseFile cleared, Browse does nothing.
    if (!chooseFile)
        return;
    // The dialog can answer after the window is gone; the guard drops the path then.
    const QPointer<frmmp3> self(this);
    chooseFile([self](const QString &path) {
        // An empty path is ignored; a chosen one is stored as an absolute path.
        if (self && !path.isEmpty())
            self->c.fileField->setText(QFileInfo(path).absoluteFilePath());
    });
}

void frmmp3::setUploading(bool on)
{
    m_uploading = on;
    c.uploadButton->setEnabled(!on);
    c.waitLabel->setVisible(on);
    c.uploadWheel->setVisible(on);
}

bool frmmp3::serviceHosted()
{
    return Endpoints::hosted(Endpoints::get().mp3Host);
}

void frmmp3::startUpload()
{
    // A second Upload while one runs is ignored, besides the disabled button.
    if (m_uploading)
        return;
    // The service check comes before the field checks, so a build without a host says so even with
    // empty fields.
    if (!serviceHosted()) {
        UserMessages::show(this, Text::displayText(u"App.kNo_such_service"));
        return;
    }
    Mp3Upload::Form form;
    form.artist = c.artistField->text();
    form.song = c.songField->text();
    form.album = c.albumField->text();
    form.description = c.descriptionField->text();
    form.genre = c.genreMenu->currentText();
    form.allowDownloads = c.allowDownloadsCheck->isChecked();
    form.filePath = c.fileField->text();
    if (!Mp3Upload::complete(form)) {
        UserMessages::show(this, Text::displayText(u"Module1.Please_fill_out_Artist"));
        return;
    }
    // The session is held weakly and may be gone or not ready; no upload starts without it.
    if (!m_session || !m_session->isReady()) {
        UserMessages::show(this, Text::get(u"Windows.No_account"));
        return;
    }
    form.login = m_session->login();
    // The task captures the form and the limit by value, so it reads copies and never the widgets.
    const qint64 limit = maxFileBytes;
    // setUploading takes what startTask returns, so the wait state shows only when a task was
    // started.
    setUploading(startTask([form, limit](Task &) { return Mp3Upload::upload(form, limit); },
                           [this, text = Mp3Upload::historyText(form)](const Mp3Upload::Result &result) {
                               uploaded(int(result.outcome), result.link, text);
                           }));
}

void frmmp3::uploaded(int outcome, const QString &link, const QString &historyText)
{
    if (Mp3Upload::Outcome(outcome) != Mp3Upload::Outcome::Uploaded) {
        // NoService gets its own message; any other outcome but Uploaded gets the general error.
        const char16_t *key = Mp3Upload::Outcome(outcome) == Mp3Upload::Outcome::NoService
                                  ? u"App.kNo_such_service"
                                  : u"Module1.There_was_an_error_while";
        // The window goes back to idle once the message was dismissed.
        UserMessages::show(this, Text::displayText(key), [self = QPointer<frmmp3>(this)] {
            // The window may have closed while the message was shown.
            if (self)
                self->setUploading(false);
        });
        return;
    }
    // The link goes after a blank, so it never runs into the text already in the target.
    target.append(QStringLiteral(" ") + link);
    // Without a session the link is still appended, only not recorded in the history.
    if (m_session)
        frmurlhistory::remember(*m_session, parentWidget(), historyText, link);
    close();
}
