#pragma once
#include <QByteArray>
#include <QString>

// The program's data folder "Plumora3" under the user's configuration folder,
// and the key file in it that holds the encryption key of every database.
//
// The folder can be pointed elsewhere with the environment variable
// PLUMORA_DATA_DIR or with setOverride() (tests use a temporary folder).
//
// Thread: any. The override takes a lock; set it before starting workers.
class DataFolder final
{
public:
    // The folder's absolute path (not created).
    static QString path();
    // Creates the folder owner-only (0700) when it is missing. False when it
    // is not a usable folder afterwards.
    static bool ensure();
    // A file directly inside the folder. The name must be one plain file name
    // (no separator, not "." or ".."); otherwise "" is returned, so that a
    // path built from data never leaves the folder.
    static QString filePath(const QString &name);

    // The key that opens every database of the program. The first call on a
    // folder without a key file writes the built-in default to it (0600); a
    // user may replace the file's content. A trailing line end is ignored.
    // Returns an empty array when the file can be neither read nor written.
    static QByteArray encryptionKey();
    static QString keyFilePath();

    // "" returns to the environment variable or the standard location.
    static void setOverride(const QString &path);
};
