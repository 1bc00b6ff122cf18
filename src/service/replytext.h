#pragma once
#include <QString>

#include <optional>

// Cutting a piece out of a reply's text: the text between two marks (an id
// list, a PIN on a page, a feed's fields, a short link) and the value of one
// header of a raw header block.
//
// Both give no value when what they look for is not there, so a found text
// "none" reads as that text. Marks and header names match without regard to
// letter case.
//
// Thread: any; no state.
namespace ReplyText {

// The characters between the first occurrence of `startMark` in `source` and
// the first `endMark` after it; no value when the start mark is missing, no end
// mark follows it, or nothing lies between the two. Only the first start mark
// counts.
std::optional<QString> gettextbetween(const QString &startMark, const QString &endMark,
                                      const QString &source);

// The value of header `name` in a raw header block (status line, then
// "Name: value" lines each ending in a line break): the rest of the line after
// the first "name: " anywhere in the block. Where a block holds several
// responses' headers (a proxy's or a "100 Continue" block before the real one),
// the first occurrence wins. No value when the header is missing, empty, or
// stands on a last line without a line break. Pass `MyCURL::head` decoded with
// QString::fromLatin1.
std::optional<QString> GetHeaderValue(const QString &name, const QString &headerBlock);

} // namespace ReplyText
