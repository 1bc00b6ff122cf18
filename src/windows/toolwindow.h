#pragma once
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
// Thread: GUI thread only.
class ToolWindow : public QDialog
{
    Q_OBJECT
public:
    // `closeBox`: the title bar offers a close button; `minimize`: and a
    // minimize button.
    ToolWindow(QWidget *parent, const QString &objectName, const QString &title, QSize designSize,
               bool closeBox = true, bool minimize = true);

    const ControlMap &controls() const { return m_controls; }
    // Shows the window modal to the program and returns at once.
    void showModal();

protected:
    void build(std::span<const ControlRow> rows);
    // The window may change size; the anchors keep the controls in place.
    void setResizable(QSize minimum);

private:
    ControlMap m_controls;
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
