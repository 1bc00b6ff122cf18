/*
 * Cleans the screen-name field in place: an invalid name empties it with a modal message.
 */
#include "pages/usernamefield.h"

#include "pages/contentlogic.h"
#include "platform/usermessages.h"
#include "text/catalogue.h"

#include <QLineEdit>

void checkUserNameField(QLineEdit &field)
{
    const Content::CleanedName name = Content::cleanUserName(field.text());
    if (!name.valid) {
        field.clear();
        UserMessages::showModal(&field, Text::get(u"Module1.You_have_entered_an_invali"));
        return;
    }
    // Writing back only a changed text keeps setText from starting another change of the same
    // text.
    if (name.text != field.text()) {
        field.setText(name.text);
        field.setCursorPosition(int(name.text.size()));
    }
}
