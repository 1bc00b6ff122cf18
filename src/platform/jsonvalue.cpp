/*
 * Reads one member of a parsed reply as optional text: getJsonValue keeps it as written with
 * true/false as "1"/"0", while getJsonValueU resolves escapes through JsonNode::Unescape.
 * FindFirstLabelRecursive widens the search to all descendants.
 */
#include "platform/jsonvalue.h"

namespace Json {

std::optional<QString> getJsonValue(const JsonNode &node, const QString &name)
{
    // Type None means no such member was found and gives nullopt, unlike null, which gives the
    // empty text.
    const JsonNode value = node.FindFirstLabel(name).ChildNode();
    switch (value.Type()) {
    case JsonType::None:
        return std::nullopt;
    case JsonType::False:
        return QStringLiteral("0");
    case JsonType::True:
        return QStringLiteral("1");
    case JsonType::Null:
        return QString(); // a missing value reads as the empty text, not "null"
    default:
        return value.Text();
    }
}

std::optional<QString> getJsonValueU(const JsonNode &node, const QString &name)
{
    const JsonNode value = node.FindFirstLabel(name).ChildNode();
    switch (value.Type()) {
    case JsonType::None:
        return std::nullopt;
    case JsonType::Null:
        return QString();
    default:
        // True and false reach this case and read as their literal text, "true" and "false".
        return JsonNode::Unescape(value.Text());
    }
}

JsonNode FindFirstLabelRecursive(const JsonNode &node, const QString &name)
{
    const JsonNode own = node.FindFirstLabel(name);
    if (own.isValid())
        return own;
    // Depth is bounded by the parser's nesting limit.
    for (JsonNode child : node.children()) {
        const JsonNode found = FindFirstLabelRecursive(child, name);
        if (found.isValid())
            return found;
    }
    return {};
}

} // namespace Json
