#pragma once
#include "windows/toolwindow.h"

#include <functional>

class GlobalDb;
class PictureButton;
class QCheckBox;

// The update offer: the change log of a newer build, Download (opens the
// installer address and has the program quit shortly after), Skip Update
// (hides the window) and "Don't show again for this version", which stores
// the skipped-update row of `newversion` in the global database at every
// change. One shared instance, shown without being modal.
//
// Thread: GUI thread only.
class frmupdate final : public ToolWindow
{
    Q_OBJECT
public:
    struct Services
    {
        GlobalDb *db = nullptr;
        std::function<void(const QUrl &)> openUrl;
        std::function<void()> quitSoon; // the main window's quit timer, single shot
    };
    // The shared instance, made on first use (and after it was closed).
    static frmupdate &shared(QWidget *parent, const Services &services);

    static std::span<const ControlRow> rows();    // frmupdate_layout.cpp
    static constexpr QSize kDesignSize{538, 272}; // what the table is laid out in

    // The offered version text exactly as the update server sent it.
    QString newversion;

    struct Controls
    {
        QPlainTextEdit *changeLogArea = nullptr;
        QCheckBox *dontShowAgainCheck = nullptr;
        PictureButton *downloadButton = nullptr;
        PictureButton *skipButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Download: opens the installer address and has the program quit soon.
    void downloadUpdate();
    // "Don't show again for this version": stores the choice for `newversion`.
    void storeSkipChoice();

private:
    frmupdate(QWidget *parent, Services services);
    Services m_services;
};
