#pragma once
// The support request form (Screen::Support). Send checks that name, email,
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
        QLabel *StaticText72 = nullptr;       // FAQ hint
        QLineEdit *TextField23 = nullptr;     // name
        QLineEdit *TextField24 = nullptr;     // email
        QLineEdit *TextField25 = nullptr;     // OS / App Version
        QComboBox *PopupMenu6 = nullptr;      // topic
        QLineEdit *TextField26 = nullptr;     // subject
        QPlainTextEdit *TextArea3 = nullptr;  // message
        PictureButton *PictureButton57 = nullptr; // Send
        ProgressWheel *ProgressWheel13 = nullptr;
        void bind(const ControlMap &map);
    } c;

    void PictureButton57_Action();

private:
    void TextField25_Open();
    bool StaticText72_MouseDown(int x, int y);
    void sendFinished(bool sent);
};
