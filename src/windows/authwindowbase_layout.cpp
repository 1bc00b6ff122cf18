#include "windows/authwindowbase.h"

#include "platform/widgets/layouttable.h"
#include "platform/widgets/picturebutton.h"

#include <QLabel>
#include <QLineEdit>

// The controls that the tables of both authorization windows (frmoauth_layout.cpp,
// frmoauth1_layout.cpp) name alike.
void AuthWindowBase::Controls::bind(const ControlMap &map)
{
    ControlBinder binder(map);
    BIND_AS(signInLabel, "Label1");
    BIND_AS(pinField, "TextField1");
    BIND_AS(submitButton, "PictureButton2");
    BIND_AS(cancelButton, "PictureButton1");
    BIND_AS(browserButton, "PictureButton3");
}
