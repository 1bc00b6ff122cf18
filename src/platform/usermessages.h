#pragma once
#include <QString>

#include <functional>

class QObject;

// The one way the program tells the user something: a message box with an OK
// button, shown modal (the call returns once the user closed it) or not (the
// box opens over its window and the call returns at once; `dismissed` runs
// when the user closed it), or a Yes/No question. Pages, windows, the lists
// and the program call it; a worker's message reaches it through
// WindowServices::showMessage, posted to the GUI thread.
//
// `parent` is the object the message is about (a page, a window, or null for
// the program itself): the box opens over its window.
//
// What shows the boxes is a Presenter: the program installs the message
// boxes (MessageBoxes, in the widget kit) at start-up; tests install a
// recorder. Without one a message is logged and dropped, and a question is
// answered No.
//
// Thread: GUI thread only.
namespace UserMessages {

void show(QObject *parent, const QString &text, std::function<void()> dismissed = {});
void showModal(QObject *parent, const QString &text);
// True for Yes.
bool ask(QObject *parent, const QString &title, const QString &text);

class Presenter
{
public:
    virtual ~Presenter() = default;
    virtual void show(QObject *parent, const QString &text, bool modal, std::function<void()> dismissed) = 0;
    virtual bool ask(QObject *parent, const QString &title, const QString &text) = 0;
};

// Makes `presenter` (not owned; null: none) the one that shows messages and
// returns the one before, for its owner to put back.
Presenter *setPresenter(Presenter *presenter);

} // namespace UserMessages
