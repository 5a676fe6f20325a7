#pragma once

#include <QAbstractTextDocumentLayout>

namespace vantrel {

// Lays a plain-text document out in lines that end where its tokens end (LineLimitedText's lines),
// never inside a name, a tag or a code; with no text width each paragraph stays on one line. The text
// itself is untouched, so what is selected and copied is the text as written. Installed on the
// document of a selectable wrapping label, whose selection and copy then work on these lines.
class TokenBreakDocumentLayout : public QAbstractTextDocumentLayout {
public:
    explicit TokenBreakDocumentLayout(QTextDocument* document);

    // Gives `document` this layout unless it has it already.
    static void install(QTextDocument* document);

    void draw(QPainter* painter, const PaintContext& context) override;
    int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return size_; }
    QRectF frameBoundingRect(QTextFrame* frame) const override;
    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void layOut();

    QSizeF size_;
};

} // namespace vantrel
