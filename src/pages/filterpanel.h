#pragma once
// The filter panel of the search results and follow-back pages: its fields'
// validators, its reading into a ResultFilter, and its opening and closing.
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

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class PictureButton;
class QCheckBox;
class QComboBox;
class QWidget;
class TextField;

class FilterPanel final
{
public:
    struct Controls
    {
        QWidget *panel = nullptr; // the panel canvas
        QWidget *list = nullptr;  // the list above it
        // Their places in their parent at its design size, closed.
        QRect panelDesign, listDesign;
        PictureButton *toggle = nullptr;
        TextField *followersMin = nullptr, *followersMax = nullptr;
        TextField *friendsMin = nullptr, *friendsMax = nullptr;
        TextField *updatesMin = nullptr, *updatesMax = nullptr;
        TextField *perDayMin = nullptr, *perDayMax = nullptr;
        TextField *days = nullptr;
        QCheckBox *hidePrivate = nullptr;
        QComboBox *followersVsFriends = nullptr; // "", ">", "<"
        QComboBox *hasUrl = nullptr;             // Unspecified, Yes, No
        QComboBox *defaultImage = nullptr;       // Unspecified, Yes, No
        QComboBox *language = nullptr;           // Any Language, then the languages
        QComboBox *lastTweet = nullptr;          // "", ">", "<"
    };
    // How far the panel grows when it opens.
    static constexpr int kGrowth = 178;

    // Puts the validators on the fields and hides the rows below the strip.
    explicit FilterPanel(Controls controls);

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
    std::vector<QWidget *> m_rows;
    bool m_open = false;
};
