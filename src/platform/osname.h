#pragma once
#include <QByteArray>
#include <QString>

// The operating system's name for the error report and the support request.
//
// Thread: any; reads files only.
namespace OsName {

// The operating system for reports. On Linux: the distribution's pretty name
// and the kernel release, e.g. "Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64";
// elsewhere Qt's product name and version.
QString getos();
// PRETTY_NAME from the text of an os-release file, quotes removed; empty when absent.
QString prettyNameFromOsRelease(const QByteArray &osRelease);

} // namespace OsName
