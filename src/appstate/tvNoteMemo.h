#pragma once
// The memo of a note's header and text, in the note dialog and in a note's quick edit: the
// header is its first displayed row, and what the user types or pastes stops at a length
// limit counted as the stored text counts it (UTF-16 units, CR LF between lines), never
// inside a surrogate pair. Text set by the program is not limited.
#include <QPlainTextEdit>
#include <functional>

class tvNoteMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 4096;

    explicit tvNoteMemo(QWidget* parent = nullptr);

    // The memo's text with CR LF between its lines.
    QString Text() const;
    // Replaces the whole text; lone CR and LF become line ends.
    void SetText(const QString& text);
    // Length of Text().
    int Length() const;
    // The first displayed row of the first line, as the memo wraps it.
    QString FirstRow() const;
    // The caret at the end of the first displayed row.
    void CaretToFirstRowEnd();

    // Join: header, CR LF, and a non-empty text followed by CR LF.
    static QString JoinText(const QString& header, const QString& text);
    // Split of the memo's text at the header's length.
    static QString TextAfterHeader(const QString& whole, int headerLength);

    // OnKeyDown; runs before the memo acts on the key. A handler that sets SwallowKey takes
    // the key: nothing of it reaches the text.
    std::function<void(QKeyEvent*)> KeyDown;
    bool SwallowKey = false;

    // Paste and drop.
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What of `text` still fits in place of the selection.
    QString Fitting(const QString& text) const;
};
