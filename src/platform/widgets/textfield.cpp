#include "platform/widgets/textfield.h"

#include "platform/textcharacters.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
// The class of characters one mask position takes, or an empty text for a literal.
QString placeClass(QChar c)
{
    switch (c.unicode()) {
    case '#':
    case '9':
        return QStringLiteral("[0-9]");
    case '?':
    case 'L':
        return QStringLiteral("\\p{L}");
    case 'A':
    case 'a':
        return QStringLiteral("[\\p{L}\\p{N}]");
    case '&':
    case 'C':
        return QStringLiteral(".");
    default:
        return {};
    }
}
} // namespace

QString TextField::maskPattern(const QString &mask)
{
    // Split the mask into places (each optional) and literals; a literal is
    // needed only when something after it is typed, so the rest of the mask
    // from a literal on is one optional group.
    struct Token
    {
        QString cls;
        QString literal;
    };
    QList<Token> tokens;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == QLatin1Char('>') || c == QLatin1Char('<'))
            continue; // case conversion: not a place
        if (c == QLatin1Char('\\') && i + 1 < mask.size()) {
            tokens.append({{}, QString(mask[++i])});
            continue;
        }
        const QString cls = placeClass(c);
        tokens.append(cls.isEmpty() ? Token{{}, QString(c)} : Token{cls, {}});
    }
    QString rest;
    for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
        const Token &t = tokens[i];
        if (t.cls.isEmpty()) {
            rest =
                QStringLiteral("(?:") + QRegularExpression::escape(t.literal) + rest + QStringLiteral(")?");
            continue;
        }
        // Runs of the same class read as "up to n".
        qsizetype n = 1;
        while (i - 1 >= 0 && tokens[i - 1].cls == t.cls) {
            ++n;
            --i;
        }
        rest = t.cls + QStringLiteral("{0,%1}").arg(n) + rest;
    }
    return rest;
}

bool TextField::maskAccepts(const QString &mask, const QString &text)
{
    if (mask.isEmpty())
        return true;
    const QRegularExpression re(QRegularExpression::anchoredPattern(maskPattern(mask)));
    return re.match(text).hasMatch();
}

TextField::TextField(QWidget *parent) : QLineEdit(parent)
{
    // Only a field given the application's Edit menu (EditMenu) has a
    // contextual menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void TextField::setMask(const QString &mask)
{
    m_mask = mask;
    delete validator();
    if (mask.isEmpty()) {
        setValidator(nullptr);
        return;
    }
    setValidator(new QRegularExpressionValidator(QRegularExpression(maskPattern(mask)), this));
}

QString TextField::fitted(const QString &insertion) const
{
    if (m_limit <= 0)
        return insertion;
    const QString all = text();
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype end = hasSelectedText() ? selectionEnd() : start;
    return TextCharacters::fitting(all.left(start), insertion, all.mid(end), m_limit);
}

void TextField::insertLimited(const QString &text)
{
    const QString kept = fitted(text);
    if (kept.isEmpty() && !hasSelectedText())
        return;
    insert(kept);
}

void TextField::paste()
{
    if (isReadOnly())
        return;
    insertLimited(QGuiApplication::clipboard()->text());
}

void TextField::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection (X11): cut to the room left, as
    // every other way in. The press has put the cursor where it landed.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        insertLimited(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::keyPressEvent(QKeyEvent *event)
{
    const QString key = event->text();
    if (onKeyDown && !key.isEmpty() && onKeyDown(key.left(1))) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    // Read as a code point: an emoji's first unit alone is no printable character.
    const QList<uint> points = key.toUcs4();
    const bool printable = !points.isEmpty() && QChar::isPrint(char32_t(points.first()));
    if (printable && !isReadOnly() && fitted(key) != key) {
        event->accept(); // full: the key is refused
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent *event)
{
    const QString kept = fitted(event->commitString());
    if (kept != event->commitString()) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(kept, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&cut);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TextField::dropEvent(QDropEvent *event)
{
    if (m_limit <= 0 || isReadOnly() || !event->mimeData()->hasText() || event->source() == this) {
        QLineEdit::dropEvent(event);
        return;
    }
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insertLimited(event->mimeData()->text());
    event->acceptProposedAction();
}
