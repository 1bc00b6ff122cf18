/*
 * Binds the composer and list controls shared by the three message pages from a page's control
 * map, under the names that page supplies, and connects the list buttons to a ContentFrame's
 * operations.
 */
#include "pages/composercontrols.h"

#include "pages/contentframe.h"
#include "pages/contentpages.h"
#include "pages/page.h"
#include "platform/widgets/picturebutton.h"
#include "platform/widgets/stylegrid.h"
#include "platform/widgets/textfield.h"

#include <QLabel>

void ComposerControls::bind(const ControlMap &map, const Names &n)
{
    ControlBinder binder(map);
    BIND_AS(messageGrid, n.messageGrid);
    BIND_AS(importButton, n.importButton);
    BIND_AS(exportButton, n.exportButton);
    BIND_AS(clearButton, n.clearButton);
    BIND_AS(removeButton, n.removeButton);
    BIND_AS(composerField, n.composerField);
    BIND_AS(charsLeftLabel, n.charsLeftLabel);
    BIND_AS(addButton, n.addButton);
    BIND_AS(urlShortenerButton, n.urlShortenerButton);
    BIND_AS(mp3Button, n.mp3Button);
    BIND_AS(symbolsButton, n.symbolsButton);
    BIND_AS(linkHistoryButton, n.linkHistoryButton);
}

void ComposerControls::connectList(ContentFrame *frame, const PageContext *context) const
{
    // The frame is the connection's context object, so these lambdas are dropped when it is
    // destroyed. They still dereference context on each press, so context must outlive the frame.
    QObject::connect(importButton, &PictureButton::Action, frame,
                     [frame, context] { ContentPages::importInto(context->window, *frame); });
    QObject::connect(exportButton, &PictureButton::Action, frame,
                     [frame, context] { ContentPages::exportFrom(context->window, *frame); });
    // Clear, Remove and Add go straight to the frame's slots. The URL Shortener, MP3, Symbols and
    // Link History buttons get no connection from this method.
    QObject::connect(clearButton, &PictureButton::Action, frame, &ContentFrame::clear);
    QObject::connect(removeButton, &PictureButton::Action, frame, &ContentFrame::remove);
    QObject::connect(addButton, &PictureButton::Action, frame, &ContentFrame::add);
}
