/*
 * Holds the application settings as one Values record behind a mutex. Every getter copies the
 * record under the lock. Every setter runs its change through update, which compares the record
 * before and after, hands multithread to TransferSettings when the model was made with
 * Transfers::Drive, and emits changed() only on a real difference.
 */
#include "store/globalsettings.h"

#include "platform/transfersettings.h"

GlobalSettings::GlobalSettings(Transfers transfers, QObject *parent)
    : QObject(parent), m_drivesTransfers(transfers == Transfers::Drive)
{
    // Done at creation so the transfers start from the default multithread value before any stored
    // value is loaded.
    if (m_drivesTransfers)
        TransferSettings::setMultithread(m_values.multithread);
}

template <typename F> void GlobalSettings::update(F &&f)
{
    bool differs = false;
    {
        std::lock_guard lock(m_mutex);
        const Values before = m_values;
        f(m_values);
        // Whole records are compared, so a setter that writes the value already held leaves
        // differs false and emits nothing.
        differs = !(before == m_values);
        // Under the lock, so that two changes reach the transfers in the
        // order they were made.
        if (m_drivesTransfers)
            TransferSettings::setMultithread(m_values.multithread);
    }
    // Emitted after the lock is released, so a directly connected slot that calls a getter does
    // not lock the non-recursive std::mutex a second time.
    if (differs)
        emit changed();
}

GlobalSettings::Values GlobalSettings::values() const
{
    std::lock_guard lock(m_mutex);
    return m_values;
}

void GlobalSettings::setValues(const Values &v)
{
    update([&](Values &m) { m = v; });
}

QString GlobalSettings::logindelaymin() const
{
    return values().logindelaymin;
}
QString GlobalSettings::logindelaymax() const
{
    return values().logindelaymax;
}
bool GlobalSettings::mintotray() const
{
    return values().mintotray;
}
bool GlobalSettings::loadimages() const
{
    return values().loadimages;
}
bool GlobalSettings::multithread() const
{
    return values().multithread;
}
bool GlobalSettings::embededbrowser() const
{
    return values().embededbrowser;
}

void GlobalSettings::setLogindelaymin(const QString &v)
{
    update([&](Values &m) { m.logindelaymin = v; });
}
void GlobalSettings::setLogindelaymax(const QString &v)
{
    update([&](Values &m) { m.logindelaymax = v; });
}
void GlobalSettings::setMintotray(bool v)
{
    update([&](Values &m) { m.mintotray = v; });
}
void GlobalSettings::setLoadimages(bool v)
{
    update([&](Values &m) { m.loadimages = v; });
}
void GlobalSettings::setMultithread(bool v)
{
    update([&](Values &m) { m.multithread = v; });
}
void GlobalSettings::setEmbededbrowser(bool v)
{
    update([&](Values &m) { m.embededbrowser = v; });
}

int GlobalSettings::loginDelayMinSeconds() const
{
    // trimmed() then toInt(): " 7 " gives 7, while "7s" or an empty field gives 0.
    return logindelaymin().trimmed().toInt();
}
int GlobalSettings::loginDelayMaxSeconds() const
{
    return logindelaymax().trimmed().toInt();
}
