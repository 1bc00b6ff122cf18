#pragma once
#include "platform/widgets/layoutbuilder.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class PictureButton;
class QPlainTextEdit;
class TaskList;

// The error-report window: apologises, takes the user's description in the
// description area and shows the report that would be sent in the read-only
// report area (known secrets already masked by the reporter). One shared
// instance at a time (shared() makes it again after it was deleted).
//
// Send posts the report on a Task (https, verified): the thank-you message
// comes only after a 2xx reply, then the window closes; a failed send says so
// and leaves the window open to try again or close. A build without a host
// for the reports sends nothing: it keeps the report and the description in
// a file in the data folder (ErrorReport::keep) and says where. Close, or the title
// bar's close button, closes at any time, also while a send runs (the send is
// stopped and its result dropped). Closing ends the program (ErrorReporter).
//
// Thread: GUI only.
class frmError final : public QDialog
{
    Q_OBJECT
public:
    static frmError &shared();
    ~frmError() override;

    static std::span<const ControlRow> rows();    // frmerror_layout.cpp
    static constexpr QSize kDesignSize{566, 400}; // what the table is laid out in

    struct Controls
    {
        QPlainTextEdit *descriptionArea = nullptr; // the user's description
        QPlainTextEdit *reportArea = nullptr;      // the report text
        PictureButton *sendButton = nullptr;
        PictureButton *closeButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Send: posts the report and the description.
    void sendReport();
    bool isSending() const { return m_sending; }
    const ControlMap &controls() const { return m_controls; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit frmError(QWidget *parent = nullptr);
    void sent(bool accepted);
    // Send shows its caption and takes clicks again.
    void sendEnded();

    ControlMap m_controls;
    // Owned by the application: this shared window lives to the end of the
    // run, and a send's thread must still be joined when the application goes.
    QPointer<TaskList> m_tasks;
    bool m_sending = false;
};
