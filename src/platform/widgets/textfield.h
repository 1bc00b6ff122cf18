#pragma once
#include <QLineEdit>
#include <QString>
#include <functional>

// A one-line entry field with the two limits of the layouts:
//
//  - Mask: every "#" or "9" is a place for one digit, which may be left out
//    ("####" takes up to four digits, "999.9" up to three digits, a point and
//    one digit); "?" or "L" takes a letter, "A" or "a" a letter or digit, "&"
//    or "C" any character; "\" takes the next character literally; any other
//    character stands for itself. Typing or pasting what the mask rejects
//    changes nothing.
//  - LimitText: the most characters the user can type or paste (0: no limit),
//    counted as the service and the counters count them (TextCharacters::count:
//    code points after NFC normalization, so "e" with a combining accent is
//    one and a flag two). A paste (Ctrl+V, the Edit menu, the middle
//    button's paste of the selection, a drop, the input method's text) is
//    cut between letters to what fits, so an
//    accent stays with its letter; a combining accent typed after a letter it
//    composes with is taken at the limit. Text set by code is never cut.
//
// KeyDown: a handler that gets each typed key as a one-character text and
// returns true to swallow it. MouseDown, MouseEnter, MouseExit: EventHooks.
// No contextual menu unless the field is given the Edit menu (editmenu.h).
// TextChange: textChanged (raised for typed and code-set text alike).
class TextField final : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    QString mask() const { return m_mask; }
    void setMask(const QString &mask);
    int limitText() const { return m_limit; }
    void setLimitText(int limit) { m_limit = limit < 0 ? 0 : limit; }

    std::function<bool(const QString &key)> onKeyDown;

    // Whether `text` fits `mask` (an empty mask takes everything).
    static bool maskAccepts(const QString &mask, const QString &text);
    // The regular expression a mask stands for.
    static QString maskPattern(const QString &mask);

public slots:
    // Pastes the clipboard's text, cut to the room that LimitText leaves.
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The longest start of `insertion` (cut between letters) that keeps the
    // text within LimitText when it takes the selection's place, or the
    // cursor's; all of it without a limit.
    QString fitted(const QString &insertion) const;
    void insertLimited(const QString &text);

    QString m_mask;
    int m_limit = 0;
};
