/*
 * Starts an update check as a background task and turns its outcome into feedback on the GUI
 * thread. check() gives UpdateCheck::run a copy of the build number and sends the result to
 * handle(). handle() picks one reaction by outcome kind: a message or silence depending on where
 * the check started, opening the installer and quitting for a mandatory build, or the frmupdate
 * offer for an optional one. The task list, database and callbacks are each checked before use, so
 * a missing one only skips its step.
 */
#include "windows/updatechecker.h"

#include "platform/task.h"
#include "platform/usermessages.h"
#include "store/globaldb.h"
#include "text/catalogue.h"
#include "windows/frmupdate.h"

#include <QPlainTextEdit>

UpdateChecker::UpdateChecker(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

void UpdateChecker::check(Origin origin)
{
    if (!m_services.tasks)
        return;
    // Copied into the task's closure so the background task reads no member of this object.
    const int build = m_services.buildNumber;
    m_services.tasks->start(
        QStringLiteral("updatecheck"), this, [build](Task &) { return UpdateCheck::run(build); },
        [this, origin](const UpdateCheck::Outcome &outcome) { handle(outcome, origin); });
}

void UpdateChecker::handle(const UpdateCheck::Outcome &outcome, Origin origin)
{
    // Only a check started from the menu reports these outcomes; at start-up they stay silent.
    const auto tell = [this, origin](const char16_t *key) {
        if (origin == Origin::Menu)
            UserMessages::show(m_services.parent, Text::displayText(key));
    };
    switch (outcome.kind) {
    case UpdateCheck::Kind::NoService:
        tell(u"App.kNo_such_service");
        return;
    case UpdateCheck::Kind::Unreachable:
        // Said at start-up too: without it nothing tells the user that the
        // program cannot reach the internet.
        UserMessages::show(m_services.parent, Text::displayText(u"Module1.It_appears_that_you_are"));
        return;
    case UpdateCheck::Kind::Failed:
        tell(u"Windows.Update_check_failed");
        return;
    case UpdateCheck::Kind::Latest:
        tell(u"App.kLatestVersion");
        return;
    case UpdateCheck::Kind::Mandatory:
        if (m_services.openUrl)
            m_services.openUrl(UpdateCheck::installerUrl());
        if (m_services.quitSoon)
            m_services.quitSoon();
        return;
    case UpdateCheck::Kind::Optional:
        break;
    }
    if (m_services.warnOldVersion)
        m_services.warnOldVersion();
    // The version text is looked up as a bound value, exactly as received.
    if (m_services.db && m_services.db->isOpen() && m_services.db->isUpdateSkipped(outcome.version))
        return;
    frmupdate &offer =
        frmupdate::shared(m_services.parent, {m_services.db, m_services.openUrl, m_services.quitSoon});
    offer.c.changeLogArea->setPlainText(outcome.changelog);
    offer.newversion = outcome.version;
    offer.show();
    offer.raise();
}
