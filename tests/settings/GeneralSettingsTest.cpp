/*
 * Drives the general tab through its widgets and compares what the tab shows, what the view model
 * holds and what settings.json contains. The fixture builds the model and the view on first use,
 * so a test that needs stored settings writes them before it first calls view() or viewModel().
 * Picks go in as a button click or as a picker's activated signal; changes from elsewhere go in
 * through the model's setters, and the tab has to follow. The last tests sample painted pixels and
 * put a folder where the settings file belongs.
 */
#include "SettingsFixture.h"

#include "models/DragonTigerWatchModel.h"
#include "models/MarketTrendModel.h"
#include "settings/FormSection.h"
#include "settings/GeneralSettingsView.h"
#include "support-qt/AppFixtures.h"
#include "support-qt/QtTestHelpers.h"
#include "ui/style/Theme.h"
#include "ui/text/ThemedLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace vantrel::testing {
namespace {

using GeneralSettingsTest = SettingsTest;

// The wording expected in one language. conceptRow serves twice: as the second row of the sector
// picker and as the row that must be current.
struct TabTexts {
    AppLanguage language;
    QString languageTitle, defaultsHeader, sectorScope, industry, conceptRow, window;
    QStringList dayRows;
};

QStringList itemTexts(const QComboBox* picker)
{
    QStringList texts;
    for (int index = 0; index < picker->count(); ++index)
        texts << picker->itemText(index);
    return texts;
}

TEST_F(GeneralSettingsTest, ShowsEveryTextInTheChosenLanguage)
{
    const TabTexts cases[] = {
        {AppLanguage::en,
         "Language / 语言",
         "Module defaults",
         "Sector scope",
         "Industries",
         "Concepts",
         "Window",
         {"1 trading days", "3 trading days", "5 trading days", "10 trading days"}},
        {AppLanguage::zh,
         "语言 / Language",
         "模块默认参数",
         "板块口径",
         "行业",
         "概念",
         "回看",
         {"1 个交易日", "3 个交易日", "5 个交易日", "10 个交易日"}},
    };
    GeneralSettingsView* tab = view().generalTab();
    // Selects the second row first, since a picker refilled on a language change could fall back
    // to row 0, and the currentText check below would not notice that if row 0 were the chosen
    // one.
    viewModel().setSectorTag("cn_concept");
    // Both passes use the same tab, so the second shows that texts are replaced in place. Whole
    // row lists are compared, so rows appended instead of replaced would fail too.
    for (const TabTexts& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.language));
        setLanguage(expected.language);
        EXPECT_EQ(tab->languageTitle()->text(), expected.languageTitle);
        // The two buttons name each language in itself, so these texts are the same in both
        // passes.
        EXPECT_EQ(tab->languageButton(0)->text(), "简体中文");
        EXPECT_EQ(tab->languageButton(1)->text(), "English");
        EXPECT_EQ(tab->defaultsSection()->header()->text(), expected.defaultsHeader);
        EXPECT_EQ(tab->sectorScopeTitle()->text(), expected.sectorScope);
        EXPECT_EQ(itemTexts(tab->sectorScopePicker()), QStringList({expected.industry, expected.conceptRow}));
        EXPECT_EQ(tab->sectorScopePicker()->currentText(), expected.conceptRow);
        EXPECT_EQ(tab->watchDaysTitle()->text(), expected.window);
        EXPECT_EQ(itemTexts(tab->watchDaysPicker()), expected.dayRows);
        // No days are stored, so the default of 5 applies: row 2 of 1, 3, 5, 10.
        EXPECT_EQ(tab->watchDaysPicker()->currentIndex(), 2);
    }
}

TEST_F(GeneralSettingsTest, EachPickIsSavedAtOnceAndReachesItsModule)
{
    // Must come before view(), which builds the model from this file. The tab edits neither key,
    // so finding both after a pick shows that a save keeps the settings it did not change.
    writeSettings({{"lastModule", "heatRadar"}, {"cashFlowPool", {"600519.SH"}}});
    GeneralSettingsView* tab = view().generalTab();

    tab->languageButton(1)->click();
    EXPECT_EQ(viewModel().settings().language, AppLanguage::en);
    EXPECT_EQ(savedSettings()["language"], "en");
    EXPECT_EQ(savedSettings()["lastModule"], "heatRadar");
    EXPECT_EQ(savedSettings()["cashFlowPool"], nlohmann::json({"600519.SH"}));

    // Emits the signal Qt sends for a choice made by the user; row 1 stands for cn_concept.
    tab->sectorScopePicker()->activated(1);
    EXPECT_EQ(savedSettings()["sectorTag"], "cn_concept");
    EXPECT_EQ(viewModel().marketTrend().sectorTag(), "cn_concept");

    // Row 3 of 1, 3, 5, 10 is 10 days, the number expected in the file and in the module's model.
    tab->watchDaysPicker()->activated(3);
    EXPECT_EQ(savedSettings()["watchDays"], 10);
    EXPECT_EQ(viewModel().dragonTigerWatch().days(), 10);
    EXPECT_EQ(savedSettings()["language"], "en");
}

TEST_F(GeneralSettingsTest, OpensOnTheRowsTheStoredSettingsComeDownTo)
{
    struct Case {
        nlohmann::json settings;
        int languageRow, sectorRow, daysRow;
    };
    // The second case stores values the tab does not offer: "fr", "concept" and 7 days. Each falls
    // back to its default, so the rows are 0, 0 and 2, the same as for the empty object in the
    // third case.
    const Case cases[] = {
        {{{"language", "en"}, {"sectorTag", "cn_concept"}, {"watchDays", 1}}, 1, 1, 0},
        {{{"language", "fr"}, {"sectorTag", "concept"}, {"watchDays", 7}}, 0, 0, 2},
        {nlohmann::json::object(), 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.dump());
        // A harness builds its model and view once and keeps them, so each case needs its own to
        // be read from its own file.
        SettingsHarness fresh;
        fresh.writeSettings(c.settings);
        GeneralSettingsView* tab = fresh.view().generalTab();
        EXPECT_TRUE(tab->languageButton(c.languageRow)->isChecked());
        EXPECT_FALSE(tab->languageButton(1 - c.languageRow)->isChecked());
        EXPECT_EQ(tab->sectorScopePicker()->currentIndex(), c.sectorRow);
        EXPECT_EQ(tab->watchDaysPicker()->currentIndex(), c.daysRow);
    }
}

TEST_F(GeneralSettingsTest, FollowsDefaultsChangedOnTheScreens)
{
    // The tab is built before the setters run, so the rows below can be right only if it follows
    // the model afterwards.
    GeneralSettingsView* tab = view().generalTab();
    viewModel().setWatchDays(3);
    viewModel().setSectorTag("cn_concept");
    EXPECT_EQ(tab->watchDaysPicker()->currentIndex(), 1);
    EXPECT_EQ(tab->sectorScopePicker()->currentIndex(), 1);
    viewModel().setWatchDays(4); // not an option: nothing changes
    EXPECT_EQ(tab->watchDaysPicker()->currentIndex(), 1);
}

// The largest difference of one colour channel.
int channelDistance(const QColor& a, const QColor& b)
{
    // For example, (10, 10, 10) against (10, 80, 30) gives 0, 70 and 20, so the distance is 70.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(GeneralSettingsTest, LanguageRingsStandOutFromTheirCardInBothAppearances)
{
    GeneralSettingsView* tab = view().generalTab();
    for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
        SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
        ScopedAppearance scoped(appearance);
        QRadioButton& button = *tab->languageButton(1);
        const QImage image = render(button);
        QStyleOptionButton option;
        option.initFrom(&button);
        // Asking the button's own style where the indicator lies spares the test any fixed
        // coordinates. The pixel in the middle of its top edge is then taken as the ring's colour.
        const QRect indicator = button.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button);
        const QColor ring = image.pixelColor(indicator.center().x(), indicator.top());
        EXPECT_GE(channelDistance(ring, Theme::color(ThemeColor::surface)), 60) << ring.name().toStdString();
        EXPECT_EQ(button.palette().color(QPalette::WindowText), Theme::color(ThemeColor::text))
            << "the rest of the buttons' colours follow the appearance";
    }
}

TEST_F(GeneralSettingsTest, APickHoldsAndTheFailureIsToldWhenTheSettingsCannotBeSaved)
{
    // Built before the file's place is taken, so that the trouble first shows when a pick is saved
    // and not while the settings load.
    GeneralSettingsView* tab = view().generalTab();
    // A folder in the file's place makes every save fail, whoever runs the test.
    std::filesystem::remove(folder / "settings.json");
    // The inner folder keeps settings.json from being empty, so neither a plain remove nor a
    // rename over it can succeed. It is looked for again below to show that the failed saves
    // deleted nothing.
    std::filesystem::create_directories(folder / "settings.json" / "kept");

    tab->watchDaysPicker()->activated(3);
    tab->languageButton(1)->click();
    EXPECT_EQ(viewModel().settings().watchDays, 10);
    EXPECT_EQ(viewModel().dragonTigerWatch().days(), 10);
    EXPECT_EQ(tab->watchDaysPicker()->currentIndex(), 3);
    // The English title shows that the language pick took effect although it could not be saved;
    // the failure text below is expected in English for the same reason.
    EXPECT_EQ(tab->watchDaysTitle()->text(), "Window");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "settings.json" / "kept"));

    auto* line = tab->findChild<ThemedLabel*>(QStringLiteral("settingsSaveFailure"));
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text().toStdString(),
              "Settings could not be written to " + (folder / "settings.json").string() +
                  ": a folder of that name stands in its place. Changes apply until the "
                  "program quits and are lost then");
    view().resize(760, 520);
    view().show();
    inEveryLook(viewModel(), [&](const QString& look) {
        QApplication::processEvents();
        saveScreenshot(view(), "settings-save-failure-" + look);
    });

    std::filesystem::remove_all(folder / "settings.json");
    // With the folder gone this pick can be saved. The save also carries the 10 days picked while
    // saving failed, which the last check reads from the file.
    tab->sectorScopePicker()->activated(1);
    EXPECT_TRUE(line->isHidden()) << "gone with the next save that succeeds";
    EXPECT_EQ(savedSettings()["watchDays"], 10);
}

} // namespace
} // namespace vantrel::testing
