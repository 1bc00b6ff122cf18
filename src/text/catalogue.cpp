/*
 * Holds the program's user-visible texts by key and answers lookups in the current or a given
 * language, falling back to the built-in English table. The English table is indexed once into a
 * hash plus a key order; loaded translations live in a per-language map guarded by a shared mutex,
 * so lookups may run in parallel while loading, choosing the language or clearing takes it
 * exclusively. Every lookup goes through englishText() first, so a key must exist in English
 * before any translation of it counts, and misses are recorded once each in a separate
 * mutex-guarded record.
 */
#include "text/catalogue.h"

#include "text/catalogue_en.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <mutex>
#include <shared_mutex>

namespace Text {
namespace {

// The built-in table, indexed once on first use (thread-safe static init).
struct EnglishIndex
{
    // Key to English text; holds the last text when a key appears twice in the table.
    QHash<QString, QString> texts;
    // Keys in table order, duplicates included, as returned by keys().
    QStringList order;
};

const EnglishIndex &englishIndex()
{
    // The lambda runs once under C++ static-initialisation rules; the index is never changed
    // afterwards, so pointers into it stay valid for the whole run.
    static const EnglishIndex index = [] {
        EnglishIndex built;
        for (const detail::CatalogueEntry &e : detail::englishEntries()) {
            const QString key = QString::fromUtf8(e.key);
            built.texts.insert(key, QString::fromUtf8(e.english));
            built.order.append(key);
        }
        return built;
    }();
    return index;
}

// Lists that the program reads by position: a translation must keep their
// number of items, or a chosen position would select the wrong value.
bool isPositionList(QStringView key)
{
    // Each of these entries is a CR-separated list; loadTranslation() rejects a translation of one
    // unless its CR count matches English.
    return key == u"Module1.Any_Language_Chinese_Dut" || key == u"Module1.Unspecified_Yes_No" ||
           key == u"Module1.Send_to_Oldest_Followers";
}

bool isEnglish(const QString &language)
{
    // Case-insensitive, so "EN" also counts as English; an empty name means English too.
    return language.isEmpty() || language.compare(u"en", Qt::CaseInsensitive) == 0;
}

struct Translations
{
    // Shared for get() and language(); exclusive for loadTranslation(), setLanguage() and
    // clearTranslations().
    std::shared_mutex mutex;
    // Empty means English; setLanguage() stores "en" as empty.
    QString current;
    // Language name to (key to translated text); holds only keys accepted by loadTranslation().
    QHash<QString, QHash<QString, QString>> byLanguage;
};

Translations &translations()
{
    static Translations t;
    return t;
}

struct Unknown
{
    std::mutex mutex;
    // Answers "seen before?" so each key is warned about once.
    QSet<QString> keys;
    // Same keys in first-seen order, for unknownKeys().
    QStringList inOrder;
};

Unknown &unknown()
{
    static Unknown u;
    return u;
}

void noteUnknown(QStringView key)
{
    Unknown &u = unknown();
    // Copied before locking so the allocation happens outside the mutex.
    const QString k = key.toString();
    std::lock_guard lock(u.mutex);
    if (u.keys.contains(k))
        return;
    u.keys.insert(k);
    u.inOrder.append(k);
    qWarning().noquote() << "text catalogue: unknown key" << k;
}

// The built-in text of `key`, or null (and the key noted) when there is none.
const QString *englishText(QStringView key)
{
    const EnglishIndex &en = englishIndex();
    // The returned pointer aims into the never-modified static hash, so callers may keep it after
    // this returns.
    const auto found = en.texts.constFind(key.toString());
    if (found == en.texts.cend()) {
        noteUnknown(key);
        return nullptr;
    }
    return &found.value();
}

} // namespace

QString get(QStringView key, const QString &language)
{
    // Unknown keys return early, so a translation can never supply a text the English table lacks.
    const QString *englishValue = englishText(key);
    if (!englishValue)
        return key.toString();
    // Value entries skip the language lookup entirely, so no translation or current language can
    // alter them.
    if (isValueEntry(key))
        return *englishValue;

    Translations &t = translations();
    // Taken before choosing lang, because lang may refer to t.current, which setLanguage()
    // rewrites under the exclusive lock.
    std::shared_lock lock(t.mutex);
    const QString &lang = language.isEmpty() ? t.current : language;
    if (isEnglish(lang))
        return *englishValue;
    const auto table = t.byLanguage.constFind(lang);
    if (table == t.byLanguage.cend())
        return *englishValue;
    const auto translated = table->constFind(key.toString());
    // A table that lacks the key falls back to English key by key, so a partial translation still
    // shows every entry.
    return translated == table->cend() ? *englishValue : translated.value();
}

QString count(QStringView key, qint64 n, const QString &language)
{
    // Example: ("App.kImport_added_later", 1) finds "App.kImport_added_later_one" and yields "1
    // user added to the Follow Later List."; with n = 2 the plain entry yields "2 users added …".
    // contains() is used for the probe so a missing "_one" entry is not logged as unknown.
    if (n == 1) {
        const QString one = key.toString() + QLatin1String("_one");
        if (contains(one))
            return get(one, language).arg(n);
    }
    return get(key, language).arg(n);
}

QString displayText(QStringView key, const QString &language)
{
    QString text = get(key, language);
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QStringList items(QStringView key, const QString &language)
{
    // KeepEmptyParts keeps leading and trailing empty items, so "\ryes\rno" gives {"", "yes",
    // "no"} and positions stay aligned with English.
    return get(key, language).split(QLatin1Char('\r'), Qt::KeepEmptyParts);
}

QString english(QStringView key)
{
    const QString *englishValue = englishText(key);
    return englishValue ? *englishValue : key.toString();
}

bool contains(QStringView key)
{
    // Unlike englishText(), this does not record a miss.
    return englishIndex().texts.contains(key.toString());
}

QStringList keys()
{
    // Returns a copy of the table order, duplicates included.
    return englishIndex().order;
}

bool isValueEntry(QStringView key)
{
    return key == u"Module1.yes_no" || key == u"Module1.Imported_from_file" || key == u"Module1.N_A";
}

QStringList unknownKeys()
{
    Unknown &u = unknown();
    std::lock_guard lock(u.mutex);
    // Returned as a copy taken under the lock, so callers can read it while other threads keep
    // adding keys.
    return u.inOrder;
}

TranslationLoad loadTranslation(const QString &language, const QString &path)
{
    TranslationLoad result;
    if (isEnglish(language)) {
        result.error = QStringLiteral("English is built in and cannot be replaced");
        return result;
    }
    // Every step that can fail returns before the shared table is touched, so a bad file leaves
    // any earlier translation of this language in place.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QStringLiteral("%1 is not valid JSON: %2").arg(path, parseError.errorString());
        return result;
    }
    if (!doc.isObject()) {
        result.error = QStringLiteral("%1 does not hold one JSON object").arg(path);
        return result;
    }

    const EnglishIndex &en = englishIndex();
    QHash<QString, QString> table;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString &key = it.key();
        const auto english = en.texts.constFind(key);
        // Rejected: keys unknown to English, value entries and non-string JSON values (numbers,
        // arrays, null).
        if (english == en.texts.cend() || isValueEntry(key) || !it.value().isString()) {
            result.rejected.append(key);
            continue;
        }
        // Files written by hand carry line feeds; the catalogue's line break is CR.
        QString text = it.value().toString();
        // This must run before the LF pass; otherwise "a\r\nb" would become "a\r\rb", gaining an
        // empty line and one extra CR.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        // Example: English "Unspecified\rYes\rNo" has 2 CRs; "Nicht angegeben\nJa\nNein" becomes 2
        // CRs and is kept, while a two-item text has 1 CR and is rejected.
        if (isPositionList(key) && text.count(QLatin1Char('\r')) != english->count(QLatin1Char('\r'))) {
            result.rejected.append(key);
            continue;
        }
        table.insert(key, text);
    }
    for (const QString &key : std::as_const(result.rejected))
        qWarning().noquote() << "text catalogue:" << language << "translation skips" << key;

    // JSON object keys are unique, so this is the number of accepted entries.
    result.loaded = int(table.size());
    result.ok = true;
    Translations &t = translations();
    // The file is read and checked with no lock held; only the swap-in of the finished table is
    // exclusive, and it replaces any earlier table for the language whole.
    std::unique_lock lock(t.mutex);
    t.byLanguage.insert(language, std::move(table));
    return result;
}

void setLanguage(const QString &language)
{
    Translations &t = translations();
    std::unique_lock lock(t.mutex);
    // The name is not checked against loaded tables; get() falls back to English for a language
    // with no table.
    t.current = isEnglish(language) ? QString() : language;
}

QString language()
{
    Translations &t = translations();
    std::shared_lock lock(t.mutex);
    return t.current;
}

void clearTranslations()
{
    Translations &t = translations();
    std::unique_lock lock(t.mutex);
    t.byLanguage.clear();
    // Clearing the current language too ensures no lookup asks for a language whose table is gone.
    t.current.clear();
}

} // namespace Text
