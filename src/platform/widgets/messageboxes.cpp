#include "platform/widgets/messageboxes.h"

#include "text/catalogue.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace {

// The widget `parent` is or belongs to, or null.
QWidget *widgetOf(QObject *parent)
{
    for (QObject *o = parent; o; o = o->parent()) {
        if (auto *w = qobject_cast<QWidget *>(o))
            return w;
    }
    return nullptr;
}

// The window of `parent` while it is shown; for a parent that is no widget
// (the program itself, a search) the window the user works in; else null.
QWidget *shownWindow(QObject *parent)
{
    QWidget *w = widgetOf(parent);
    if (!w)
        return QApplication::activeWindow();
    return w->isVisible() ? w->window() : nullptr;
}

} // namespace

MessageBoxes::MessageBoxes() : m_before(UserMessages::setPresenter(this)) {}

MessageBoxes::~MessageBoxes()
{
    UserMessages::setPresenter(m_before);
}

void MessageBoxes::show(QObject *parent, const QString &text, bool modal, std::function<void()> dismissed)
{
    if (modal) {
        QMessageBox::information(shownWindow(parent), Text::get(u"App.kProgramName"), text);
        return;
    }
    QWidget *over = widgetOf(parent);
    auto *box = new QMessageBox(QMessageBox::NoIcon, over ? over->windowTitle() : QString(), text,
                                QMessageBox::Ok, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (dismissed)
        QObject::connect(box, &QMessageBox::finished, box,
                         [dismissed = std::move(dismissed)](int) { dismissed(); });
    box->open();
}

bool MessageBoxes::ask(QObject *parent, const QString &title, const QString &text)
{
    return QMessageBox::question(shownWindow(parent), title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}
