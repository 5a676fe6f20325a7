#include "app/GlyphWarmer.h"

#include "models/L10nStrings.h"

#include <QPainter>
#include <QSet>

#include <unicode/ucnv.h>

#include <memory>
#include <string>

namespace vantrel {
namespace {

// Characters drawn in one go: few enough that a run stays well inside a slice.
constexpr qsizetype runLength = 24;

using Clock = std::chrono::steady_clock;

// The cells of the GB 2312 rows from `first` to `last`, as Unicode, without the unassigned ones.
QString gb2312Rows(int first, int last)
{
    std::string bytes;
    for (int row = first; row <= last; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            bytes.push_back(static_cast<char>(row));
            bytes.push_back(static_cast<char>(cell));
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open("GB2312", &status), &ucnv_close);
    if (U_FAILURE(status))
        return {};
    std::u16string decoded(bytes.size(), u'\0');
    const int32_t length = ucnv_toUChars(converter.get(), decoded.data(), static_cast<int32_t>(decoded.size()),
                                         bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    QString characters;
    for (char16_t unit : std::u16string_view(decoded).substr(0, static_cast<std::size_t>(length))) {
        // An unassigned cell decodes to a substitute, or to a character of the private use area.
        const QChar c(unit);
        const QChar::Category category = c.category();
        if (c != QChar::ReplacementCharacter && category != QChar::Other_Control &&
            category != QChar::Other_PrivateUse && category != QChar::Other_NotAssigned)
            characters.append(c);
    }
    return characters;
}

} // namespace

GlyphWarmer::GlyphWarmer(std::vector<Job> jobs, qreal devicePixelRatio)
    : jobs_(std::move(jobs)),
      // The window's own format, so that the glyphs land in the cache its painting reads.
      canvas_(QSize(8, 8) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied)
{
    canvas_.setDevicePixelRatio(devicePixelRatio);
    std::erase_if(jobs_, [](const Job& job) { return job.characters.isEmpty(); });
}

bool GlyphWarmer::warmFor(std::chrono::microseconds budget)
{
    if (done())
        return false;
    const Clock::time_point end = Clock::now() + budget;
    QPainter painter(&canvas_);
    do
        drawNextRun(painter);
    while (!done() && Clock::now() < end);
    return !done();
}

void GlyphWarmer::drawNextRun(QPainter& painter)
{
    const Job& job = jobs_[job_];
    painter.setFont(job.font);
    const QString run = job.characters.mid(next_, runLength);
    // On the canvas's last line: the glyphs are measured, rendered and cached, and all but the first
    // few fall outside the image.
    painter.drawText(QPointF(0, canvas_.deviceIndependentSize().height()), run);
    next_ += runLength;
    if (next_ >= job.characters.size()) {
        next_ = 0;
        ++job_;
    }
}

QString distinctCharacters(const QString& texts)
{
    QString distinct;
    QSet<QChar> seen;
    for (QChar c : texts) {
        if (!c.isSpace() && !c.isSurrogate() && !seen.contains(c)) {
            seen.insert(c);
            distinct.append(c);
        }
    }
    return distinct;
}

QString commonSymbols()
{
    QString symbols;
    for (char16_t c = u'!'; c <= u'~'; ++c)
        symbols.append(QChar(c));
    // Row 1 holds the punctuation and symbols, row 3 the full-width forms; the dash, the middle dot and
    // the ellipsis the interface writes are not all where GB 2312 maps its own.
    const QString interfaceMarks = QStringLiteral("\u2014\u00B7\u2026");
    return distinctCharacters(symbols + gb2312Rows(0xA1, 0xA1) + gb2312Rows(0xA3, 0xA3) + interfaceMarks);
}

QString commonHanzi()
{
    return gb2312Rows(0xB0, 0xD7);
}

QString allTexts(const L10nStrings& texts)
{
    std::string all;
#define VANTREL_APPEND_TEXT(field, chinese, english) all += texts.field;
    VANTREL_L10N_FIELDS(VANTREL_APPEND_TEXT)
#undef VANTREL_APPEND_TEXT
    return QString::fromStdString(all);
}

} // namespace vantrel
