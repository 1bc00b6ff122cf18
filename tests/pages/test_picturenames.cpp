// Every picture name written in the program's sources names a picture that the
// program's resources hold. The sources are read as text: a name is a string
// literal that fills a picture slot, and a slot is found by its name, so a new
// call, table row or parameter that follows the same naming is checked too:
//  - any argument of Pictures::get or of a function that takes only pictures
//    (setPicture, SetCellPictureName, setPictures, changeicon ...);
//  - an argument whose parameter is declared `picture`, `hoverPicture` or
//    `icon` (the layout tables' button and canvas rows, HelpIcon);
//  - a field declared with one of those names, in a brace initializer of its
//    struct (the toolbar, the side panel's nodes, the list cards' buttons,
//    the overview's on/off button);
//  - what a function named for a picture returns (pictureName, switchPicture).
// A picture named some other way needs its rule here.
#include "platform/widgets/pictures.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

namespace {

struct Token
{
    enum Kind { Ident, String, Punct } kind;
    QString text;
    int line;
};

// The file as identifiers, string literals (their contents) and punctuation;
// comments, character literals, numbers and preprocessor lines are left out.
std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    int line = 1;
    bool lineStart = true;
    const auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == u'\n') {
            ++line, ++i, lineStart = true;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (lineStart && c == u'#') { // a preprocessor line, with its continuations
            while (i < s.size() && !(s[i] == u'\n' && s[i - 1] != u'\\'))
                line += s[i] == u'\n', ++i;
            continue;
        }
        lineStart = false;
        if (s.mid(i, 2) == u"//") {
            while (i < s.size() && s[i] != u'\n')
                ++i;
            continue;
        }
        if (s.mid(i, 2) == u"/*") {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            line += s.mid(i, end - i).count(u'\n');
            i = end + 2;
            continue;
        }
        if (c == u'R' && s.mid(i, 2) == u"R\"") { // raw string: R"delim( ... )delim"
            const qsizetype open = s.indexOf(u'(', i);
            const QString close = u')' + s.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = s.indexOf(close, open);
            out.push_back({Token::String, s.mid(open + 1, end - open - 1), line});
            line += s.mid(i, end - i).count(u'\n');
            i = end + close.size();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < s.size() && s[j] != c)
                j += s[j] == u'\\' ? 2 : 1;
            if (c == u'"')
                out.push_back({Token::String, s.mid(i + 1, j - i - 1), line});
            i = j + 1;
            continue;
        }
        if (c.isDigit()) {
            while (i < s.size() && (identChar(s[i]) || s[i] == u'.'))
                ++i;
            continue;
        }
        if (identChar(c)) {
            qsizetype j = i;
            while (j < s.size() && identChar(s[j]))
                ++j;
            const QString word = s.mid(i, j - i);
            // u"..." and u8"..." are plain literals here.
            if (j < s.size() && s[j] == u'"' &&
                (word == u"u" || word == u"u8" || word == u"U" || word == u"L")) {
                i = j;
                continue;
            }
            out.push_back({Token::Ident, word, line});
            i = j;
            continue;
        }
        if (s.mid(i, 2) == u"::" || s.mid(i, 2) == u"->") {
            out.push_back({Token::Punct, s.mid(i, 2), line});
            i += 2;
            continue;
        }
        out.push_back({Token::Punct, QString(c), line});
        ++i;
    }
    return out;
}

bool isSlotName(const QString &name)
{
    return name == u"picture" || name == u"hoverPicture" || name == u"icon";
}

// A function that takes only pictures: setPicture, SetCellPictureName,
// setPictures, hoverPicture, changeicon ...
bool takesPictures(const QString &function)
{
    static const QRegularExpression named(
        QStringLiteral("^(set|change)?(cell)?(hover)?(picture|pictures|picturename|icon)$"),
        QRegularExpression::CaseInsensitiveOption);
    return named.match(function).hasMatch();
}

// A function whose result is a picture: pictureName, switchPicture ...
bool givesPicture(const QString &function)
{
    return function.contains(u"picture", Qt::CaseInsensitive);
}

// Functions that only turn their argument into a text; a literal given to one
// fills the slot the call itself fills.
bool isWrapper(const QString &function)
{
    static const std::set<QString> wrappers{"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString",
                                            "fromLatin1",     "fromUtf8",      "QStringView"};
    return wrappers.count(function) > 0;
}

enum class Rule { NamedCall, Parameter, Field, Result };

struct Found
{
    QString name;
    QString where;
    Rule rule;
};

class Scanner
{
public:
    void addFile(const QString &path, const QString &text) { m_files.push_back({path, tokenize(text)}); }

    std::vector<Found> run()
    {
        for (const auto &[path, tokens] : m_files)
            walk(path, tokens, false);
        for (const auto &[path, tokens] : m_files)
            walk(path, tokens, true);
        return m_found;
    }

private:
    struct Context
    {
        QChar bracket = u'{'; // '(', '{' or '['
        QString owner;        // '(': the function called or declared; '{': the struct initialized or declared
        bool array = false;   // '{': the rows are structs of `owner`
        bool body = false;    // '{': a function body or a block in one
        bool structBody = false;
        QString function;   // the function whose body (or a block of it) this is
        QString resultType; // that function's result type
        int index = 0;      // commas so far at this level
        bool inReturn = false;
        std::vector<QString> segment; // struct body: the tokens of the current member
        int member = 0;               // struct body: data members so far
    };

    static int matchBack(const std::vector<Token> &t, int close)
    {
        const QString closing = t[close].text;
        const QString opening = closing == u")"   ? QStringLiteral("(")
                                : closing == u"]" ? QStringLiteral("[")
                                                  : QStringLiteral("{");
        for (int depth = 0, i = close; i >= 0; --i) {
            if (t[i].kind != Token::Punct)
                continue;
            depth += t[i].text == closing ? 1 : t[i].text == opening ? -1 : 0;
            if (depth == 0)
                return i;
        }
        return -1;
    }

    // What a '{' at position `at` opens, told by the tokens before it.
    Context braceContext(const std::vector<Token> &t, int at, const std::vector<Context> &stack) const
    {
        Context c;
        const Context *outer = stack.empty() ? nullptr : &stack.back();
        if (outer) {
            c.function = outer->function;
            c.resultType = outer->resultType;
        }
        const auto text = [&](int i) { return i >= 0 ? t[i].text : QString(); };
        int p = at - 1;
        while (p >= 0 && t[p].kind == Token::Ident &&
               (t[p].text == u"const" || t[p].text == u"override" || t[p].text == u"noexcept" ||
                t[p].text == u"final"))
            --p;
        // struct S { / struct S : Base {
        for (int i = at - 1;
             i >= 0 && !(t[i].kind == Token::Punct && QStringLiteral(";{}()=").contains(t[i].text)); --i)
            if (t[i].kind == Token::Ident && (t[i].text == u"struct" || t[i].text == u"class") &&
                i + 1 < at && text(i - 1) != u"enum") {
                c.owner = t[i + 1].text;
                c.structBody = true;
                c.body = false;
                return c;
            }
        if (text(p) == u")") { // a function body, or a statement's block
            const int open = matchBack(t, p);
            int name = open - 1;
            if (name >= 0 && t[name].kind == Token::Ident &&
                !QStringList{"if", "for", "while", "switch", "catch"}.contains(t[name].text)) {
                c.function = t[name].text;
                int type = name - 1;
                if (text(type) == u"::")
                    type -= 2;
                while (type >= 0 && (text(type) == u"*" || text(type) == u"&"))
                    --type;
                c.resultType = type >= 0 && t[type].kind == Token::Ident ? t[type].text : QString();
            } else if (text(name) == u"]") { // a lambda
                c.function.clear();
                c.resultType.clear();
            }
            c.body = true;
            return c;
        }
        if (text(at - 1) == u"return") {
            c.owner = c.resultType;
            return c;
        }
        if (outer && outer->bracket == u'{' && outer->array &&
            (text(at - 1) == u"{" || text(at - 1) == u",")) {
            c.owner = outer->owner;
            return c;
        }
        // A block of statements in a function body.
        if (outer && outer->body &&
            QStringList{";", "{", "}", ":", "else", "do", "try"}.contains(text(at - 1))) {
            c.body = true;
            return c;
        }
        // T name{ / T name = { / T name[] = { / T{
        int q = at - 1;
        if (text(q) == u"=")
            --q;
        if (text(q) == u"]") {
            q = matchBack(t, q) - 1;
            c.array = true;
        }
        if (q >= 0 && t[q].kind == Token::Ident) {
            if (q >= 1 && t[q - 1].kind == Token::Ident && t[q - 1].text != u"return")
                c.owner = t[q - 1].text;
            else if (!c.array)
                c.owner = t[q].text;
        }
        if (c.owner.isEmpty())
            c.array = false;
        return c;
    }

    // Learns the slots from the declarations (learn), or finds the names in them.
    void walk(const QString &path, const std::vector<Token> &t, bool find)
    {
        std::vector<Context> stack;
        for (int i = 0; i < int(t.size()); ++i) {
            const Token &k = t[i];
            // A struct body keeps the tokens of its current member, with the
            // brackets but not what is inside them.
            const bool inStruct = !stack.empty() && stack.back().structBody;
            const QString word = k.kind == Token::String ? QStringLiteral("\"") : k.text;
            if (k.kind == Token::Punct) {
                if (k.text == u"(" || k.text == u"[") {
                    if (inStruct)
                        stack.back().segment.push_back(word);
                    Context c;
                    c.bracket = k.text[0];
                    if (i > 0 && t[i - 1].kind == Token::Ident) {
                        c.owner = t[i - 1].text;
                        if (c.owner == u"get" && i >= 3 && t[i - 2].text == u"::" &&
                            t[i - 3].text == u"Pictures")
                            c.owner = QStringLiteral("Pictures::get");
                    }
                    stack.push_back(c);
                } else if (k.text == u"{") {
                    if (inStruct)
                        stack.back().segment.push_back(word);
                    stack.push_back(braceContext(t, i, stack));
                } else if (k.text == u")" || k.text == u"]" || k.text == u"}") {
                    if (stack.empty())
                        continue;
                    const bool body = stack.back().body;
                    stack.pop_back();
                    if (!stack.empty() && stack.back().structBody) {
                        if (body) // an inline member function ends
                            stack.back().segment.clear();
                        else
                            stack.back().segment.push_back(word);
                    }
                } else if (k.text == u";") {
                    if (!stack.empty())
                        stack.back().inReturn = false;
                    if (inStruct)
                        endMember(stack.back(), find);
                } else {
                    if (k.text == u"," && !stack.empty())
                        ++stack.back().index;
                    if (inStruct)
                        stack.back().segment.push_back(word);
                }
                continue;
            }
            if (inStruct)
                stack.back().segment.push_back(word);
            if (k.kind == Token::Ident) {
                if (k.text == u"return" && !stack.empty())
                    stack.back().inReturn = true;
                else if (!find && isSlotName(k.text))
                    learnParameter(t, i, stack);
                continue;
            }
            if (find)
                check(path, k, stack);
        }
    }

    // `picture` declared as a parameter: `const char *picture,` or `QString picture = {})`.
    void learnParameter(const std::vector<Token> &t, int i, const std::vector<Context> &stack)
    {
        if (stack.empty() || stack.back().bracket != u'(' || stack.back().owner.isEmpty() ||
            i + 1 >= int(t.size()) || i == 0)
            return;
        const QString before = t[i - 1].text, after = t[i + 1].text;
        const bool typed =
            t[i - 1].kind == Token::Ident || before == u"*" || before == u"&" || before == u">";
        if (typed && (after == u"," || after == u")" || after == u"="))
            m_parameters.insert({stack.back().owner, stack.back().index});
    }

    // A member of a struct ends: a data member counts, and one named for a
    // picture is a slot of its struct.
    void endMember(Context &s, bool find)
    {
        std::vector<QString> seg;
        seg.swap(s.segment);
        static const QStringList skipped{"enum",    "using",    "static", "friend",
                                         "typedef", "template", "struct", "class"};
        static const QStringList access{"public", "protected", "private",  "signals",
                                        "slots",  "Q_SLOTS",   "Q_SIGNALS"};
        while (!seg.empty() && access.contains(seg.front()))
            seg.erase(seg.begin(), seg.begin() + ((seg.size() > 1 && seg[1] == u":") ? 2 : 1));
        if (seg.empty() || skipped.contains(seg.front()))
            return;
        // Data members only: a function has a parameter list at its top level.
        int depth = 0;
        std::vector<QString> names;
        bool declarator = true;
        for (size_t i = 0; i < seg.size(); ++i) {
            const QString &w = seg[i];
            if (w == u"(" && depth == 0 && declarator && i > 0 && seg[i - 1] != u">")
                return;
            if (w == u"(" || w == u"{" || w == u"[" || w == u"<")
                ++depth;
            else if (w == u")" || w == u"}" || w == u"]" || w == u">")
                --depth;
            else if (depth == 0 && (w == u"=" || w == u":"))
                declarator = false;
            else if (depth == 0 && w == u",")
                declarator = true, names.push_back({});
            if (depth == 0 && declarator && (w.front().isLetter() || w.front() == u'_')) {
                if (names.empty())
                    names.push_back({});
                names.back() = w;
            }
        }
        for (const QString &name : names) {
            if (!find && isSlotName(name))
                m_fields.insert({s.owner, s.member});
            ++s.member;
        }
    }

    void check(const QString &path, const Token &k, const std::vector<Context> &stack)
    {
        static const QRegularExpression pictureLike(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
        if (!pictureLike.match(k.text).hasMatch())
            return;
        int level = int(stack.size()) - 1;
        while (level >= 0 && stack[level].bracket == u'(' && isWrapper(stack[level].owner))
            --level;
        if (level < 0)
            return;
        const Context &c = stack[level];
        const QString where = path + u':' + QString::number(k.line);
        if (c.bracket == u'(' && (c.owner == u"Pictures::get" || takesPictures(c.owner)))
            m_found.push_back({k.text, where, Rule::NamedCall});
        else if (c.bracket == u'(' && m_parameters.count({c.owner, c.index}))
            m_found.push_back({k.text, where, Rule::Parameter});
        else if (c.bracket == u'{' && !c.body && !c.structBody && m_fields.count({c.owner, c.index}))
            m_found.push_back({k.text, where, Rule::Field});
        else if (c.bracket == u'{' && c.body && c.inReturn && givesPicture(c.function))
            m_found.push_back({k.text, where, Rule::Result});
    }

    std::vector<std::pair<QString, std::vector<Token>>> m_files;
    std::set<std::pair<QString, int>> m_parameters; // function, argument index
    std::set<std::pair<QString, int>> m_fields;     // struct, member index
    std::vector<Found> m_found;
};

} // namespace

TEST(PictureNames, EveryPictureNamedInTheSourcesIsAResource)
{
    const QString sources = QStringLiteral(PLUMORA_TESTS_DIR "/../src");
    Scanner scanner;
    QDirIterator it(sources, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        scanner.addFile(QDir(sources).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    const std::vector<Found> found = scanner.run();

    for (const Found &f : found) {
        EXPECT_FALSE(Pictures::get(f.name).isNull())
            << "no picture \"" << f.name.toStdString() << "\" in the resources, asked at "
            << f.where.toStdString();
    }
    // Each way of naming a picture is still understood: the scan finds the
    // names the program is known to write that way.
    const auto foundAs = [&](const char *name, Rule rule) {
        return std::any_of(found.begin(), found.end(),
                           [&](const Found &f) { return f.name == QLatin1String(name) && f.rule == rule; });
    };
    EXPECT_TRUE(foundAs("on1", Rule::NamedCall));          // the automation switch's button
    EXPECT_TRUE(foundAs("twitter_icon", Rule::Parameter)); // a layout table's button
    EXPECT_TRUE(foundAs("detailsicon", Rule::Field));      // the toolbar
    EXPECT_TRUE(foundAs("remove1", Rule::Field));          // a list card's button
    EXPECT_TRUE(foundAs("login", Rule::Field));            // the overview's on/off button
    EXPECT_TRUE(foundAs("loginfail", Rule::Result));       // an overview row's status picture
    EXPECT_TRUE(foundAs("off", Rule::Field));              // a side-panel node
}
