#pragma once
// A UserMessages presenter for tests: it shows nothing, appends each message's
// text to `told` (and each question to `asked` as "title | text"), runs a non-blocking
// box's `dismissed` at once unless told to keep it, and answers questions with
// `answer`. It is the presenter while it lives and puts the one before back.
#include "platform/usermessages.h"

#include <QStringList>

#include <optional>

class MessageRecorder final : public UserMessages::Presenter
{
public:
    explicit MessageRecorder(QStringList &told) : m_told(told), m_before(UserMessages::setPresenter(this)) {}
    ~MessageRecorder() override { UserMessages::setPresenter(m_before); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    // The text of each box that does not block gets this in front of it
    // (tests that tell the two kinds apart in one list).
    QString modelessPrefix;
    bool dismissAtOnce = true;
    bool answer = false;
    QStringList asked;
    // Runs with each message's text as it is told.
    std::function<void(const QString &text)> onShow;

    void show(QObject *, const QString &text, bool modal, std::function<void()> dismissed) override
    {
        m_told.append(modal ? text : modelessPrefix + text);
        if (onShow)
            onShow(text);
        if (dismissAtOnce && dismissed)
            dismissed();
    }
    bool ask(QObject *, const QString &title, const QString &text) override
    {
        asked.append(title + QStringLiteral(" | ") + text);
        return answer;
    }

private:
    QStringList &m_told;
    UserMessages::Presenter *m_before;
};
