#pragma once
#include <QObject>
#include <QString>

#include <mutex>

// The application-wide settings while the program runs. The Settings screen's
// controls edit this model and every reader (account workers, list views,
// the authorization timer) reads it; no worker reads a widget. The global
// database is read into it once at start and written from it once at
// shutdown (GlobalDb::loadsettings / savesettings).
//
// Values start at the Settings screen's layout values; a stored value
// replaces them when the settings are loaded.
//
// The program's model (the one Program owns, made with Transfers::Drive) also
// hands `multithread` to the transfers (TransferSettings) from its creation
// and on every change, so the stored value, once loaded, and every later
// change reach every transfer.
//
// Thread: any. Every getter and setter takes the model's lock; changed() is
// emitted on the thread that made the change, after the lock is released.
class GlobalSettings final : public QObject
{
    Q_OBJECT
public:
    struct Values
    {
        QString logindelaymin = QStringLiteral("3");
        QString logindelaymax = QStringLiteral("6");
        bool mintotray = false;
        bool loadimages = true;
        bool multithread = true;
        bool embededbrowser = true;
        bool operator==(const Values &) const = default;
    };

    // Whether the model hands `multithread` to the transfers.
    enum class Transfers { Leave, Drive };

    explicit GlobalSettings(Transfers transfers = Transfers::Leave, QObject *parent = nullptr);

    Values values() const;
    void setValues(const Values &v);

    QString logindelaymin() const;
    QString logindelaymax() const;
    bool mintotray() const;
    bool loadimages() const;
    bool multithread() const;
    bool embededbrowser() const;

    void setLogindelaymin(const QString &v);
    void setLogindelaymax(const QString &v);
    void setMintotray(bool v);
    void setLoadimages(bool v);
    void setMultithread(bool v);
    void setEmbededbrowser(bool v);

    // The login stagger bounds as whole seconds (a field that does not read
    // as a number counts as 0).
    int loginDelayMinSeconds() const;
    int loginDelayMaxSeconds() const;

signals:
    void changed();

private:
    template <typename F> void update(F &&f);

    mutable std::mutex m_mutex;
    Values m_values;
    const bool m_drivesTransfers;
};
