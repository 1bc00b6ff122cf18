#pragma once
#include "platform/widgets/gridsortlogic.h"
#include "platform/widgets/stylegrid.h"

// A StyleGrid whose header clicks sort its rows and whose corner button
// reverses the order (see GridSortLogic). Click handling is on from creation,
// whatever a layout says.
class CGridSort : public StyleGrid
{
    Q_OBJECT
public:
    explicit CGridSort(QWidget *parent = nullptr);

    GridSortLogic &sorter() { return m_sort; }
    void Sort(int column) { m_sort.sort(column); }
    void Sort(int column, int first, int last) { m_sort.sort(column, first, last); }
    void NumericSort(int column) { m_sort.numericSort(column); }
    void NumericSort(int column, int first, int last) { m_sort.numericSort(column, first, last); }

protected:
    void columnHeaderClicked(int column) override;
    void cornerButtonClicked() override;

private:
    GridSortLogic m_sort{*this};
};
