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
//
// Thread: GUI thread only. The session is held weakly.
class frmmp3 final : public ToolWindow
{
    Q_OBJECT
public:
    frmmp3(AccountSession *session, TaskList &tasks, QWidget *parent = nullptr);

    static std::span<const ControlRow> rows(); // frmmp3_layout.cpp
    static constexpr QSize kDesignSize{421, 282}; // what the table is laid out in

    ComposerTarget target;
    // The largest file accepted (tests lower it).
    qint64 maxFileBytes;
    // Asks for a file and hands its path on (a file dialog by default; it
    // never waits in a nested event loop).
    std::function<void(std::function<void(const QString &path)>)> chooseFile;
    bool isUploading() const { return m_uploading; }

    struct Controls
    {
        TextField *TextField1 = nullptr;
        TextField *TextField2 = nullptr;
        TextField *TextField3 = nullptr;
        TextField *TextField4 = nullptr;
        QComboBox *PopupMenu1 = nullptr;
        QCheckBox *CheckBox2 = nullptr;
        TextField *TextField5 = nullptr;
        QPushButton *PushButton1 = nullptr;
        PictureButton *PictureButton1 = nullptr;
        PictureButton *PictureButton2 = nullptr;
        QLabel *StaticText7 = nullptr;
        ProgressWheel *status = nullptr;
        void bind(const ControlMap &map);
    } c;

    void PushButton1_Action();    // Browse
    void PictureButton1_Action(); // Upload
    void PictureButton2_Action(); // Cancel
    void TextField4_GotFocus();

private:
    void uploaded(int outcome, const QString &link, const QString &historyText);
    void setUploading(bool on);

    QPointer<AccountSession> m_session;
    bool m_uploading = false;
};
