#pragma once
// The automation switch of a content page (tweets, thank-you messages, RSS,
// re-tweets): a picture button showing "Automation On" with `on1` or
// "Automation Off" with `off1`, and the account setting behind it.
//
// A press stores the new value first; the button, the side-panel node and the
// overview row change only after the setting was saved. A failed write shows
// the database's message and leaves everything as it was.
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

    // Stores a setting of the shown account; unset: no account shown, a
    // press does nothing.
    std::function<DbStatus(const QString &key, const QString &value)> save;
    // After a saved change: the node's picture and the overview row follow.
    std::function<void(bool on)> changed;

    const QString &key() const { return m_key; }
    bool isOn() const { return m_on; }
    // Shows the account's stored value (no write).
    void show(bool on);
    // The press.
    void toggle();

private:
    PictureButton *m_button;
    QString m_key;
    bool m_on = false;
};
