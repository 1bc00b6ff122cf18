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
// Thread: GUI thread only.
#include "platform/sqlstatement.h"

#include <QObject>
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
    // Shows the account's stored value (no write).
    void show(bool on);
    // The press.
    void toggle();

private:
    // A write ended: the button shows the stored value; the node and the
    // overview row follow.
    void showSaved(bool on);
    void paint(bool on);

    PictureButton *m_button;
    QString m_key;
    bool m_on = false;      // as shown
    bool m_turning = false; // the value the latest press turns to
    int m_saving = 0;       // writes on their way
    quint64 m_shown = 0;    // counts show() calls: an answer for an older showing is dropped
};
