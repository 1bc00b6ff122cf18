#pragma once
#include <QDialog>

class QPlainTextEdit;
class QLabel;
class QPushButton;

// The error-report window: apologises, takes the user's description
// (TextArea2) and holds the report text (TextArea1, not shown). One shared
// instance, made at first use. Sending the report is added with the other
// secondary windows; Close closes the window.
//
// Thread: GUI only.
class frmError final : public QDialog
{
    Q_OBJECT
public:
    static frmError &shared();

    QLabel *StaticText1 = nullptr;
    QPlainTextEdit *TextArea1 = nullptr; // the report text
    QPlainTextEdit *TextArea2 = nullptr; // the user's description
    QPushButton *PictureButton2 = nullptr;

    void PictureButton2_Action();

private:
    explicit frmError(QWidget *parent = nullptr);
};
