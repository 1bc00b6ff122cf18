#pragma once
// The Follow Later List work page (Nav::FollowLater): the account's
// follow-later queue. Its loader refreshes the stale profiles of the queued
// users the account does not follow yet, by id and by screen name, and
// lists those with a stored profile. Its reads never write: a job of its own
// on the account's ordered path, which the list does not wait for, takes the
// users the account follows already out of the queue and fills in the
// missing half of each entry. Import queues the ids or screen names of a
// file, Remove All empties the queue, Export writes the list as CSV.
#include "pages/peoplelistpage.h"

class PictureButton;

class FollowLaterPage final : public PeopleListPage
{
    Q_OBJECT
public:
    explicit FollowLaterPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // followlater_layout.cpp

    void load() override;
    // Queues the ids or the screen names of the file at `path` (one kind per
    // file, see ListImports) on the account's ordered path, off the GUI
    // thread, and reloads (see PeopleListPage::importList). A message comes
    // only when lines were left out (how many) or the import failed.
    void importFile(const QString &path);

    struct Controls
    {
        UserListView *userList = nullptr;
        PictureButton *importButton = nullptr;
        PictureButton *removeAllButton = nullptr;
        PictureButton *exportButton = nullptr;
        void bind(const ControlMap &map); // followlater_layout.cpp
    } c;

private:
    // The load after its refresh by id: the refresh by screen name unless
    // the user cancelled, then the list.
    void afterIdRefresh(std::optional<qint64> days, bool cancelled);
    // The queue's upkeep job, and the list.
    void fillQueue();
    // Import: the file the user picks, queued (importFile()).
    void importChosenFile();
    // Remove All: empties the queue and the list.
    void removeAll();
};
