#pragma once
#include <span>

// The built-in English table of the catalogue; read it through catalogue.h.
namespace Text::detail {

struct CatalogueEntry
{
    const char *key;     // UTF-8
    const char *english; // UTF-8, line breaks as "\r"
};

// Every entry once, grouped by the screen that uses it; fixed for the run.
std::span<const CatalogueEntry> englishEntries();

} // namespace Text::detail
