#pragma once
#include "windows/toolwindow.h"

#include <functional>

class CColumnResize;
class PictureButton;
class QLabel;
class TaskList;
class TextField;

// The place search: a place name field, Search, the places found (name,
// "lat,lon") in the place grid with a copy menu, and Insert, Clear and
// Cancel. Insert (or a double-click) writes the selected place's coordinates
// into `input`, replacing its text, and closes; Clear empties `input` and
// closes; Cancel and the close box leave it. The search runs on a Task
// (PlaceSearch, with a time-out); a newer search drops an older one's result;
// a search that finds no answer says so; closing the window drops the result.
// Each reply body also goes to the main window's raw reply view.
//
// Thread: GUI thread only.
class frmlocation final : public ToolWindow
{
    Q_OBJECT
public:
    frmlocation(TaskList &tasks, QWidget *parent = nullptr);

    static std::span<const ControlRow> rows();    // frmlocation_layout.cpp
    static constexpr QSize kDesignSize{600, 377}; // what the table is laid out in

    // The caller's field for the coordinates; nothing reaches it once it is gone.
    QPointer<QLineEdit> input;
    // Where each reply body is shown (the main window's raw reply view).
    std::function<void(const QByteArray &body)> rawReply;
    std::function<void(const QUrl &)> openUrl;
    // The search's time-out (tests shorten it).
    int timeOutSeconds;
    bool isSearching() const { return m_searching; }

    struct Controls
    {
        TextField *placeField = nullptr;
        PictureButton *searchButton = nullptr;
        CColumnResize *placeGrid = nullptr;
        PictureButton *insertButton = nullptr;
        PictureButton *clearButton = nullptr;
        PictureButton *cancelButton = nullptr;
        QLabel *attributionLabel = nullptr;
        void bind(const ControlMap &map);
    } c;

    // Search: looks the place name up; the places found fill the grid.
    void searchPlaces();
    // Insert and a double-click: writes the selected place's coordinates
    // into `input` and closes.
    void Doinsert();
    // Clear: empties `input` and closes.
    void clearInput();

private:
    bool m_searching = false;
};
