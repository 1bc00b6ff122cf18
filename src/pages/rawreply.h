#pragma once
// The raw reply screen (Screen::RawReply): the body of the last reply an
// account action chose to show.
#include "pages/page.h"

class QPlainTextEdit;

class RawReplyPage final : public Page
{
    Q_OBJECT
public:
    explicit RawReplyPage(const PageSetup &setup);
    static std::span<const ControlRow> rows(); // rawreply_layout.cpp

    // Replaces the whole text with the reply body (UTF-8).
    void showReply(const QByteArray &body);

    struct Controls
    {
        QPlainTextEdit *replyArea = nullptr;
        void bind(const ControlMap &map); // rawreply_layout.cpp
    } c;
};
