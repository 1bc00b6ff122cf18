#pragma once
// The tweet search work page (Nav::TweetSearch; the side panel's location
// search shows it too, under another title). So far it holds the head of its
// options group; the search itself is still to be built on it.
#include "pages/page.h"

#include <QLineEdit>

class QGroupBox;
class QLabel;

class TweetSearchPage final : public Page
{
    Q_OBJECT
public:
    explicit TweetSearchPage(const PageSetup &setup);

    static std::span<const ControlRow> rows(); // tweetsearch_layout.cpp

    struct Controls
    {
        QGroupBox *GroupBox2 = nullptr;
        QLabel *StaticText38 = nullptr;
        QLineEdit *TextField4 = nullptr;
        void bind(const ControlMap &map);
    } c;
};
