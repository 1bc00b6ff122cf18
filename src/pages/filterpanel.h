#pragma once
// The filter panel of the search results and follow-back pages, written once
// for both: its rows, its controls by role, its fields' validators, its
// reading into a ResultFilter, its opening and closing, and the wiring of its
// Filters and Apply buttons.
//
// The two pages' tables give the panel's controls object names of their own;
// each page hands its names (Names) to rows() and Controls::bind() (in
// filterpanel_layout.cpp), which are otherwise the same for both.
//
// Fields take validators, not input masks: the counts and the days take up to
// eight digits, both bounds of tweets per day up to three digits and one
// decimal. What a field holds is parsed and bound (ResultFilter); text that
// does not parse (pasted past the validator, say) refuses the whole Apply
// with a message naming nothing but the rule, and no statement runs.
//
// The panel opens by growing 178 pixels upwards over its list, which gives
// up the same height; its filter rows show only while it is open.
//
// Thread: GUI thread only.
#include "account/resultfilter.h"
#include "platform/widgets/layouttable.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class PictureButton;
class QCheckBox;
class QComboBox;
class QWidget;
class TextField;

class FilterPanel final : public QObject
{
    Q_OBJECT
public:
    // The object names a page's table gives the panel's controls.
    struct Names
    {
        const char *filterPanel;   // the panel canvas
        const char *filtersButton; // on the panel's strip, in the page's own rows
        // The rows below the strip, in table order.
        const char *followersLabel, *followersMinField, *followersDashLabel, *followersMaxField;
        const char *hidePrivateCheck;
        const char *friendsLabel, *friendsMinField, *friendsDashLabel, *friendsMaxField;
        const char *compareFollowersLabel, *followersVsFriendsMenu, *compareFriendsLabel;
        const char *tweetsLabel, *tweetsMinField, *tweetsDashLabel, *tweetsMaxField;
        const char *hasUrlLabel, *hasUrlMenu;
        const char *perDayLabel, *perDayMinField, *perDayDashLabel, *perDayMaxField;
        const char *languageLabel, *languageMenu;
        const char *lastTweetLabel, *lastTweetMenu, *daysField;
        const char *applyButton;
        const char *defaultImageLabel, *defaultImageMenu;
    };

    // Where rows() writes the rows below the strip: relative to the panel
    // (Coords::Parent), or in window coordinates with the panel's top-left
    // corner at x, y.
    struct Origin
    {
        int x = 0, y = 0;
        Coords coords = Coords::Parent;
    };

    struct Controls
    {
        QWidget *filterPanel = nullptr;
        PictureButton *filtersButton = nullptr; // "Filters" / "Hide"
        PictureButton *applyButton = nullptr;
        TextField *followersMinField = nullptr, *followersMaxField = nullptr;
        TextField *friendsMinField = nullptr, *friendsMaxField = nullptr;
        TextField *tweetsMinField = nullptr, *tweetsMaxField = nullptr;
        TextField *perDayMinField = nullptr, *perDayMaxField = nullptr;
        TextField *daysField = nullptr; // days since the last tweet
        QCheckBox *hidePrivateCheck = nullptr;
        QComboBox *followersVsFriendsMenu = nullptr;          // "", ">", "<"
        QComboBox *hasUrlMenu = nullptr;                      // Unspecified, Yes, No
        QComboBox *defaultImageMenu = nullptr;                // Unspecified, Yes, No
        QComboBox *languageMenu = nullptr;                    // Any Language, then the languages
        QComboBox *lastTweetMenu = nullptr;                   // "", ">", "<"
        void bind(const ControlMap &map, const Names &names); // filterpanel_layout.cpp
    };

    // Appends the rows below the panel's strip to a page's table, in the
    // scope of the panel (filterpanel_layout.cpp).
    static void appendRows(std::vector<ControlRow> &rows, const LayoutScope &panel, const Names &names,
                           Origin origin);

    // How far the panel grows when it opens.
    static constexpr int kGrowth = 178;

    // Puts the validators on the fields, hides the rows below the strip and
    // wires Filters to toggle() and Apply to `apply`. `list` is the list
    // above the panel; `map` is the page's, whose root lies at `pageOrigin`
    // in window coordinates.
    FilterPanel(const Controls &controls, QWidget *list, const ControlMap &map, QPoint pageOrigin,
                std::function<void()> apply);

    // "Filters" / "Hide": opens or closes the panel.
    void toggle();
    bool isOpen() const { return m_open; }

    // The filter the panel holds, ordered by the list's Order By row;
    // nullopt when a field holds text that is not a number of its kind.
    std::optional<ResultFilter> filter(int orderRow) const;

    // The value of a count or days field: empty gives none; nullopt-valued
    // `ok` false for anything but up to eight ASCII digits.
    static std::optional<qint64> count(const QString &text, bool *ok);
    // Tweets per day: up to three digits with one decimal.
    static std::optional<double> perDay(const QString &text, bool *ok);

private:
    static void relocate(QWidget *widget, const QRect &design);

    Controls c;
    QWidget *m_list;
    // The places of the panel and the list in the page at its design size,
    // closed.
    QRect m_panelDesign, m_listDesign;
    std::vector<QWidget *> m_rows;
    bool m_open = false;
};
