#pragma once
#include "platform/task.h"
#include "platform/widgets/layoutbuilder.h"

#include <QDialog>
#include <QPointer>

#include <span>
#include <stdexcept>

class QLineEdit;
class QPlainTextEdit;

// The frame the secondary windows share: a dialog of a fixed design size
// whose controls are built from its layout table (texts from the catalogue),
// deleted when it closes. showModal() makes it modal to the whole program and
// returns at once: nothing waits in a nested event loop, the window does its
// work through its handlers and ends by closing.
//
// The windows have no default and no cancel button: Return and Escape do
// nothing of their own (a text control still takes Return), so a key never
// closes a half-filled window or one whose upload is running. They close
// through their buttons and the title bar.
//
// A window's transfers run as Tasks of the main window's TaskList under a
// slot of the window's own (a newer one overtakes an older one); closing or
// destroying the window stops them, so a transfer aborts and its result is
// dropped. The list may go before the window at the end of the program.
//
// Thread: GUI thread only.
class ToolWindow : public QDialog
{
    Q_OBJECT
public:
    // `closeBox`: the title bar offers a close button; `minimize`: and a
    // minimize button.
    ToolWindow(QWidget *parent, const QString &objectName, const QString &title, QSize designSize,
               bool closeBox = true, bool minimize = true);
    ~ToolWindow() override;

    const ControlMap &controls() const { return m_controls; }
    // Shows the window modal to the program and returns at once.
    void showModal();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void build(std::span<const ControlRow> rows);
    // The list the window's tasks run on.
    void useTasks(TaskList &tasks) { m_tasks = &tasks; }
    // Starts `work` on a task of the window (see TaskList::start); false when
    // the window has no task list (any more).
    template <typename Work, typename Done> bool startTask(Work work, Done done)
    {
        if (!m_tasks)
            return false;
        m_tasks->start(m_slot, this, std::move(work), std::move(done));
        return true;
    }
    void stopTasks();
    // The window may change size; the anchors keep the controls in place.
    void setResizable(QSize minimum);

private:
    ControlMap m_controls;
    QPointer<TaskList> m_tasks;
    const QString m_slot;
};

// Where a composer tool puts what it makes: appended to the end of the field
// `fieldtoedit`, or of the area `areatoedit` when there is no field, never at
// the insertion point. A target that was destroyed meanwhile gets nothing.
//
// Thread: GUI thread only.
struct ComposerTarget
{
    QPointer<QLineEdit> fieldtoedit;
    QPointer<QPlainTextEdit> areatoedit;

    void append(const QString &text) const;
};
