#pragma once
#include "platform/widgets/cgridsort.h"
#include "platform/widgets/columnresizelogic.h"

// The sortable grid whose column widths the user drags at the header borders
// (see ColumnResizeLogic). Created with a header, both scroll bars, whole-row
// selection and a default column width of 50. The owner's MouseDown is raised
// only for presses outside a resize zone; the owner gets no mouse moves.
class CColumnResize final : public CGridSort
{
    Q_OBJECT
public:
    explicit CColumnResize(QWidget *parent = nullptr);

    ColumnResizeLogic &resizer() { return m_resize; }

protected:
    bool gridMouseDown(int x, int y, bool contextual) override;
    void gridMouseMove(int x, int y) override;
    bool gridMouseDrag(int x, int y) override;
    void gridMouseUp(int x, int y) override;

private:
    ColumnResizeLogic m_resize{*this};
    bool m_contextual = false;
};
