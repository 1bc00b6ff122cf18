#pragma once
// The stale-profile refresh of the people pages' loaders: a progress window
// over the profile downloader (downloadProfiles), with a Cancel button.
//
// The window is shown window-modal and never waits: the loader goes on in
// `done`, which runs on the GUI thread once the download has ended (however
// it ended) and the window is gone, and tells whether the user cancelled
// this window (Cancel or Escape). A download that could not open the
// account's database (it opens it on its own thread) is told over the
// parent before `done` runs. Cancel ends only this download; what the
// loader does next is the loader's choice.
//
// Thread: GUI thread only; the download's calls reach the window through
// UiBridge.
#include "platform/widgets/layoutbuilder.h"
#include "search/downloadprofiles.h"

#include <QDialog>

#include <functional>
#include <memory>

class PictureButton;
class QLabel;
class QProgressBar;

class ProfileRefreshWindow final : public QDialog
{
    Q_OBJECT
public:
    // `cancelled`: the user cancelled this window's download.
    using Done = std::function<void(bool cancelled)>;
    // Refreshes the profiles of `request` for `account`. With no entries,
    // `done` runs at once (not cancelled) and no window is shown. A download
    // that cannot start says why and then runs `done`.
    static void run(QWidget *parent, const SearchAccount &account, DownloadRequest request, Done done);
    ~ProfileRefreshWindow() override;

    static std::span<const ControlRow> rows();    // profilerefresh_layout.cpp
    static constexpr QSize kDesignSize{474, 106}; // what the table is laid out in

    const ControlMap &controls() const { return m_controls; }

    struct Controls
    {
        QLabel *statusLabel = nullptr; // what the download is doing
        QProgressBar *progressBar = nullptr;
        PictureButton *cancelButton = nullptr;
        void bind(const ControlMap &map); // profilerefresh_layout.cpp
    } c;

    // Escape cancels, as the button does; the window closes when the
    // download has ended.
    void reject() override;

private:
    class Host;
    ProfileRefreshWindow(QWidget *parent, Done done);
    void closeWhenEnded();

    ControlMap m_controls;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<downloadProfiles> m_run;
    Done m_done;
};
