#pragma once
// The message-list frame of the Tweets, Thank You Message and Send Direct
// Messages pages: a one-column grid of texts with its count label, a composer
// with its counter, and the list operations (load, add, remove, clear,
// import, export, and for the tweet queue randomize).
//
// Sound forms kept here for all three lists:
// - each grid row keeps its table row's rowid, and Remove deletes exactly
//   that row (two equal texts: one press removes one);
// - every change checks its statement; on a failure the grid, the table and
//   the composer stay as they were and the database's message is shown;
// - after a change the grid and the count are read again from the table, so
//   they show what is stored (rows the worker took meanwhile included).
//
// Thread: GUI thread only.
#include "pages/contentlogic.h"
#include "platform/widgets/layoutbuilder.h"

#include <QObject>

#include <functional>
#include <random>

class QLabel;
class StyleGrid;
class TextField;

class ContentFrame final : public QObject
{
    Q_OBJECT
public:
    // The grid of the frame: one text column 406 wide, rows 32 high.
    static constexpr GridSettings kMessageGrid{
        .cols = 1, .rowHeight = 32, .columnWidth = 406, .hScroll = false, .vScroll = true};

    struct Controls
    {
        StyleGrid *grid = nullptr;
        QLabel *count = nullptr; // may be null (the message pages show no count)
        TextField *composer = nullptr;
        QLabel *counter = nullptr;
    };

    ContentFrame(Controls controls, Content::TextTable table, QObject *parent);

    // The shown account's connection (null: none shown, the frame stays
    // empty and its operations do nothing) and how a message is shown.
    std::function<Database *()> database;
    std::function<void(const QString &text)> tell;

    // Fills the grid and the count from the table.
    void load();
    // Adds the composer's trimmed text; empties the composer on success.
    void add();
    // Removes the first selected row (its rowid).
    void remove();
    void clear();
    // Adds the trimmed non-empty lines of the file in one transaction.
    void importFile(const QString &path);
    // Writes the grid's texts, one per line.
    void exportFile(const QString &path);
    // Shuffles the table as it stands now in one transaction, then reloads.
    void randomize(std::mt19937 &random);

    // The grid's texts, top to bottom.
    QStringList texts() const;

private:
    // Shows a failure's message; true when `status` is ok.
    bool check(const DbStatus &status);
    void showCount();

    Controls c;
    Content::TextTable m_table;
};
