#include "pages/searchview.h"

#include "platform/widgets/picturebutton.h"
#include "platform/widgets/progresswheel.h"

#include <QLabel>
#include <QPointer>

SearchCentre::View searchView(ProgressWheel *wheel, QLabel *status, PictureButton *start)
{
    // The centre outlives the pages: a view of a page that is gone shows nothing.
    return [wheel = QPointer<ProgressWheel>(wheel), status = QPointer<QLabel>(status),
            start = QPointer<PictureButton>(start)](const SearchCentre::PageState &s) {
        if (wheel)
            wheel->setVisible(s.busy);
        if (status) {
            status->setVisible(s.statusVisible);
            status->setText(s.status);
        }
        if (start)
            start->setEnabled(s.startEnabled);
    };
}
