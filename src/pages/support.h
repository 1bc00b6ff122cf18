#pragma once
// The support request form (Screen::Support). In a build without a host for
// the support service Send only says so. Otherwise it checks that name, email,
// subject and message are filled (blanks count) and posts the form off the
// GUI thread (SupportRequest) with Send disabled and the wheel turning; an
// accepted request empties subject and message and shows the accounts
// overview, any other outcome says so and keeps the form. The OS / App
// Version field starts with the system and build, and stays editable; the
// FAQ hint opens the site's questions page.
#include "pages/page.h"
#include "service/supportrequest.h"

class PictureButton;
class ProgressWheel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class SupportPage final : public Page
{
    Q_OBJECT
public:
    explicit SupportPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // support_layout.cpp

    // The six fields as the form holds them now.
    SupportRequest::Form form() const;

    struct Controls
    {
        QLabel *faqLabel = nullptr; // the hint that opens the questions page
        QLineEdit *nameField = nullptr;
        QLineEdit *emailField = nullptr;
        QLineEdit *versionField = nullptr; // OS / App Version
        QComboBox *topicMenu = nullptr;
        QLineEdit *subjectField = nullptr;
        QPlainTextEdit *messageArea = nullptr;
        PictureButton *sendButton = nullptr;
        ProgressWheel *progressWheel = nullptr;
        QLabel *oldVersionLabel = nullptr; // the warning that this version is old (hidden)
        void bind(const ControlMap &map);  // support_layout.cpp
    } c;

    // Send: checks the form and posts it.
    void sendRequest();

private:
    // The OS / App Version field's first text.
    void fillVersion();
    bool openFaq(int x, int y);
    void sendFinished(bool sent);
};
