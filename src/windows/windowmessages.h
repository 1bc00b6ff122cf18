#pragma once
#include <QString>

#include <functional>

class QWidget;

// Message boxes of the secondary windows, shown without blocking: the box
// opens over its window and the handler goes on; `dismissed` runs once the
// user closed it. Tests replace the function and record the texts.
//
// Thread: GUI thread only.
namespace WindowMessages {

using Fn = std::function<void(QWidget *parent, const QString &text, std::function<void()> dismissed)>;

// An empty function restores the message box.
void setFunction(Fn fn);
void show(QWidget *parent, const QString &text, std::function<void()> dismissed = {});

} // namespace WindowMessages
