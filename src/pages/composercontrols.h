#pragma once
// The controls the Tweets, Thank You Message and Send Direct Messages pages
// share, declared and bound once for all three: the grid of texts with its
// list buttons (Import, Export, Clear List, Remove), and the composer with its
// counter, Add and its four tools (URL Shortener, MP3, Symbols, Link History).
//
// The three pages' tables give these controls object names of their own; each
// page hands its names (Names, written in its *_layout.cpp beside its table)
// to bind(), which is otherwise the same for all three.
//
// Thread: GUI thread only.
#include "platform/widgets/layouttable.h"

class ContentFrame;
class PictureButton;
class QLabel;
class StyleGrid;
class TextField;
struct PageContext;

struct ComposerControls
{
    // The object names a page's table gives the controls.
    struct Names
    {
        const char *messageGrid;
        const char *importButton, *exportButton, *clearButton, *removeButton;
        const char *composerField, *charsLeftLabel, *addButton;
        const char *urlShortenerButton, *mp3Button, *symbolsButton, *linkHistoryButton;
    };

    StyleGrid *messageGrid = nullptr;
    PictureButton *importButton = nullptr;
    PictureButton *exportButton = nullptr;
    PictureButton *clearButton = nullptr;
    PictureButton *removeButton = nullptr;
    TextField *composerField = nullptr;
    QLabel *charsLeftLabel = nullptr; // the composer's counter
    PictureButton *addButton = nullptr;
    PictureButton *urlShortenerButton = nullptr;
    PictureButton *mp3Button = nullptr;
    PictureButton *symbolsButton = nullptr;
    PictureButton *linkHistoryButton = nullptr;

    void bind(const ControlMap &map, const Names &names);

    // Connects Import, Export, Clear List, Remove and Add to the operations
    // of `frame`; the file dialogs of Import and Export open over the
    // context's window. The connections end with the frame.
    void connectList(ContentFrame *frame, const PageContext *context) const;
};
