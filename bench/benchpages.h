#pragma once
// What the benchmarks that build work pages share: an open session of an
// account with the page context the window gives its pages.
#include "pages/navigation.h"
#include "pages/page.h"
#include "platform/task.h"
#include "platform/widgets/pagepanel.h"
#include "program/searchcentre.h"
#include "support/messagerecorder.h"
#include "worker/accountsession.h"

#include <QSignalSpy>
#include <QStringList>

namespace Bench {

struct PageBench
{
    TaskList tasks;
    SearchCentre searches{tasks}; // the people pages' loads run through it
    PageContext context;
    QStringList told; // what the pages told
    MessageRecorder recorder{told};
    AccountSession session;
    PagePanel panel{Nav::WorkPageCount};

    explicit PageBench(const QString &login) : session(login, nullptr, tasks)
    {
        context.tasks = &tasks;
        context.searches = &searches;
    }
    // Opens the session; false when it did not open within 30 s.
    bool open()
    {
        QSignalSpy ready(&session, &AccountSession::ready);
        session.open();
        return ready.wait(30000);
    }
    PageSetup setupOf(int page)
    {
        return PageSetup{&panel, page, Nav::kWorkPanelRect, &context, &session, Nav::titleRows(page)};
    }
};

} // namespace Bench
