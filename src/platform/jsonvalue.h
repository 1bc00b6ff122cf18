#pragma once
#include "platform/jsonnode.h"

#include <QString>

#include <optional>

// Reading one member of a parsed reply as text, the way the profile rows,
// the searches and the actions read the service's replies.
//
// A member the node does not have (or no node, or a node that is not an
// object) gives no value, so a member whose text is "none" reads as that
// text. The literal null reads as the empty text: a user without a web
// address has "url":null, and an empty text is what the lists test for.
// Member names match exactly as the service writes them.
//
// Thread: any; no state.
namespace Json {

// Member `name` of `node` (its own members only) as written in the reply:
// "1"/"0" for true/false, escapes left as written. Read booleans with this one.
std::optional<QString> getJsonValue(const JsonNode &node, const QString &name);
// As getJsonValue, with escapes resolved; true/false read "true"/"false".
// Read names, screen names, descriptions, ids and counts with this one.
std::optional<QString> getJsonValueU(const JsonNode &node, const QString &name);
// The label of member `name`: the node's own members first, then its children
// searched depth-first in reply order. No node when nothing is found. Take the
// label's ChildNode() for the value.
JsonNode FindFirstLabelRecursive(const JsonNode &node, const QString &name);

} // namespace Json
