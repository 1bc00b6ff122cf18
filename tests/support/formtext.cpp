/*
 * Decodes and splits text for the fakes: ASCII lower-casing, percent and form decoding, and
 * splitting form text into decoded name-value pairs. appendForm splits on '&' with pieces, then
 * splits each piece at its first '=' and decodes both halves with formDecode.
 */
#include "support/formtext.h"

#include <algorithm>
#include <cctype>

namespace FormText {
namespace {

// -1 marks a character that is not a hex digit, which leaves the '%' escape undecoded.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string lower(std::string text)
{
    // The cast through unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string percentDecode(const std::string &text, bool plusIsBlank)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (plusIsBlank && text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "a%2Bb+c" with plusIsBlank gives "a+b c": the escape becomes one byte, and i skips
            // its two digits.
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> pieces(const std::string &text, char separator)
{
    std::vector<std::string> out;
    size_t start = 0;
    // The <= lets the text after the last separator be taken. A trailing separator gives end ==
    // start and is skipped, so "&a=1&&b&" gives "a=1" and "b".
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

void appendForm(Pairs &out, const std::string &text)
{
    for (const std::string &piece : pieces(text, '&')) {
        // Only the first '=' splits, so "a=1=2" gives the name a and the value "1=2".
        const size_t eq = piece.find('=');
        if (eq == std::string::npos)
            out.emplace_back(formDecode(piece), std::string());
        else
            out.emplace_back(formDecode(piece.substr(0, eq)), formDecode(piece.substr(eq + 1)));
    }
}

} // namespace FormText
