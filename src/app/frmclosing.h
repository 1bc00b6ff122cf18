#pragma once
#include <QWidget>

class QLabel;

// The closing window: tells the user that the program is shutting down and
// which step it is in (Label2, written by the shutdown). It has no close box;
// it goes with the process.
//
// Thread: GUI only.
class frmclosing final : public QWidget
{
    Q_OBJECT
public:
    explicit frmclosing(QWidget *parent = nullptr);

    QLabel *StaticText33 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
};
