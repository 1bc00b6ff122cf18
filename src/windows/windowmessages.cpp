/*
 * Sends message boxes through a replaceable function kept in a function-local static, falling back
 * to a QMessageBox opened with open(), which returns at once.
 */
#include "windows/windowmessages.h"

#include <QMessageBox>
#include <QWidget>

namespace WindowMessages {

namespace {
Fn &current()
{
    // Created on first use and shared by every caller.
    static Fn fn;
    return fn;
}
} // namespace

void setFunction(Fn fn)
{
    current() = std::move(fn);
}

void show(QWidget *parent, const QString &text, std::function<void()> dismissed)
{
    if (const Fn &fn = current()) {
        fn(parent, text, std::move(dismissed));
        return;
    }
    auto *box = new QMessageBox(QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(), text,
                                QMessageBox::Ok, parent);
    // Deleted when closed, so no caller owns the box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (dismissed)
        QObject::connect(box, &QMessageBox::finished, box,
                         [dismissed = std::move(dismissed)](int) { dismissed(); });
    box->open();
}

} // namespace WindowMessages
