#pragma once
#include "windows/toolwindow.h"
#include "worker/accountsession.h"

#include <functional>

class PictureButton;
class ProgressWheel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TaskList;
class TextField;

// The MP3 upload, a composer tool: the song's details, the file (Browse),
// Upload and Cancel. Upload checks the required fields, then uploads on a
// Task (Mp3Upload: streamed, limited in size) while the wait text and the
// wheel show; a link comes back appended to the composer target after a
// blank and recorded in the link history, and the window closes. A failed,
// refused (too large) or unreadable upload shows the failure message and
// leaves the window as it was. Cancel and the close box close at any time,
// also during an upload, which is then aborted and its result dropped.
// In a build without an MP3 host (serviceHosted() false) the composer's MP3
// button says so instead of opening the window, and Upload says so before it
// checks the fields.
//
// Thread: GUI thread only. The session is held weakly.
class frmmp3 final : public ToolWindow
{
    Q_OBJECT
public:
    frmmp3(AccountSession *session, TaskList &tasks, QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();    // frmmp3_layout.cpp
    static constexpr QSize kDesignSize{421, 282}; // what the table is laid out in

    ComposerTarget target;
    // The largest file accepted (tests lower it).
    qint64 maxFileBytes;
    // Asks for a file and hands its path on (a file dialog by default; it
    // never waits in a nested event loop).
    std::function<void(std::function<void(const QString &path)>)> chooseFile;
    bool isUploading() const { return m_uploading; }
    // False when this build has no MP3 host (Endpoints::hosted).
    static bool serviceHosted();

    struct Controls
    {
        TextField *artistField = nullptr;
        TextField *songField = nullptr;
        TextField *albumField = nullptr;
        TextField *descriptionField = nullptr;
        QComboBox *genreMenu = nullptr;
        QCheckBox *allowDownloadsCheck = nullptr;
        TextField *fileField = nullptr;
        QPushButton *browseButton = nullptr;
        PictureButton *uploadButton = nullptr;
        PictureButton *cancelButton = nullptr;
        QLabel *waitLabel = nullptr;
        ProgressWheel *uploadWheel = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Browse: asks for the file and puts its path into the file field.
    void chooseMp3File();
    // Upload: checks the fields and starts the upload.
    void startUpload();
    // The description field's focus: an empty field gets the default text.
    void fillDescription();

private:
    void uploaded(int outcome, const QString &link, const QString &historyText);
    void setUploading(bool on);

    QPointer<AccountSession> m_session;
    bool m_uploading = false;
};
