#pragma once
#include <QUrl>

#include <functional>

class QWidget;
class TaskList;
struct PageContext;

// Opens the secondary windows for the pages: fills the window hooks of the
// pages' context (help viewer, composer tools, shortener settings, place
// search). The windows are modal to `parent` and open without waiting; a
// tool that works on an account asks for an open account first.
//
// Thread: GUI thread only.
namespace SecondaryWindows {

struct Services
{
    QWidget *parent = nullptr; // the main window
    TaskList *tasks = nullptr; // the main window's tasks (the windows' transfers run there)
    std::function<void(const QUrl &url)> openUrl;
    // The raw reply view of the main window (the place search shows its reply there).
    std::function<void(const QByteArray &body)> rawReply;
};

void install(PageContext &context, Services services);

} // namespace SecondaryWindows
