// The texts of tables and fact cards as the window shows them, at both sizes and in both languages: a
// row of column captions, or a column of figures, in one size, a text too long for its column cut short
// with its whole text on hover, never set smaller; a fact's caption that wraps between its facts only,
// each figure kept with its label and unit; a fact's label column as wide as its labels need.

#include "models/AppViewModel.h"
#include "models/IndustryMatrixModel.h"
#include "screens/health/FinancialHealthView.h"
#include "screens/industry/IndustryMatrixView.h"
#include "screens/industry/IndustryRowView.h"
#include "support-qt/PageScroll.h"
#include "support-qt/QtTestHelpers.h"
#include "support-qt/ServedWindow.h"
#include "ui/controls/SectionCard.h"
#include "ui/controls/SmallButton.h"
#include "ui/layout/HorizontalScroller.h"
#include "ui/text/FittedText.h"
#include "ui/text/LineLimitedText.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vantrel {
namespace {

std::string lookName(QSize size, AppLanguage language)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height()) +
        (language == AppLanguage::en ? " en" : " zh");
}

class TableTextsTest : public ::testing::Test, protected testing::ServedWindow {
protected:
    // The module's screen at `size` in `language`, its loads done and its cards all placed; `fill`
    // pressed first where the screen shows nothing before it.
    QWidget* show(AgentModule module, QSize size, AppLanguage language,
                  const std::function<QAbstractButton*(QWidget&)>& fill = {})
    {
        testing::setLanguage(app.viewModel(), language);
        QWidget* screen = open(module, size);
        EXPECT_TRUE(settle([&] { return isAtRest(); }));
        if (fill) {
            QTest::mouseClick(fill(*screen), Qt::LeftButton);
            EXPECT_TRUE(settle([&] { return isAtRest(); }));
        }
        EXPECT_TRUE(testing::pageAtRest(*screen));
        return screen;
    }

    // Scrolls the page, and the sideways strip the widget stands in, until the widget is on show.
    void bringIntoView(QWidget& widget)
    {
        constexpr int pinnedColumn = 150; // the leading column a strip keeps over what scrolls under it
        for (QWidget* above = widget.parentWidget(); above; above = above->parentWidget())
            if (auto* strip = qobject_cast<HorizontalScroller*>(above))
                strip->ensureWidgetVisible(&widget, pinnedColumn, 0);
        testing::pageOf(*screen())->ensureWidgetVisible(&widget);
        QApplication::processEvents();
    }
};

// A column of texts drawn at their own size; those cut short show their whole text on hover.
struct TextColumn {
    const char* what;
    AgentModule module;
    std::function<std::vector<FittedText*>(QWidget& screen)> texts;
    std::function<QAbstractButton*(QWidget&)> fill;
};

std::vector<FittedText*> captionsOf(QWidget& screen, const char* header)
{
    std::vector<FittedText*> captions;
    if (QWidget* row = screen.findChild<QWidget*>(QString::fromLatin1(header)))
        for (FittedText* caption : row->findChildren<FittedText*>())
            captions.push_back(caption);
    return captions;
}

TEST_F(TableTextsTest, ATextTooLongForItsColumnIsCutShortNeverSetSmaller)
{
    const TextColumn columns[] = {
        {"health period captions",
         AgentModule::financialHealth,
         [](QWidget& s) { return captionsOf(s, "periodHeader"); },
         {}},
        {"cash-flow captions",
         AgentModule::cashFlowAudit,
         [](QWidget& s) { return captionsOf(s, "screeningHeader"); },
         {}},
        {"industry pulse column", AgentModule::industryMatrix,
         [](QWidget& s) {
             std::vector<FittedText*> pulses;
             for (IndustryRowView* row : static_cast<IndustryMatrixView&>(s).industryRows())
                 if (row->isVisible())
                     pulses.push_back(row->pulseText());
             return pulses;
         },
         [](QWidget& s) -> QAbstractButton* { return static_cast<IndustryMatrixView&>(s).refreshButton(); }},
    };
    for (const QSize size : testing::windowSizes) {
        for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
            for (const TextColumn& column : columns) {
                SCOPED_TRACE(std::string(column.what) + ", " + lookName(size, language));
                QWidget* screen = show(column.module, size, language, column.fill);
                ASSERT_NE(screen, nullptr);
                const std::vector<FittedText*> texts = column.texts(*screen);
                ASSERT_GE(texts.size(), 2u);
                const int pixelSize = texts.front()->font().pixelSize();
                for (FittedText* text : texts) {
                    const std::string name = text->text().toStdString();
                    EXPECT_EQ(text->font().pixelSize(), pixelSize) << name << ": one size down the column";
                    EXPECT_EQ(text->fittedFont(text->width()).pixelSize(), pixelSize) << name << ": set smaller";
                    if (!text->isShortened())
                        continue;
                    bringIntoView(*text);
                    EXPECT_EQ(testing::windowHoverText(*text, text->rect().center()), text->text())
                        << name << " is cut short: " << text->shownText(text->width()).toStdString();
                }
            }
        }
    }
}

// The facts a caption joins with " · ".
QStringList factsOf(const QString& caption)
{
    return caption.split(QStringLiteral(" \u00B7 "));
}

TEST_F(TableTextsTest, AFactCaptionWrapsBetweenItsFactsAndTheLabelColumnIsAsWideAsItsLabels)
{
    for (const QSize size : testing::windowSizes) {
        for (const AppLanguage language : {AppLanguage::zh, AppLanguage::en}) {
            SCOPED_TRACE(lookName(size, language));
            auto* screen = qobject_cast<FinancialHealthView*>(show(AgentModule::financialHealth, size, language));
            ASSERT_NE(screen, nullptr);
            ASSERT_NE(screen->reportBlock(), nullptr);
            QWidget* grid = screen->reportBlock()->findChild<QWidget*>(QStringLiteral("factGrid"));
            ASSERT_NE(grid, nullptr);
            const auto cards = grid->findChildren<SectionCard*>(Qt::FindDirectChildrenOnly);
            ASSERT_EQ(cards.size(), 4);
            int captions = 0;
            for (SectionCard* card : cards) {
                const std::string title = card->titleText()->text().toStdString();
                const auto rows = card->findChildren<FactRow*>();
                ASSERT_FALSE(rows.empty()) << title;
                int widest = 0;
                for (FactRow* row : rows)
                    widest =
                        std::max(widest, LineLimitedText::oneLineWidth(row->label()->text(), row->label()->font()));
                const int column = std::min(widest, FactRow::widestLabelColumn);
                for (FactRow* row : rows) {
                    const std::string label = row->label()->text().toStdString();
                    EXPECT_EQ(row->label()->width(), column) << title << ", " << label;
                    if (LineLimitedText::oneLineWidth(row->label()->text(), row->label()->font()) <= column)
                        EXPECT_EQ(row->label()->shownLines().size(), 1) << title << ", " << label << " wraps";
                    if (!row->caption())
                        continue;
                    ++captions;
                    const QStringList facts = factsOf(row->caption()->text());
                    const QStringList lines = row->caption()->shownLines();
                    ASSERT_FALSE(lines.isEmpty()) << label;
                    for (QString line : lines) {
                        if (line.endsWith(QStringLiteral(" \u00B7")))
                            line.chop(2);
                        for (const QString& part : factsOf(line))
                            EXPECT_TRUE(facts.contains(part))
                                << label << ": the line \"" << line.toStdString() << "\" splits a fact of \""
                                << row->caption()->text().toStdString() << "\"";
                    }
                }
            }
            EXPECT_GT(captions, 0);
        }
    }
}

} // namespace
} // namespace vantrel
