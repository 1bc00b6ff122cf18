#pragma once
#include "platform/widgets/layoutbuilder.h"
#include "worker/accountrename.h"
#include "worker/accountsession.h"

#include <QDialog>

#include <memory>

class PictureButton;
class QLineEdit;
class StyleGrid;

// The "Update Username" window: moves the account shown in Previous Username
// to the login typed in New Username (AccountRename). A refused login leaves
// everything as it was and the window open; a done rename closes it. Done
// never waits: the old worker's end and the copy run on a thread of their
// own, and the window (which cannot be closed meanwhile) finishes the rename
// when they are done.
//
// The opener sets the previous login (the account's), `userindex` (the
// account's row in the manage-accounts grid, from 1) and `manageGrid` (that
// grid), whose row moves to the end under the new login.
//
// Thread: GUI thread only.
class frmsetuser final : public QDialog
{
    Q_OBJECT
public:
    explicit frmsetuser(AccountRename::Services services, QWidget *parent = nullptr);
    ~frmsetuser() override;

    static std::span<const ControlRow> rows();    // frmsetuser_layout.cpp
    static constexpr QSize kDesignSize{538, 177}; // what the table is laid out in

    int userindex = 0;
    StyleGrid *manageGrid = nullptr;

    const ControlMap &controls() const { return m_controls; }
    struct Controls
    {
        QLineEdit *newLoginField = nullptr;
        QLineEdit *previousLoginField = nullptr;
        PictureButton *doneButton = nullptr;
        PictureButton *cancelButton = nullptr;
        void bind(const ControlMap &map);
    } c;

    // The previous login, as the opener sets it.
    void setPreviousLogin(const QString &login);

    // Done: checks the new login and starts the rename.
    void renameAccount();
    // The new login field's change: takes an "@" out and says why.
    void removeAtSign();

    // The outcome of the last Done (Renamed also before any Done).
    const AccountRename::Result &lastResult() const { return m_result; }
    // True from a Done that was not refused until its rename ended.
    bool isRenaming() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class CopyStep;
    void finishRename();

    AccountRename::Services m_services;
    ControlMap m_controls;
    AccountRename::Result m_result;
    // Without a session (no takeSession): the copy on a thread of its own.
    std::unique_ptr<CopyStep> m_copyStep;
    // With one: the copy is the last job of the old login's ordered path.
    std::unique_ptr<AccountSession> m_oldSession;
    AccountRename::Pending m_pending;
    std::shared_ptr<AccountRename::Moved> m_moved;
};
