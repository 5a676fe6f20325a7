/*
 * Holds the settings, the two sets of interface texts and the eight module models, and keeps them
 * in step. The constructors narrow down from a directory to a store and a data service; the last
 * one loads the settings and hands the saved sector, days and pool to their models. Every later
 * change runs through writeSettings(), which notes the members concerned, publishes the settings
 * and saves them. A failed save leaves its message and the unsaved members standing until a save
 * succeeds.
 */
#include "models/AppViewModel.h"

#include "data/DeploymentConfig.h"
#include "data/FileDownloader.h"
#include "data/HttpTransport.h"
#include "data/TolvaClient.h"
#include "data/TolvaDataService.h"
#include "data/TolvaKeyStore.h"
#include "data/TradingCalendar.h"
#include "models/CashFlowAuditModel.h"
#include "models/DragonTigerTopologyModel.h"
#include "models/DragonTigerWatchModel.h"
#include "models/FinancialHealthModel.h"
#include "models/HeatRadarModel.h"
#include "models/IndustryMatrixModel.h"
#include "models/LimitUpPulseModel.h"
#include "models/MarketTrendModel.h"

namespace vantrel {
namespace {

constexpr int clientAttempts = 4;

// The host of an http(s) address: the authority without user information and port.
std::string hostOf(std::string_view url)
{
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos)
        return {};
    auto authority = url.substr(schemeEnd + 3);
    // Each step narrows the authority: "u@host:8080/x" becomes "u@host:8080", then "host:8080",
    // and finally "host".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    // A bracketed IPv6 address contains colons, so it has to be taken whole before the port is cut
    // at a colon. Without a closing bracket, npos + 1 wraps to 0 and the host is empty.
    if (authority.starts_with('['))
        return std::string(authority.substr(0, authority.find(']') + 1));
    return std::string(authority.substr(0, authority.find(':')));
}

std::shared_ptr<AShareDataProvider> makeDataService(const DeploymentConfig& deployment,
                                                    std::shared_ptr<HttpTransport> session)
{
    return std::make_shared<TolvaDataService>(TolvaClient(
        std::move(session), deployment.baseURL(), TolvaKeyStore::provider(deployment.defaultAPIKey), clientAttempts));
}

// The settings as the start finds them, once the temporaries of killed saves are gone.
AppSettings settingsAtStart(SettingsStore& store)
{
    store.removeStaleTemporaries();
    return store.loadSettings();
}

// The research cache, rid of the temporaries of killed saves before anything measures it.
std::shared_ptr<MarketResearchStore> researchStoreAtStart(const std::filesystem::path& settingsDirectory)
{
    auto store = std::make_shared<MarketResearchStore>(settingsDirectory / MarketResearchStore::folderName);
    store->removeStaleTemporaries();
    return store;
}

} // namespace

AppViewModel::AppViewModel(const std::filesystem::path& directory, std::shared_ptr<MainExecutor> main,
                           std::shared_ptr<HttpTransport> session)
    : AppViewModel(directory, std::move(main), std::move(session), DeploymentConfig::load(directory))
{}

AppViewModel::AppViewModel(const std::filesystem::path& directory, std::shared_ptr<MainExecutor> main,
                           std::shared_ptr<HttpTransport> session, const DeploymentConfig& deployment)
    : AppViewModel(SettingsStore(directory), makeDataService(deployment, std::move(session)), std::move(main),
                   DataSourceNames{hostOf(deployment.baseURL()), deployment.apiKeyPrefix.value_or("")},
                   FileDownloader::Options{.extraCaFile = deployment.downloadCAFile})
{
    // Assigned in the body because a delegating constructor cannot initialise members itself.
    unusableDeployment_ = deployment.unusable;
}

// Members are initialised in the order the class declares them, not the order of this list. store_
// must precede settings_, settingsSetAside_ and researchStore_; services_ must precede the models,
// and researchStore_ the two models that share it.
AppViewModel::AppViewModel(SettingsStore store, std::shared_ptr<AShareDataProvider> data,
                           std::shared_ptr<MainExecutor> main, DataSourceNames names, FileDownloader::Options downloads)
    : store_(std::move(store)), services_{data, std::make_shared<TradingCalendar>(data, main), main},
      chineseTexts_(L10nStrings::zh().withDataSource(names.host, names.keyPrefix)),
      englishTexts_(L10nStrings::en().withDataSource(names.host, names.keyPrefix)), settings_(settingsAtStart(store_)),
      settingsSetAside_(store_.setAside()), researchStore_(researchStoreAtStart(store_.directory())),
      lifetime_(std::make_shared<int>(0)), limitUpPulse_(std::make_unique<LimitUpPulseModel>(services_)),
      dragonTigerTopology_(std::make_unique<DragonTigerTopologyModel>(services_)),
      heatRadar_(std::make_unique<HeatRadarModel>(services_)),
      marketTrend_(std::make_unique<MarketTrendModel>(services_, researchStore_,
                                                      std::make_shared<FileDownloader>(std::move(downloads)))),
      dragonTigerWatch_(std::make_unique<DragonTigerWatchModel>(services_)),
      industryMatrix_(std::make_unique<IndustryMatrixModel>(services_, researchStore_)),
      cashFlowAudit_(std::make_unique<CashFlowAuditModel>(services_)),
      financialHealth_(std::make_unique<FinancialHealthModel>(services_))
{
    // A kept file's notice already says that nothing will be written over it.
    settingsSaveNoticeClosed_ = settingsSetAside_ && !settingsSetAside_->movedTo;
    // This goes through writeSettings(), so a save is already attempted during construction. If it
    // succeeds, it resets the notice flag set just above; if it fails, the flag stays as it is.
    setSelectedModule(settings_.lastModule);
    for (auto* model : modules())
        model->setDescribe(localizedDescriber());
    marketTrend_->setSectorTag(settings_.sectorTag);
    dragonTigerWatch_->setDays(settings_.watchDays);
    cashFlowAudit_->setPool(settings_.cashFlowPool);
}

// Defined here because the unique_ptr members need the complete model types to delete them, and
// this is where their headers are included.
AppViewModel::~AppViewModel() = default;

void AppViewModel::setSelectedModule(std::optional<AgentModule> module)
{
    assign(selectedModule_, module);
    // A changed copy is passed on, so that writeSettings() can still compare it with the current
    // settings.
    auto settings = settings_;
    settings.lastModule = module;
    writeSettings(std::move(settings), SettingsMember::lastModule);
}

void AppViewModel::setSettings(AppSettings settings)
{
    // With no member named, only those whose values differ are marked as unsaved.
    writeSettings(std::move(settings), std::nullopt);
}

void AppViewModel::writeSettings(AppSettings settings, std::optional<SettingsMember> written)
{
    // The comparison must come before settings_ is replaced, or nothing would differ. Members from
    // earlier failed saves stay in the set.
    for (const SettingsMember member : AppSettings::changedMembers(settings_, settings))
        unsaved_.insert(member);
    // Marked even when the value is unchanged, so choosing the same value again counts as a write
    // that may fail.
    if (written)
        unsaved_.insert(*written);
    assign(settings_, std::move(settings));
    saveSettings();
}

void AppViewModel::saveSettings()
{
    // Stays empty when the save succeeds, which then also removes an earlier error below.
    std::optional<std::string> failure;
    try {
        store_.saveSettings(settings_);
    } catch (...) {
        // The message is built inside the handler because std::current_exception() gives the
        // failure only there. Nothing thrown by the store leaves this method, so callers go on to
        // update their models.
        const L10nStrings& texts = interfaceTexts();
        const std::string file = (store_.directory() / SettingsStore::fileName).string();
        failure = L10nStrings::fill(texts.settingsSaveFailedFormat,
                                    {file, texts.describeWriteFailure(std::current_exception())});
    }
    // The whole of settings_ was written, so members left over from earlier failures are saved as
    // well. Resetting the flag lets the next failure show its notice.
    if (!failure) {
        unsaved_.clear();
        settingsSaveNoticeClosed_ = false;
    }
    // The settings' own change was published just before: observers heard of what was written then.
    if (failure != settingsSaveError_)
        assign(settingsSaveError_, std::move(failure));
}

bool AppViewModel::isUnsaved(SettingsMember member) const
{
    // unsaved_ is filled before the save is tried, so membership alone does not mean failure; an
    // error must stand too.
    return settingsSaveError_ && unsaved_.contains(member);
}

void AppViewModel::dismissSettingsSetAside()
{
    assign(settingsSetAside_, std::nullopt);
}

std::optional<std::string> AppViewModel::settingsSaveNotice() const
{
    // Closing hides only the notice: settingsSaveError_ stays, so isUnsaved() keeps answering.
    // Further failures remain hidden until a save succeeds.
    if (settingsSaveNoticeClosed_)
        return std::nullopt;
    return settingsSaveError_;
}

void AppViewModel::dismissSettingsSaveNotice()
{
    assign(settingsSaveNoticeClosed_, true);
}

std::optional<std::string> AppViewModel::unusableDeploymentNotice() const
{
    if (!unusableDeployment_)
        return std::nullopt;
    const L10nStrings& texts = interfaceTexts();
    const auto& readFailure = unusableDeployment_->readFailure;
    // A recorded read failure explains itself; without one the file is reported as damaged.
    const std::string reason =
        readFailure ? texts.fileFailureReason(*readFailure, FileUse::read) : texts.deploymentDamaged;
    return L10nStrings::fill(texts.deploymentUnusableFormat, {unusableDeployment_->file.string(), reason});
}

void AppViewModel::dismissUnusableDeployment()
{
    assign(unusableDeployment_, std::nullopt);
}

void AppViewModel::clearResearchCache()
{
    // Both models were given the same research store, so the reload has to follow the clearing to
    // reflect it.
    marketTrend_->clearCache();
    industryMatrix_->reloadFromCache();
}

void AppViewModel::setSectorTag(std::string_view tag)
{
    // An unknown tag changes neither the settings nor the model.
    if (!AppSettings::isSectorTag(tag))
        return;
    auto settings = settings_;
    settings.sectorTag = std::string(tag);
    writeSettings(std::move(settings), SettingsMember::sectorTag);
    marketTrend_->setSectorTag(tag);
}

void AppViewModel::setWatchDays(std::int64_t days)
{
    if (!AppSettings::isWatchDayOption(days))
        return;
    auto settings = settings_;
    settings.watchDays = days;
    writeSettings(std::move(settings), SettingsMember::watchDays);
    // The model gets the new days even if the save failed, since the choice holds for this run.
    dragonTigerWatch_->setDays(days);
}

void AppViewModel::setCashFlowPool(const std::vector<std::string>& codes)
{
    // Of 25 distinct valid codes the first 20 are kept.
    auto pool = AppSettings::cleanPool(codes);
    if (pool.empty())
        return; // the saved pool stays; the defaults are only for a stored pool that is damaged or absent
    auto settings = settings_;
    settings.cashFlowPool = std::move(pool);
    writeSettings(std::move(settings), SettingsMember::cashFlowPool);
    // `pool` has been moved from, so the model gets the list from settings_.
    cashFlowAudit_->setPool(settings_.cashFlowPool);
}

std::vector<ModuleModel*> AppViewModel::modules() const
{
    // The same order as allAgentModules. The pointers do not own the models and are valid only as
    // long as this object.
    return {limitUpPulse_.get(),     dragonTigerTopology_.get(), heatRadar_.get(),     marketTrend_.get(),
            dragonTigerWatch_.get(), industryMatrix_.get(),      cashFlowAudit_.get(), financialHealth_.get()};
}

const L10nStrings& AppViewModel::interfaceTexts() const
{
    return settings_.language == AppLanguage::en ? englishTexts_ : chineseTexts_;
}

ErrorDescriber AppViewModel::localizedDescriber() const
{
    // The describer may outlive this object. It holds only a weak reference to lifetime_, which
    // expires with the object, and tests it before touching `this`. The texts are chosen at each
    // call, so a language change applies to describers already handed out.
    return [this, alive = std::weak_ptr<void>(lifetime_)](const std::exception_ptr& error) {
        if (alive.expired())
            return describeErrorPlainly(error);
        return interfaceTexts().describe(error);
    };
}

} // namespace vantrel
