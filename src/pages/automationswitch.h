#pragma once
// The automation switch of a content page (tweets, thank-you messages, RSS,
// re-tweets): a picture button showing "Automation On" with `on1` or
// "Automation Off" with `off1`, and the account setting behind it.
//
// A press queues the new value's write (off the GUI thread); the button, the
// side-panel node and the overview row change only once the setting was
// saved. A failed write shows the database's message and leaves everything
// as it was. Presses while a write is on its way each store the value they
// turn to, in order.
//
// Writes belong to the account they were pressed for: a write still on its
// way when another account is shown (or the same one shown again) ends all
// the same. Its failure is told, naming the account when another is shown
// by then; while the account is shown, the button shows what is stored, so a
// failed write never leaves it showing a value the setting does not have.
//
// Thread: GUI thread only.
#include "platform/sqlstatement.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class PictureButton;

class AutomationSwitch final : public QObject
{
    Q_OBJECT
public:
    // `key`: `autotweet`, `autothanks`, `autorss` or `autoretweet`.
    AutomationSwitch(PictureButton *button, QString key, QObject *parent);

    // Queues a write of a setting of the shown account and hands its
    // outcome to `saved` on the GUI thread (false: nothing queued); unset: no
    // account shown, a press does nothing.
    using Saved = std::function<void(const DbStatus &status)>;
    std::function<bool(const QString &key, const QString &value, Saved saved)> save;
    // After a saved change: the node's picture and the overview row follow.
    std::function<void(bool on)> changed;

    const QString &key() const { return m_key; }
    bool isOn() const { return m_on; }
    // Shows the account `account` (null: none; named `login` in messages)
    // with its stored value `on` (no write). While writes of that account
    // are on their way, the button shows the value stored before them.
    void show(const QObject *account, const QString &login, bool on);
    // The press.
    void toggle();

private:
    // A write of `account` to `on` ended with `status`.
    void ended(const QObject *account, const QString &login, bool on, const DbStatus &status);
    // A write ended: the button shows the stored value; the node and the
    // overview row follow.
    void showSaved(bool on);
    void paint(bool on);

    // The writes of one account on their way.
    struct Writes
    {
        QPointer<const QObject> account; // gone: the entry is dropped
        int saving = 0;                  // writes on their way
        bool turning = false;            // the value the latest press turns to
        bool stored = false;             // the value stored before them, or by the last that ended
    };

    PictureButton *m_button;
    QString m_key;
    bool m_on = false;                  // as shown
    const QObject *m_account = nullptr; // shown
    QString m_login;
    QHash<const QObject *, Writes> m_writes; // accounts with writes on their way
};
