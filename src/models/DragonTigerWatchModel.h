#pragma once

#include "analyzers/DragonTigerWatchReport.h"
#include "data/DragonTigerRecords.h"
#include "models/ModuleModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

// The dragon-tiger institution and hot-money watch: the "all" and "hot_money" boards of each trading
// day of a window ending at the latest list day, fetched one day after another (the two boards of a
// day together) and added up into the watch report. Boards of past days are fetched once and kept
// for the life of the model; the latest boards are fetched again by every load. Lives on the main
// thread; every published field below notifies the observers on each assignment.
class DragonTigerWatchModel : public ModuleModel {
public:
    explicit DragonTigerWatchModel(Services services);
    ~DragonTigerWatchModel() override;

    // The window length in trading days (5 until the application sets it from the settings).
    std::int64_t days() const { return days_; }
    void setDays(std::int64_t days);

    // The report of the last load that reached its end.
    const std::optional<DragonTigerWatchReport>& report() const { return report_; }

    // The seat name and the stock code the screen details; set and cleared by the screen only.
    const std::optional<std::string>& selectedPlayer() const { return selectedPlayer_; }
    void setSelectedPlayer(std::optional<std::string> name);
    const std::optional<std::string>& selectedStock() const { return selectedStock_; }
    void setSelectedStock(std::optional<std::string> thscode);

    // Loads the window of `days` trading days ending at the latest list day; the progress line counts
    // the days ("龙虎榜 2/5"). A day whose boards cannot be fetched is left out without an error.
    void load();

    struct DayBoards {
        DragonTigerData all;
        DragonTigerData hotMoney;
    };
    // Boards per day text; the values are never changed once stored, so a load reads a copy of the map.
    using Cache = std::map<std::string, std::shared_ptr<const DayBoards>, std::less<>>;

private:
    std::int64_t days_ = 5;
    std::optional<DragonTigerWatchReport> report_;
    std::optional<std::string> selectedPlayer_;
    std::optional<std::string> selectedStock_;
    Cache cache_;
};

} // namespace vantrel
