#pragma once

#include "data/DeploymentConfig.h"
#include "data/FileDownloader.h"
#include "data/MainExecutor.h"
#include "models/AgentModule.h"
#include "models/AppSettings.h"
#include "models/ErrorDescriber.h"
#include "models/L10nStrings.h"
#include "models/ModuleModel.h"
#include "models/Observable.h"
#include "models/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class AShareDataProvider;
class CashFlowAuditModel;
class DragonTigerTopologyModel;
class DragonTigerWatchModel;
class FinancialHealthModel;
class HeatRadarModel;
class HttpTransport;
class IndustryMatrixModel;
class LimitUpPulseModel;
class MarketResearchStore;
class MarketTrendModel;

// The root state of the application: the persisted settings and the selected module (none shows the
// module grid), the data provider, the trading calendar and the module models. Lives on the main thread for the whole
// process. Every write of the settings, or of the selected module, saves "settings.json" at once.
//
// Building it removes the temporary files that saves of a killed run left in the settings and
// research folders, reads "deployment.json" and "settings.json" (moving an unusable one aside) and
// writes "settings.json"; it touches neither the keychain nor the network.
class AppViewModel : public Observable {
public:
    // What the interface texts say of the market-data service: its host and the vendor's key prefix.
    struct DataSourceNames {
        std::string host;
        std::string keyPrefix;
    };

    // The application's graph over the settings folder `directory`: the settings store on it, the
    // deployment's settings from it, one market-data client over `session` (4 attempts, the key from
    // the keychain or the deployment's default, read only when a request is built), the data service
    // over that client. Models post their results to `main`.
    AppViewModel(const std::filesystem::path& directory, std::shared_ptr<MainExecutor> main,
                 std::shared_ptr<HttpTransport> session);

    // The wiring over given services: builds the trading calendar over `data`, reads the settings, restores the last module (which saves),
    // installs the localised describer in every module model and pushes the module defaults. The
    // data packs download with `downloads`.
    AppViewModel(SettingsStore store, std::shared_ptr<AShareDataProvider> data, std::shared_ptr<MainExecutor> main,
                 DataSourceNames names = {}, FileDownloader::Options downloads = {});

    ~AppViewModel() override;

    const std::optional<AgentModule>& selectedModule() const { return selectedModule_; }
    // Publishes the module, then records it as the settings' last module (which saves).
    void setSelectedModule(std::optional<AgentModule> module);

    const AppSettings& settings() const { return settings_; }
    // Publishes the settings, then saves them. A failed save keeps them in memory and sets
    // settingsSaveError; the next write tries again.
    void setSettings(AppSettings settings);

    // Why the last save of "settings.json" failed, in the language of that moment, naming the file
    // and the reason; none after a good save.
    const std::optional<std::string>& settingsSaveError() const { return settingsSaveError_; }
    // Whether the member was written since the last good save, so that the control which wrote it
    // tells settingsSaveError: the file does not hold that choice.
    bool isUnsaved(SettingsMember member) const;

    // A "settings.json" that could not be used at start and was moved aside (or left alone), until
    // the user has read of it in the window and closes the notice (dismissSettingsSetAside).
    const std::optional<SetAsideFile>& settingsSetAside() const { return settingsSetAside_; }
    void dismissSettingsSetAside();

    // What the window tells of settings that cannot be saved: settingsSaveError, from a failed save
    // until the user closes the notice or a save succeeds, and again only at a failure after a good
    // save. Never while the notice of a kept "settings.json" says that it is not written over.
    std::optional<std::string> settingsSaveNotice() const;
    void dismissSettingsSaveNotice();

    // A "deployment.json" that is there but could not be used, so that requests go out without its
    // address and key, until the user has read of it in the window and closes the notice.
    const std::optional<UnusableDeployment>& unusableDeployment() const { return unusableDeployment_; }
    // That notice's line in the current language; none when there is nothing to tell.
    std::optional<std::string> unusableDeploymentNotice() const;
    void dismissUnusableDeployment();

    // Module defaults. Each changes the settings (which saves) and then the module model concerned;
    // none starts a load. A sector tag or day count outside its options changes nothing; a pool is
    // cleaned, and one without any code changes nothing.
    void setSectorTag(std::string_view tag);
    void setWatchDays(std::int64_t days);
    void setCashFlowPool(const std::vector<std::string>& codes);

    const std::shared_ptr<AShareDataProvider>& data() const { return services_.data; }
    // The one trading calendar of all models; empty until its first use loads it.
    const std::shared_ptr<TradingCalendar>& calendar() const { return services_.calendar; }
    const std::shared_ptr<MainExecutor>& mainExecutor() const { return services_.main; }

    // The module models, one each for the life of the application.
    LimitUpPulseModel& limitUpPulse() const { return *limitUpPulse_; }
    DragonTigerTopologyModel& dragonTigerTopology() const { return *dragonTigerTopology_; }
    HeatRadarModel& heatRadar() const { return *heatRadar_; }
    MarketTrendModel& marketTrend() const { return *marketTrend_; }
    DragonTigerWatchModel& dragonTigerWatch() const { return *dragonTigerWatch_; }
    IndustryMatrixModel& industryMatrix() const { return *industryMatrix_; }
    CashFlowAuditModel& cashFlowAudit() const { return *cashFlowAudit_; }
    FinancialHealthModel& financialHealth() const { return *financialHealth_; }

    // The module models built so far, in AgentModule order.
    std::vector<ModuleModel*> modules() const;

    // The research cache of the market trend and industry matrix models: "research" in the
    // settings folder.
    const std::shared_ptr<MarketResearchStore>& researchStore() const { return researchStore_; }

    // Empties the research cache (MarketTrendModel::clearCache, which tells a failure), then has the
    // industry matrix show what the cache still holds.
    void clearResearchCache();

    // The interface texts of the current language, naming the data source.
    const L10nStrings& interfaceTexts() const;

    // The describer of every module model: the table of the language set at the moment of each
    // failure; the error's own text once this model is gone.
    ErrorDescriber localizedDescriber() const;

private:
    AppViewModel(const std::filesystem::path& directory, std::shared_ptr<MainExecutor> main,
                 std::shared_ptr<HttpTransport> session, const DeploymentConfig& deployment);

    // Publishes and saves the settings, counting `written` (whether or not its value changed) and
    // every changed member as written.
    void writeSettings(AppSettings settings, std::optional<SettingsMember> written);
    void saveSettings();

    SettingsStore store_;
    ModuleModel::Services services_;
    L10nStrings chineseTexts_;
    L10nStrings englishTexts_;
    std::optional<AgentModule> selectedModule_;
    AppSettings settings_;
    std::optional<std::string> settingsSaveError_;
    std::set<SettingsMember> unsaved_;
    std::optional<SetAsideFile> settingsSetAside_;
    bool settingsSaveNoticeClosed_ = false;
    std::optional<UnusableDeployment> unusableDeployment_;
    std::shared_ptr<MarketResearchStore> researchStore_;
    std::shared_ptr<void> lifetime_;
    std::unique_ptr<LimitUpPulseModel> limitUpPulse_;
    std::unique_ptr<DragonTigerTopologyModel> dragonTigerTopology_;
    std::unique_ptr<HeatRadarModel> heatRadar_;
    std::unique_ptr<MarketTrendModel> marketTrend_;
    std::unique_ptr<DragonTigerWatchModel> dragonTigerWatch_;
    std::unique_ptr<IndustryMatrixModel> industryMatrix_;
    std::unique_ptr<CashFlowAuditModel> cashFlowAudit_;
    std::unique_ptr<FinancialHealthModel> financialHealth_;
};

} // namespace vantrel
