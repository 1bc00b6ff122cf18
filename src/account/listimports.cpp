/*
 * Turns a list file into users batch by batch: run pulls values from ListImportReader and fixes
 * the file's kind once, from its first batch with values. It filters each value through classify
 * and hands the accepted users to the caller's store function. The store function counts added and
 * duplicate users, and run counts the rejected ones, including cells the reader found overlong.
 */
#include "account/listimports.h"

#include "csv/listimport.h"
#include "platform/asciidigits.h"
#include "platform/database.h"

#include <QIODevice>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ListImports {
namespace {

// The service's rule for screen names: 1 to 15 ASCII letters, digits or underscores.
bool isScreenName(QStringView name)
{
    if (name.isEmpty() || name.size() > 15)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

Kind kindOf(QStringView value)
{
    return isAsciiDigits(value.trimmed()) ? Kind::Ids : Kind::Names;
}

std::optional<User> classify(const QString &value, Kind kind)
{
    QStringView text = QStringView(value).trimmed();
    if (kind == Kind::Ids) {
        const std::optional<qint64> id = asciiDigitsValue(text);
        // Zero and anything asciiDigitsValue gives no number for are refused; a kept id is
        // rewritten from the number, so " 0042 " becomes "42".
        if (!id || *id <= 0)
            return std::nullopt;
        return User{true, QString::number(*id)};
    }
    // Every leading @ goes, so "@@bob" yields bob.
    while (text.startsWith(u'@'))
        text = text.mid(1);
    if (!isScreenName(text))
        return std::nullopt;
    return User{false, text.toString()};
}

Outcome run(Database &db, QIODevice &file, const StoreBatch &store, const std::function<bool()> &stopped)
{
    Outcome out;
    ListImportReader reader(file);
    QStringList values;
    std::vector<User> users;
    bool first = true;
    std::optional<Kind> kind;
    while (true) {
        // Stop is asked before each read, so a stop lands between batches and never inside a
        // stored one.
        if (stopped && stopped()) {
            out.stopped = true;
            break;
        }
        values.clear();
        if (!reader.read(values, kBatch))
            break;
        if (!kind && !values.isEmpty()) {
            // The first batch with values holds the file's second record
            // (kBatch >= 2), unless the file has no second one.
            const qsizetype second = reader.headerSkipped() ? 0 : 1;
            // With a header skipped, the second record is the batch's first value, else its
            // second; std::min picks the only value of a one-value file. Example: values bob, 123
            // without a header give index 1, so the file holds ids and bob is rejected.
            kind = kindOf(values.at(std::min(second, values.size() - 1)));
            out.kind = *kind;
        }
        users.clear();
        for (const QString &value : values) {
            if (std::optional<User> user = classify(value, *kind))
                users.push_back(std::move(*user));
            else
                ++out.counts.rejected;
        }
        if (users.empty())
            continue;
        // Writers on the account's other connections get their turn here.
        if (!std::exchange(first, false))
            std::this_thread::sleep_for(std::chrono::milliseconds(kPauseMs));
        if (DbStatus st = store(db, users, out.counts); !st) {
            out.error = st.error();
            break;
        }
    }
    out.counts.rejected += reader.overlong();
    // A read failure is reported only when neither a database error nor a stop ended the import
    // first.
    if (!out.error.isError() && !out.stopped && reader.readFailed()) {
        out.readFailed = true;
        out.readError = reader.readError();
    }
    return out;
}

} // namespace ListImports
