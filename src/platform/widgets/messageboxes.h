#pragma once
#include "platform/usermessages.h"

// The message boxes of UserMessages: the program installs one for its whole
// run (installed by its constructor, the one before put back by its
// destructor). A modal box or question opens over its parent's window while
// that window is shown (over the active window when the parent is no
// widget), otherwise on its own, titled with the program's name;
// a box that does not block opens over its parent widget, with its title.
//
// Thread: GUI thread only.
class MessageBoxes final : public UserMessages::Presenter
{
public:
    MessageBoxes();
    ~MessageBoxes() override;
    MessageBoxes(const MessageBoxes &) = delete;
    MessageBoxes &operator=(const MessageBoxes &) = delete;

    void show(QObject *parent, const QString &text, bool modal, std::function<void()> dismissed) override;
    bool ask(QObject *parent, const QString &title, const QString &text) override;

private:
    UserMessages::Presenter *m_before = nullptr;
};
