#include "app/frmerror.h"

#include "text/catalogue.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

frmError &frmError::shared()
{
    static frmError *window = new frmError; // one instance for the whole run
    return *window;
}

frmError::frmError(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmError"));
    setWindowTitle(Text::get(u"Module1.Error_2"));
    setFixedSize(566, 305);
    setModal(true);

    StaticText1 = new QLabel(Text::displayText(u"Module1.Sorry_but_there_has_bee"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText1->setGeometry(75, 11, 461, 70);

    TextArea2 = new QPlainTextEdit(this);
    TextArea2->setObjectName(QStringLiteral("TextArea2"));
    TextArea2->setGeometry(15, 85, 531, 158);
    TextArea2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    TextArea1 = new QPlainTextEdit(this);
    TextArea1->setObjectName(QStringLiteral("TextArea1"));
    TextArea1->setReadOnly(true);
    TextArea1->setGeometry(657, 170, 530, 73);
    TextArea1->hide();

    PictureButton2 = new QPushButton(Text::get(u"Module1.Close"), this);
    PictureButton2->setObjectName(QStringLiteral("PictureButton2"));
    PictureButton2->setGeometry(15, 255, 81, 38);
    PictureButton2->setFocusPolicy(Qt::NoFocus);
    connect(PictureButton2, &QPushButton::clicked, this, &frmError::PictureButton2_Action);
}

void frmError::PictureButton2_Action()
{
    close();
}
