#pragma once

#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/text/KeptLines.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace vantrel {

// Plain text wrapped at word (or, for Chinese, character) boundaries onto at most `maximumLines`
// lines; what does not fit ends the last line with an ellipsis, the whole text then shown on hover. A line
// ends where a token (a word, a number, a code) ends wherever the line has such a place. Its height
// follows its width.
class LineLimitedText : public QWidget {
    Q_OBJECT
public:
    // As many lines as the text needs.
    static constexpr int unlimited = std::numeric_limits<int>::max();

    LineLimitedText(QString text, TextStyle style, Tint color, int maximumLines, QWidget* parent = nullptr);

    // The least width at which `text` in `font` takes one line, as its lines are broken.
    static int oneLineWidth(const QString& text, const QFont& font);
    // The lines the text takes in `font` at `width`, the last one cut with "…" when text is left over.
    static QStringList layoutLines(const QString& text, const QFont& font, int width, int maximumLines);
    // Where each of at most `maximumLines` lines of `text` in `font` at `width` starts: a line runs to
    // where the next one starts, its blanks included.
    static std::vector<qsizetype> lineStarts(const QString& text, const QFont& font, int width, int maximumLines);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    Tint color() const { return color_; }
    void setColor(Tint color);
    // Where each line sits across the width: the leading edge unless told otherwise.
    void setAlignment(Qt::Alignment alignment);
    QStringList shownLines() const { return linesAt(width()); }
    // Whether the lines at the current width leave part of the text out.
    bool isShortened() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The lines at `width`; a layout pass asks for the height at a few widths, each paint for the
    // lines at its own, and wrapping shapes the whole text: the lines of the last few widths are kept.
    const QStringList& linesAt(int width) const;
    // The width of the text on one line, kept until the text or font changes.
    int naturalWidth() const;

    QString text_;
    Tint color_;
    int maximumLines_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    mutable KeptLines lines_;
    mutable std::optional<int> naturalWidth_;
};

} // namespace vantrel
