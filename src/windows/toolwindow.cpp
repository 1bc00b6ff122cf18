/*
 * The shared dialog frame: its window flags, fixed size, catalogue texts and key handling, and the
 * tie between the window and its tasks in the TaskList. Tasks stop on close and again on
 * destruction, each time through a QPointer, so a list that is already gone is skipped.
 */
#include "windows/toolwindow.h"

#include "text/catalogue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

ToolWindow::ToolWindow(QWidget *parent, const QString &objectName, const QString &title, QSize designSize,
                       bool closeBox, bool minimize)
    : QDialog(parent), m_controls(this, designSize), m_slot(objectName + QString::number(quintptr(this), 16))
{
    setObjectName(objectName);
    setWindowTitle(title);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(designSize);
    // A key missing from the catalogue resolves to an empty text, not to the key itself.
    m_controls.setTextResolver(
        [](const QString &key) { return Text::contains(key) ? Text::displayText(key) : QString(); });
}

ToolWindow::~ToolWindow()
{
    stopTasks();
}

void ToolWindow::stopTasks()
{
    if (m_tasks)
        m_tasks->stop(m_slot);
}

void ToolWindow::closeEvent(QCloseEvent *event)
{
    stopTasks();
    QDialog::closeEvent(event);
}

void ToolWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close on Escape and press a default button on Return.
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter ||
        event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolWindow::build(std::span<const ControlRow> rows)
{
    m_controls.build(rows);
}

void ToolWindow::setResizable(QSize minimum)
{
    setMinimumSize(minimum);
    // Lifts the upper bound left by the constructor's setFixedSize, and the given minimum replaces
    // the design size as the lower bound.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void ToolWindow::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void ComposerTarget::append(const QString &text) const
{
    if (fieldtoedit)
        fieldtoedit->setText(fieldtoedit->text() + text);
    else if (areatoedit)
        areatoedit->setPlainText(areatoedit->toPlainText() + text);
}
