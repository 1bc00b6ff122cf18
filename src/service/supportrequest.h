#pragma once
#include <QString>

// The support request form's logic apart from its window: which fields must
// be filled, the form body, and the request itself, a form POST over https
// (certificates verified) to the program's own web service with a 30-second
// time-out. A successful reply whose body is "sent" (trimmed, any letter
// case) means accepted; anything else, a time-out included, is a failure.
//
// Thread: send() blocks for the transfer: run it off the GUI thread (a Task);
// its stop flag aborts the transfer. The rest: any thread.
namespace SupportRequest {

struct Form
{
    QString name;
    QString email;
    QString operatingSystem;
    QString topic;
    QString subject;
    QString message;
};

// Name, email, subject and message hold something (blanks count).
bool complete(const Form &form);
// The form body: the six fields as key=value pairs, values percent-encoded.
QByteArray body(const Form &form);
// The text of the OS / App Version field.
QString operatingSystemText(const QString &os, int buildNumber);

// True when this build has a host for the support service; without one the
// form is not sent (Endpoints::hosted).
bool hosted();
// Sends the form; true when the service answered "sent". False at once,
// nothing sent, when the service is not hosted().
bool send(const Form &form);

} // namespace SupportRequest
