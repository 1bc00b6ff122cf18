#pragma once
#include "platform/widgets/layoutbuilder.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class Canvas;
class QLabel;

// The closing window: tells the user that the program is shutting down and
// which step it is in (the step label, written by the shutdown), under the
// logo with its subtitle and a turning busy indicator. It has no close box; it goes
// with the process. A click on the logo opens the maker's web site.
//
// Thread: GUI only.
class frmclosing final : public QWidget
{
    Q_OBJECT
public:
    explicit frmclosing(QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();    // frmclosing_layout.cpp
    static constexpr QSize kDesignSize{600, 101}; // what the table is laid out in

    struct Controls
    {
        Canvas *logoIcon = nullptr;
        QLabel *subtitleLabel = nullptr;
        QLabel *closingLabel = nullptr;
        QLabel *stepLabel = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Opens an address in the browser (the system's by default).
    std::function<void(const QUrl &)> openUrl;
    // The address the logo opens.
    static QUrl website();

    const ControlMap &controls() const { return m_controls; }

private:
    ControlMap m_controls;
};
