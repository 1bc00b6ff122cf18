#pragma once
#include <string>
#include <utility>
#include <vector>

// Text handling the fakes share: letter case of header and screen names, and
// the decoding of query strings, form bodies and OAuth header values. Written
// apart from the program's own encoding, so that the fakes check it.
//
// Thread: any; values only.
namespace FormText {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The text with ASCII letters in lower case.
std::string lower(std::string text);

// Percent decoding: "%XX" is a byte, a broken escape stays as it is; with
// `plusIsBlank` (form decoding) a '+' is a blank too.
std::string percentDecode(const std::string &text, bool plusIsBlank);
inline std::string formDecode(const std::string &text)
{
    return percentDecode(text, true);
}

// The pieces of `text` between the separators, in order, empty ones left out.
std::vector<std::string> pieces(const std::string &text, char separator);

// The "name=value" pieces of "a=1&b=2" form-decoded and appended in order;
// empty pieces are skipped, a piece without '=' has an empty value.
void appendForm(Pairs &out, const std::string &text);
inline Pairs parseForm(const std::string &text)
{
    Pairs pairs;
    appendForm(pairs, text);
    return pairs;
}

} // namespace FormText
