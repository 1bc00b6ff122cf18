/*
 * Fills the symbol picker's list from fixed code point ranges and appends the chosen symbol to the
 * composer target. The constructor builds the table, binds the controls and leaves no row
 * selected, so Insert does nothing until a row is picked.
 */
#include "windows/frmchars.h"

#include "platform/widgets/listbox.h"
#include "platform/widgets/picturebutton.h"
#include "text/catalogue.h"

#include <QLabel>

#include <array>
#include <utility>

QStringList frmChars::symbolList()
{
    // Whole ranges of the Miscellaneous Symbols, Dingbats and Supplemental
    // Arrows-B blocks, inclusive.
    static constexpr std::array<std::pair<char32_t, char32_t>, 15> ranges{{
        {0x263A, 0x266F},
        {0x2701, 0x2704},
        {0x2706, 0x2709},
        {0x270C, 0x2727},
        {0x2729, 0x274B},
        {0x274D, 0x274D},
        {0x274F, 0x2752},
        {0x2756, 0x2756},
        {0x2758, 0x275A},
        {0x2761, 0x2761},
        {0x2764, 0x2767},
        {0x2776, 0x2794},
        {0x2798, 0x27AF},
        {0x27B1, 0x27BE},
        {0x2934, 0x2935},
    }};
    QStringList list;
    // Each inclusive range gives one single-character string per code point: {0x263A, 0x266F}
    // alone gives 54 rows, and the 15 ranges together give 210.
    for (const auto &[first, last] : ranges)
        for (char32_t code = first; code <= last; ++code)
            list << QString::fromUcs4(&code, 1);
    return list;
}

frmChars::frmChars(QWidget *parent)
    : ToolWindow(parent, QStringLiteral("frmChars"), Text::get(u"Module1.Special_Characters"), kDesignSize)
{
    build(rows());
    c.bind(controls());
    // Its key is not Latin-1, so the table cannot name it.
    c.attentionLabel->setText(Text::displayText(u"Module1.\u27B8_Draw_some_extra_attent"));
    for (const QString &symbol : symbolList())
        c.characterList->addRow({symbol});
    c.characterList->setListIndex(-1);
    // A double-click goes through the same doinsert(), so it also needs a selected row.
    connect(c.characterList, &ListBox::doubleClicked, this, [this] { doinsert(); });
    connect(c.insertButton, &PictureButton::Action, this, &frmChars::doinsert);
    connect(c.cancelButton, &PictureButton::Action, this, &frmChars::close);
}

void frmChars::doinsert()
{
    const int row = c.characterList->listIndex();
    // Row -1 means no selection; the window stays open.
    if (row < 0)
        return;
    target.append(c.characterList->cell(row, 0));
    close();
}
