#pragma once

#include "ui/style/TextStyles.h"
#include "ui/style/Theme.h"
#include "ui/text/KeptLines.h"
#include "ui/text/ShapedLine.h"

#include <QFont>
#include <QLabel>
#include <QStringList>

#include <optional>

class QTextDocument;

namespace vantrel {

// A label in one text style and theme colour. Its text is always plain text: names, reasons and tags
// from the market-data API are shown exactly as they come, never interpreted as markup.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    ThemedLabel(TextStyle style, Tint color, QWidget* parent = nullptr);
    ThemedLabel(const QString& text, TextStyle style, Tint color, QWidget* parent = nullptr);

    void setColor(Tint color);
    Tint color() const { return color_; }
    // Lets the label wrap onto as many lines as it needs at the width it gets. A line ends where a
    // token ends (LineLimitedText's rule), never inside a name, a tag or a code.
    void setWrapping(bool wrapping);
    // Lets the user select the text with the mouse and copy it as written; wrapped, it keeps the
    // lines setWrapping gives.
    void setSelectable(bool selectable);

    // The lines the text stands on at the current width: one a paragraph unless it wraps.
    QStringList shownLines() const;

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor();
    // A plain, enabled, unframed line: drawn from kept glyphs instead of being laid out on every paint.
    bool isOneLine() const;
    // A plain, unframed, unselectable wrapping text: broken into lines here rather than by QLabel.
    bool isWrappedPlainText() const;
    // The lines of the text at a width of the contents, each paragraph broken where its tokens end.
    const QStringList& wrappedLines(int width) const;
    int marginsAround() const;
    // The document QLabel keeps selectable wrapping text in, given lines that end where tokens end;
    // none for other text.
    QTextDocument* selectableDocument() const;

    Tint color_;
    std::optional<ShapedLine> line_;
    // The text and font the kept lines were broken for, and the lines at the last few widths.
    mutable QString wrappedText_;
    mutable QFont wrappedFont_;
    mutable KeptLines wrapped_;
};

} // namespace vantrel
