#pragma once

#include <QPlainTextEdit>

#include <vector>

namespace vantrel {

// The watch-pool editor's text field: plain text that wraps onto at most three lines (a longer text
// scrolls inside), one line when short; Return submits instead of starting a new line.
class PoolTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int maximumLines = 3;

    explicit PoolTextField(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // A new text puts the cursor at its end; the same text leaves the cursor where it is.
    void setText(const QString& text);
    // The lines the field is tall now, 1 to maximumLines.
    int shownLines() const { return shownLines_; }

signals:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The heights of the lines the text takes at the current width.
    std::vector<qreal> wrappedLineHeights() const;
    void fitHeight();

    int shownLines_ = 1;
};

} // namespace vantrel
