/*
 * Stores the 17 text fields of a user record as one UTF-8 byte buffer plus a cumulative end offset
 * per field. Field i spans from the previous end (0 for the first) to its own end. Records are
 * built from column strings, from a packed row copied into an arena, or from a UserRecord.
 */
#include "lists/itemdata.h"

itemdata::itemdata(const Columns &columns)
{
    qsizetype total = 0;
    for (const QString &c : columns)
        total += c.size();
    // Reserves a quarter more bytes than the UTF-16 units counted, since non-ASCII text grows in
    // UTF-8. For example, 100 units reserve 125 bytes, and squeeze() drops any excess afterwards.
    m_text.reserve(total + total / 4);
    for (int i = 0; i < ColumnCount; ++i) {
        m_text.append(columns[i].toUtf8());
        m_end[i] = quint32(m_text.size());
    }
    m_text.squeeze();
}

itemdata::itemdata(const Profiles::PackedProfile &packed, MemoryArena &arena) : m_end(packed.ends)
{
    const qsizetype size = packed.text.size();
    char *text = static_cast<char *>(arena.allocate(size_t(size), 1));
    std::copy_n(packed.text.constData(), size, text);
    // The record never changes its text, so the bytes stay where the arena keeps them.
    m_text = QByteArray::fromRawData(text, size);
    // A row whose ends do not fit its text is read as empty fields past the text.
    for (quint32 &end : m_end)
        end = qMin(end, quint32(size));
    // For example, with 10 bytes and ends {4, 12, 3}, the clamp gives {4, 10, 3} and this loop
    // gives {4, 10, 10}, so every field keeps begin ≤ end ≤ size.
    for (int i = 1; i < ColumnCount; ++i)
        m_end[i] = qMax(m_end[i], m_end[i - 1]);
}

itemdata::itemdata(const UserRecord &record)
    : itemdata([&record] {
          Columns c;
          const auto values = record.columns();
          for (int i = 0; i < ColumnCount; ++i)
              c[i] = *values[i];
          return c;
      }())
{
}

QString itemdata::field(Column column) const
{
    if (column < 0 || column >= ColumnCount)
        return QString();
    const quint32 b = begin(column);
    return QString::fromUtf8(m_text.constData() + b, qsizetype(m_end[column] - b));
}

UserRecord itemdata::toUserRecord() const
{
    UserRecord r;
    const auto values = r.columns();
    for (int i = 0; i < ColumnCount; ++i)
        *values[i] = field(Column(i));
    return r;
}

ItemPtr makeItem(const Profiles::PackedProfile &packed, const std::shared_ptr<MemoryArena> &arena)
{
    return std::allocate_shared<itemdata>(ArenaAllocator<itemdata>(arena), packed, *arena);
}

ItemPtr makeItem(const itemdata::Columns &columns)
{
    return std::make_shared<const itemdata>(columns);
}
