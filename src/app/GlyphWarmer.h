#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <chrono>
#include <cstddef>
#include <vector>

namespace vantrel {

struct L10nStrings;

// Loads the glyphs of the interface's fonts before a page first needs them. The first time a font
// measures or paints a glyph, FreeType loads and renders it, and a module's first page, full of
// Chinese names, paid for several hundred of them in the turns that showed it. The warmer draws the
// characters in each font into an image like the window's, a few at a time, so that the advances and
// the rendered glyphs are in the fonts' caches when a page measures and paints them.
class GlyphWarmer {
public:
    struct Job {
        QFont font;
        QString characters;
    };

    // The jobs in the order they are done; `devicePixelRatio` is the window's, so that the glyphs are
    // rendered at the size the window paints them.
    GlyphWarmer(std::vector<Job> jobs, qreal devicePixelRatio);

    // Draws for about `budget` (at least one run of characters); false once every job is done.
    bool warmFor(std::chrono::microseconds budget);

    bool done() const { return job_ >= jobs_.size(); }

private:
    void drawNextRun(QPainter& painter);

    std::vector<Job> jobs_;
    QImage canvas_;
    std::size_t job_ = 0;
    qsizetype next_ = 0;
};

// The distinct characters of `texts`, in the order they first come.
QString distinctCharacters(const QString& texts);

// Printable ASCII, the Chinese punctuation and the full-width forms.
QString commonSymbols();

// The 3,755 characters of the first level of GB 2312, which hold nearly every character of the names
// of stocks, industries and concepts.
QString commonHanzi();

// Every interface text of the table, one after the other.
QString allTexts(const L10nStrings& texts);

} // namespace vantrel
