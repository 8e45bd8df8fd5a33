#pragma once
// A journal line as data: what an operation has to say, kept until it is written to the journal
// (Report01::AddJournalLines) or printed by the command line. Each kind is written by the
// journal routine of its name: the head and the end of an operation block, result, message,
// event and notice lines, and error lines, which the window also shows in an error box.

#include <QString>
#include <QStringList>
#include <vector>

namespace Common {

enum class TJournalLineKind { Head, Result, Message, Event, Notice, Error, End };

struct TJournalLine {
    TJournalLineKind Kind = TJournalLineKind::Message;
    QString Text;

    bool operator==(const TJournalLine&) const = default;
};

using TJournalLines = std::vector<TJournalLine>;

// The journal's lines of the list without the lines that carry the time: a head is the line of
// one blank that opens its block and its title, an end its closing text; every other line is its
// text. A text holding line breaks (CR LF, CR or LF) gives several lines, as in the journal.
QStringList JournalTexts(const TJournalLines& lines);

// The text split at its line breaks, as the journal shows it.
QStringList TextLines(const QString& text);

}  // namespace Common
