#pragma once
// What a note looks like outside the program: the lines of its text files and of its
// printout, its default file name, the reminder line and the page rectangle. No windows;
// the texts come from the language lists and "now" from the clock.
#include "TDateTime.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class Clock;
class FileReplacer;
class MLanguage;
class MVARS;
class QWidget;
class tvNoteList;
class tvOneNote;

// One printable part of a note as the print-parts dialog left it.
struct mPrintPart {
    int32_t Kind = 0;
    int32_t Position = 0;
    bool Selected = false;
};

namespace NoteExport {

// mPrintPart::Kind.
constexpr int32_t PartHeader = 0, PartText = 1, PartAppear = 2, PartModified = 3;
constexpr int32_t PartCount = 4;

// Texts by number.
constexpr int CaptionTitle = 0;
constexpr int CaptionNotePrefix = 46;
constexpr int CaptionNextStartup = 239;
constexpr int CaptionNeverShown = 240;
constexpr int CaptionOnDesktop = 241;
constexpr int CaptionAppear = 249;
constexpr int CaptionEditing = 343;
constexpr int DialogError = 10;
constexpr int DialogModified = 17;

// The line that ends each part of a printout and, with 27 hyphens, each note of a job.
constexpr const char* PartSeparator = "--";
constexpr const char* NoteSeparator = "---------------------------";

// A file name must fit the file system's 255 bytes with the suffix the save dialog adds.
constexpr int32_t MaxFileNameBytes = 255;
constexpr const char* TextSuffix = ".txt";

QString Caption(const MLanguage* language, int n);
QString Dialog(const MLanguage* language, int n);

// "Note_" and the header without the characters a file name cannot hold, cut between
// characters to fit; empty when nothing but "", "." or ".." would be left.
QString DefaultFileName(const QString& header, const MLanguage* language);

// The note menu's file: header, text, the dated line after a blank, a blank, the title.
QStringList ExportLines(const tvOneNote& note, const MLanguage* language);
// The editor's file; nothing without a line list, and the name is left alone without a place.
void BuildNoteTextLines(const tvNoteList& note, QStringList* lines, QString* fileName, const MLanguage* language);

// When the note shows next, as the notes editor's appear column has it: kind 0..7, time T.
struct tvAppearKind {
    int32_t Kind = -1;
    TDateTime Time = 0.0;
};
tvAppearKind AppearKindOf(const tvNoteList& note, const Clock& clock);
// The column's text of a kind; empty for an unknown kind.
QString AppearText(const tvAppearKind& appear, const MLanguage* language);
// "Appear: " and the text of the note's appear kind.
QString BuildReminderText(const tvNoteList& note, const MLanguage* language, const Clock& clock);

// The selected parts by position; parts with a position outside the list are left out.
void BuildPrintLines(const tvNoteList& note, const std::vector<mPrintPart>& parts, QStringList& lines,
                     const MLanguage* language, const Clock& clock);
// What ends every printed job: a blank, the title and, when it is used, the signature.
QStringList DocumentEnd(const MVARS* vars, const MLanguage* language);

// Left 10 %, top, right and bottom 5 % of a page of width x height printer pixels.
QRect PageRect(int width, int height);

// UTF-8 without a byte-order mark, CR LF after every line; breaks inside a line stay.
QByteArray TextFileBytes(const QStringList& lines);
// Writes a new file beside `path` and renames it over; the old file stays whole on failure,
// and `reason` says why.
bool WriteTextFile(const QString& path, const QStringList& lines, QString* reason, FileReplacer& replacer);
bool WriteTextFile(const QString& path, const QStringList& lines, QString* reason);

// The box of a failed save or print: the error text, what failed and why.
void ShowOutputError(MVARS* vars, QWidget* owner, const QString& what, const QString& reason);

} // namespace NoteExport
