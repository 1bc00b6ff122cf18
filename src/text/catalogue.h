#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// The text catalogue: every user-visible text of the program, looked up by its
// key ("Module1.Search_Now", "Strings.helpTweetSearch", "App.kEditClear").
//
// The English texts are built in (catalogue_en.cpp) exactly as the program
// shows them: a line break inside a text is one carriage return ("\r"), an
// ampersand marks a menu item's access key, blanks and empty lines at the end
// belong to the text. Keys, not texts, identify entries: "App.kFileQuit" and
// "Module1.Exit1" are two entries with the same text.
//
// Translations are JSON files, one per language, holding one object that maps
// keys to texts ({"Module1.File": "&Datei", ...}). A text missing from the
// current language falls back to English. None ship with the program.
//
// Value entries: a few entries are values that the program stores or sends,
// not words on screen, and always yield their English text whatever a
// translation says:
//   - "Module1.yes_no": the values sent to the profile-search service, read by
//     position ("", "yes", "no");
//   - "Module1.Imported_from_file": the source stored with imported ids;
//   - "Module1.N_A": "N/A", the source stored with ids found by the friend-list
//     download. It is a value to BIND as an SQL parameter, never SQL text: no
//     code builds SQL from a catalogue text.
//
// Handlers that compare a caption with a catalogue text (automation switches,
// the on/off button, the tray menu) rely on one key giving one text for the
// whole run: load translations and choose the language before the first window
// opens.
//
// Thread: any. Reads take a shared lock; loading a translation or choosing the
// language takes the exclusive lock.
namespace Text {

// The text of `key` in `language` (empty: the current language). An unknown key
// yields the key itself, and is noted in unknownKeys() and the debug log.
QString get(QStringView key, const QString &language = {});

// A text that tells a count: the text of `key` with "%1" standing for `n`.
// For n == 1 the entry `key` + "_one" is taken when the catalogue holds it,
// so that the words agree with the number ("1 line was", "2 lines were").
QString count(QStringView key, qint64 n, const QString &language = {});

// The text with its carriage returns turned into line feeds, for labels and
// text areas.
QString displayText(QStringView key, const QString &language = {});

// The lines of a list entry as items, in order, empty items kept:
// items("Module1.yes_no") is {"", "yes", "no"}. An entry that ends with a
// return ("Module1.Pre_Sales_Technical_Supp") gives an empty last item.
QStringList items(QStringView key, const QString &language = {});

// The built-in English text; the key itself for an unknown key.
QString english(QStringView key);

bool contains(QStringView key);
// Every key of the catalogue, in the order of the built-in table.
QStringList keys();
// True for the value entries described above.
bool isValueEntry(QStringView key);

// Keys asked for that the catalogue does not hold, since the start of the run.
QStringList unknownKeys();

struct TranslationLoad
{
    bool ok = false;
    QString error;        // why the file was not taken (ok == false)
    int loaded = 0;       // texts taken from the file
    QStringList rejected; // keys skipped: unknown, value entries, not a text,
                          // or a list that lost or gained items
};

// Reads the JSON translation file for `language` ("de", "fr", ...) and replaces
// any translation loaded for it before. Line feeds in the file's texts become
// carriage returns. A file that cannot be read or is not one JSON object
// changes nothing. "en" is the built-in table and cannot be loaded.
TranslationLoad loadTranslation(const QString &language, const QString &path);

// The language that an empty language argument stands for; empty or "en" is
// English.
void setLanguage(const QString &language);
QString language();

// Drops every loaded translation and returns to English (tests, language
// change before windows open).
void clearTranslations();

} // namespace Text
