#pragma once
// The accounts overview screen (Screen::Overview): one row per account with
// its state, counts and automation switches.
#include "account/overviewrow.h"
#include "pages/page.h"

class PictureButton;
class StyleGrid;

class OverviewPage final : public Page
{
    Q_OBJECT
public:
    explicit OverviewPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // overview_layout.cpp

    // Shows `rows` (the program's overview table), one grid row each, in order.
    void showRows(const QList<OverviewRow> &rows);
    // The login of the one selected row, or an empty text.
    QString selectedLogin() const;

    struct Controls
    {
        StyleGrid *StyleGrid1 = nullptr;
        PictureButton *PictureButton24 = nullptr;
        PictureButton *PictureButton95 = nullptr;
        PictureButton *PictureButton77 = nullptr;
        void bind(const ControlMap &map);
    } c;

signals:
    // The user asks to open the selected account (Open User, double-click).
    void openAccount();

private:
    void StyleGrid1_ControlCreated();
    void StyleGrid1_CellDblClick(int column, int row);
    void PictureButton24_Action();
};
