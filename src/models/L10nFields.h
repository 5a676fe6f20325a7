#pragma once

// The interface texts: one row per field of L10nStrings, in declaration order, with its Chinese and
// its English text. "%d" stands for an integer and "%@" for a text (L10nStrings::fill); any other
// "%" is literal. The three data-source rows take the service's host or the vendor's key prefix
// through "%@" (L10nStrings::withDataSource).
//
// X(field, chinese, english)
// clang-format off
#define VANTREL_L10N_FIELDS(X) \
    X(appName, "Vantrel", "Vantrel") \
    X(appTagline, "涨停情绪 · 龙虎榜资金 · 热度雷达 · 行业强度 · 财务体检", "Limit-up sentiment · Dragon-tiger flows · Heat radar · Industry strength · Financial check-up") \
    X(dataSourceBadge, "数据:同花顺金融数据 API", "Data: Tonghuashun financial data API") \
    X(copyReport, "复制报告", "Copy report") \
    X(moduleDefaultsHeader, "模块默认参数", "Module defaults") \
    X(sectorScopeLabel, "板块口径", "Sector scope") \
    X(modulesHeader, "盘面模块", "Market modules") \
    X(cancel, "取消", "Cancel") \
    X(save, "保存", "Save") \
    X(settingsHelp, "设置 Ctrl+,", "Settings Ctrl+,") \
    X(settingsTitle, "设置", "Settings") \
    X(copied, "已复制", "Copied") \
    X(copyCode, "复制代码", "Copy code") \
    X(copyName, "复制名称", "Copy name") \
    X(aShareSymbolHint, "如 600519、000001、300750", "e.g. 600519, 000001, 300750") \
    X(settingsGeneral, "通用", "General") \
    X(settingsData, "数据源", "Data Source") \
    X(languageLabel, "语言 / Language", "Language / 语言") \
    X(dataKeyHeader, "同花顺金融数据 API Key(%@)", "Tonghuashun financial data API key (%@)") \
    X(dataKeyPlaceholder, "%@…", "%@… (paste your key)") \
    X(dataKeyUsingBuiltIn, "当前使用内置 Key;填写后以你自己的 Key 为准,存系统钥匙串", "Using the built-in key; enter your own to override (stored in the Keychain)") \
    X(dataKeyUsingCustom, "当前使用自定义 Key(系统钥匙串)", "Using your custom key (Keychain)") \
    X(dataKeyReset, "恢复内置 Key", "Restore built-in key") \
    X(dataKeyTest, "测试连接", "Test connection") \
    X(dataKeyTestOKFormat, "连接正常:交易日历 %d 天", "Connected: %d trading days in calendar") \
    X(dataKeyFooter, "所有盘面数据(涨停、龙虎榜、热榜、指数、K 线)来自同花顺金融数据 API;本地缓存只存行情,不存密钥。", "All market data (limit-up, dragon-tiger, hot lists, indices, K-lines) comes from the Tonghuashun data API; the local cache holds prices only, never keys.") \
    X(dataKeySaveFailed, "Key 未能存入系统钥匙串(钥匙串已锁定或不可用)", "The key could not be stored in the keyring (locked or unavailable)") \
    X(dataKeyRemoveFailed, "Key 未能从系统钥匙串删除(钥匙串已锁定或不可用)", "The key could not be removed from the keyring (locked or unavailable)") \
    X(dataKeyChecking, "正在读取系统钥匙串…", "Reading the keyring…") \
    X(dataKeyUnreadable, "钥匙串已锁定或不可用,读不到已保存的 Key,请求暂用内置 Key", "The keyring is locked or unavailable: the saved key cannot be read, so requests use the built-in key for now") \
    X(dataKeyTesting, "正在测试连接…", "Testing the connection…") \
    X(dataKeyTestEmptyCalendar, "连接异常:数据服务返回的交易日历为空(0 天)", "Connection not usable: the data service returned an empty trading calendar (0 days)") \
    X(alreadyRunningFormat, "Vantrel 已在运行(设置文件夹 %@),请使用已打开的窗口", "Vantrel is already running on the settings folder %@; use the window that is open") \
    X(settingsSaveFailedFormat, "设置未能写入 %@:%@。更改在本次运行中有效,重启后会丢失", "Settings could not be written to %@: %@. Changes apply until the program quits and are lost then") \
    X(writeNoPermission, "没有写入权限", "no permission to write there") \
    X(writeFolderInPlace, "同名位置是一个文件夹", "a folder of that name stands in its place") \
    X(writeDiskFull, "磁盘空间不足", "not enough disk space") \
    X(readNoPermission, "没有读取权限", "no permission to read it") \
    X(fileTooLarge, "文件过大", "the file is too large") \
    X(fileNotAFolder, "有一个文件占着文件夹的位置", "a file stands where a folder should be") \
    X(fileNotRegular, "那里不是普通文件", "what stands there is not a regular file") \
    X(fileMissing, "文件或文件夹不存在", "no such file or folder") \
    X(fileKept, "那里已有文件,没有覆盖", "a file already there was not overwritten") \
    X(fileDiskError, "磁盘读写出错", "the disk reported a read or write error") \
    X(fileNameTooLong, "名称过长", "the name is too long") \
    X(fileLinkLoop, "符号链接层数过多", "too many levels of symbolic links") \
    X(fileNoMemory, "内存不足", "not enough memory") \
    X(fileFolderNotEmpty, "文件夹不是空的", "the folder is not empty") \
    X(fileBusy, "正被占用", "it is in use") \
    X(fileSystemErrorFormat, "系统错误 %d", "system error %d") \
    X(fileCreateFolderFormat, "无法创建文件夹 %@:%@", "Could not create the folder %@: %@") \
    X(fileReadFormat, "无法读取 %@:%@", "Could not read %@: %@") \
    X(fileWriteFormat, "无法写入 %@:%@", "Could not write %@: %@") \
    X(fileMoveAsideFormat, "无法移开 %@:%@", "Could not move %@ out of the way: %@") \
    X(fileClearFormat, "无法清空 %@:%@", "Could not clear %@: %@") \
    X(encodeNonFiniteFormat, "无法编码非有限数值 %@", "Could not encode %@, which is not a finite number") \
    X(encodeNonUtf8Format, "无法编码非 UTF-8 文本 %@", "Could not encode %@, which is not UTF-8 text") \
    X(deploymentUnusableFormat, "%@ 无法读取:%@。请求不带其中的服务地址和默认 Key 发出", "%@ could not be read: %@. Requests go out without its service address and default key") \
    X(deploymentDamaged, "内容不是有效的部署设置", "it holds no valid deployment settings") \
    X(researchCacheFormat, "本地研究缓存 %@", "Local research cache %@") \
    X(clearCache, "清空缓存", "Clear cache") \
    X(clearCacheQuestionFormat, "清空本地研究缓存(%@)?快照与 K 线会在下次刷新时重新下载。", "Clear the local research cache (%@)? Snapshots and K-lines are downloaded again at the next refresh.") \
    X(clearCacheHistoryQuestionFormat, "清空本地研究缓存(%@)?其中 %d 个交易日的市场宽度历史是每天从当天快照累积的,无法重新获取。", "Clear the local research cache (%@)? Its market breadth history (trading days: %d) was built day by day from each day's snapshot and cannot be fetched again.") \
    X(clearCacheConfirm, "清空", "Clear") \
    X(refresh, "刷新", "Reload") \
    X(modulesSubtitle, "数据来自同花顺金融数据 API,分析在本地完成;每个模块的报告可一键复制 · 仅供研究参考,不构成投资建议", "Data from the Tonghuashun financial data API, analyzed locally; every module report can be copied in one click · Research only, not investment advice") \
    X(backToModules, "返回模块列表", "Back to modules") \
    X(viewMenu, "查看", "View") \
    X(hideSidebar, "隐藏侧边栏", "Hide Sidebar") \
    X(showSidebar, "显示侧边栏", "Show Sidebar") \
    X(loading, "正在拉取数据…", "Fetching data…") \
    X(copyError, "复制完整错误信息", "Copy the full error message") \
    X(disclaimer, "仅供研究参考,不构成投资建议", "For research only, not investment advice") \
    X(previousDay, "前一交易日", "Previous trading day") \
    X(nextDay, "后一交易日", "Next trading day") \
    X(today, "今天", "Today") \
    X(noData, "暂无数据", "No data") \
    X(updatedAtFormat, "更新于 %@", "Updated %@") \
    X(stock, "股票", "Stock") \
    X(name, "名称", "Name") \
    X(price, "现价", "Price") \
    X(change, "涨跌幅", "Change") \
    X(reason, "原因", "Reason") \
    X(concepts, "概念", "Concepts") \
    X(netBuy, "净买入", "Net buy") \
    X(buy, "买入", "Buy") \
    X(sell, "卖出", "Sell") \
    X(count, "家数", "Count") \
    X(rank, "排名", "Rank") \
    X(heat, "热度", "Heat") \
    X(showMore, "展开全部", "Show all") \
    X(showLess, "收起", "Show less") \
    X(limitUpPulseName, "涨停情绪市场脉冲", "Limit-Up Sentiment Pulse") \
    X(limitUpPulseSubtitle, "涨停 / 跌停 / 炸板池与连板天梯 → 情绪分、封板率、题材聚类、时间分布", "Limit-up / limit-down / broken pools and the streak ladder → sentiment score, seal rate, theme clusters, timing") \
    X(sentimentScore, "情绪分", "Sentiment") \
    X(limitUpCount, "涨停", "Limit-up") \
    X(limitDownCount, "跌停", "Limit-down") \
    X(breakCount, "炸板", "Broken") \
    X(sealRate, "封板率", "Seal rate") \
    X(firstBoard, "首板", "First board") \
    X(consecutive, "连板", "Streaks") \
    X(highestBoard, "最高板", "Highest") \
    X(earlySeal, "10 点前封板", "Sealed before 10:00") \
    X(sealStrength, "封单强度", "Seal strength") \
    X(totalSeal, "总封单", "Total seal orders") \
    X(boardDistribution, "板位分布", "Board distribution") \
    X(timeDistribution, "涨停时间分布", "Limit-up timing") \
    X(themeClusters, "题材聚类", "Theme clusters") \
    X(leaders, "高度龙头", "Streak leaders") \
    X(topSeals, "封单最强", "Strongest seals") \
    X(ladderTrend, "连板天梯 · 近 30 日", "Streak ladder · last 30 days") \
    X(ladderHeight, "高度", "Height") \
    X(ladderCount, "连板家数", "Streak count") \
    X(promotionRate, "晋级率", "Promotion rate") \
    X(limitUpTime, "涨停时间", "Sealed at") \
    X(sealMoney, "封单", "Seal") \
    X(openTimes, "开板次数", "Opens") \
    X(boardsFormat, "%d板", "%dB") \
    X(limitUpPool, "涨停池", "Limit-up pool") \
    X(limitBreakPool, "炸板池", "Broken pool") \
    X(limitDownPool, "跌停池", "Limit-down pool") \
    X(dragonTigerTopologyName, "龙虎榜资金流拓扑图", "Dragon-Tiger Flow Topology") \
    X(dragonTigerTopologySubtitle, "游资 / 机构席位 → 股票 → 概念 三层资金流向,线宽即金额,红买绿卖", "Hot-money / institution seats → stocks → concepts; edge width = amount, red buy, green sell") \
    X(topologyPlayers, "席位(游资 / 机构)", "Seats (hot money / institutions)") \
    X(topologyStocks, "上榜股票", "Listed stocks") \
    X(topologyConcepts, "概念聚合", "Concept aggregation") \
    X(topologyHint, "点击节点高亮关联资金流;再次点击取消", "Click a node to highlight its flows; click again to clear") \
    X(topologyNetIn, "净流入", "Net inflow") \
    X(topologyNetOut, "净流出", "Net outflow") \
    X(topologyNodeCountFormat, "%d 个席位 · %d 只股票 · %d 个概念", "%d seats · %d stocks · %d concepts") \
    X(topologyEdges, "最大资金边", "Largest flows") \
    X(heatRadarName, "市场热度与飙升雷达", "Heat & Surge Radar") \
    X(heatRadarSubtitle, "热股榜 × 飙升榜 × 个股异动原因交叉:共振股、飙升股、异动关键词热度", "Hot list × surge list × anomaly reasons: resonance stocks, climbers, keyword heat") \
    X(periodDay, "日榜", "Daily") \
    X(periodHour, "小时榜", "Hourly") \
    X(hotList, "热股榜", "Hot list") \
    X(surgeList, "飙升榜", "Surge list") \
    X(resonance, "热度共振", "Resonance") \
    X(resonanceHint, "同时出现在热股榜与飙升榜", "On both the hot list and the surge list") \
    X(climbers, "排名飙升", "Rank climbers") \
    X(anomalyTags, "异动标签", "Anomaly tags") \
    X(anomalyKeywords, "异动关键词热度", "Anomaly keyword heat") \
    X(anomalyReasons, "个股异动原因", "Anomaly reasons") \
    X(rankTrend, "热榜排名走势", "Hot-list rank history") \
    X(radarHint, "雷达:沿螺旋按热榜排名由内向外展开,点越大热度越高;红点上升,绿点下降;圈点 = 共振;点击看排名走势", "Radar: hot-list rank spirals outward from #1; bigger dot = more heat; red rising, green falling; ringed = resonance; click for rank history") \
    X(rankChange, "排名变化", "Rank change") \
    X(rankRange, "区间", "Range") \
    X(rankRangeDaysFormat, "近 %d 日", "Last %d days") \
    X(heatRadarMethod, "热股榜与飙升榜含义不同,分别展示、不合成单一评分;日榜按自然日、小时榜按最近 1 小时统计;排名变化只是榜单位次差,不构成买卖信号;数据为上游最近一次榜单快照,页面不做实时推送,延迟以上游统计时刻为准", "The hot list and the surge list measure different things and are shown separately, never merged into one score; the daily list is per calendar day, the hourly list covers the last hour; rank change is only a positional difference, not a trading signal; data is the upstream's latest list snapshot with no live push, so latency follows the upstream's statistics time") \
    X(marketTrendName, "zoveveror", "Ruzev Oduzaz Azudo Vuduzaro") \
    X(marketTrendSubtitle, "全市场 5000+ 只快照 + 300+ 板块指数日 K 落本地增量缓存,宽度、轮动、趋势分全本地计算", "5000+ stock snapshot and 300+ sector index K-lines cached locally; breadth, rotation and trend scores computed on-device") \
    X(refreshIncremental, "增量刷新", "Incremental refresh") \
    X(rebuildAll, "全量重建", "Full rebuild") \
    X(sectorIndustry, "行业", "Industries") \
    X(sectorConcept, "概念", "Concepts") \
    X(marketRegime, "大盘状态", "Market regime") \
    X(indicesHeader, "主要指数", "Major indices") \
    X(breadthHeader, "市场宽度", "Market breadth") \
    X(breadthUp, "上涨", "Advancing") \
    X(breadthDown, "下跌", "Declining") \
    X(breadthFlat, "平盘", "Unchanged") \
    X(breadthMedian, "中位涨跌", "Median change") \
    X(breadthTurnover, "总成交额", "Total turnover") \
    X(breadthConcentration, "前 100 只成交占比", "Top-100 turnover share") \
    X(breadthDistribution, "涨跌分布", "Return distribution") \
    X(breadthHistory, "上涨占比历史", "Advancing share history") \
    X(boardsHeader, "各板块", "By board") \
    X(strongestSectors, "最强板块", "Strongest sectors") \
    X(weakestSectors, "最弱板块", "Weakest sectors") \
    X(rotationHeatmap, "板块轮动热力图 · 近 10 日", "Sector rotation heatmap · last 10 days") \
    X(trendScore, "趋势分", "Trend score") \
    X(ret20, "20 日", "20d") \
    X(ret60, "60 日", "60d") \
    X(maAlignment, "均线结构", "MA structure") \
    X(bullishAlignment, "多头排列", "Bullish alignment") \
    X(bearishAlignment, "空头排列", "Bearish alignment") \
    X(mixedAlignment, "均线交织", "Mixed") \
    X(stockResearch, "个股趋势研究", "Single-stock trend research") \
    X(stockResearchHint, "输入代码,拉一年前复权日 K,本地跑趋势 / 风控 / 回测 / GBDT / 因子", "Enter a ticker to pull one year of forward-adjusted daily bars and run trend / risk / backtest / GBDT / factor analysis locally") \
    X(research, "研究", "Research") \
    X(dumpHeader, "全市场 Parquet 数据包", "Full-market Parquet dumps") \
    X(dumpHint, "直接下载同花顺整库导出,用 Python / DuckDB 做离线回测", "Download the whole-market export for offline backtests in Python / DuckDB") \
    X(dump10y, "10 年日 K", "10-year daily K") \
    X(dump10d, "近 10 日日 K", "Last 10 days daily K") \
    X(dumpFactors, "复权因子", "Adjustment factors") \
    X(cacheEmptyHint, "还没有本地数据。点「增量刷新」拉取全市场快照与板块日 K(首次约 1–2 分钟)。", "No local data yet. Click \"Incremental refresh\" to pull the market snapshot and sector K-lines (about 1–2 minutes the first time).") \
    X(topGainers, "涨幅前列", "Top gainers") \
    X(topLosers, "跌幅前列", "Top losers") \
    X(topTurnover, "成交额前列", "Top turnover") \
    X(dragonTigerWatchName, "龙虎榜机构与游资观察", "Institution & Hot-Money Watch") \
    X(dragonTigerWatchSubtitle, "多日龙虎榜聚合:机构净买卖、游资活跃度与偏好、反复上榜的股票", "Multi-day dragon-tiger aggregation: institutional net flows, hot-money activity and preferences, repeat listings") \
    X(watchWindow, "回看", "Window") \
    X(watchDaysFormat, "%d 个交易日", "%d trading days") \
    X(orgNetTotal, "机构合计净买入", "Institutional net buy") \
    X(hotMoneyNetTotal, "游资合计净买入", "Hot-money net buy") \
    X(orgBuys, "机构净买入", "Institutional buying") \
    X(orgSells, "机构净卖出", "Institutional selling") \
    X(activePlayers, "活跃游资", "Active hot money") \
    X(repeatedStocks, "反复上榜", "Repeat listings") \
    X(appearancesFormat, "上榜 %d 次", "%d listings") \
    X(orgCountFormat, "%d 买 / %d 卖", "%d buy / %d sell") \
    X(playerPreference, "偏好概念", "Preferred concepts") \
    X(playerStocks, "操作股票", "Stocks traded") \
    X(dailyRows, "逐日明细", "Daily detail") \
    X(date, "日期", "Date") \
    X(player, "游资", "Seat") \
    X(var95, "单日 VaR 95%", "1-day VaR 95%") \
    X(var99, "单日 VaR 99%", "1-day VaR 99%") \
    X(maxDrawdown, "最大回撤", "Max drawdown") \
    X(annualVol, "年化波动率", "Annualized volatility") \
    X(sixtyDayWindow, "近\u00A060\u00A0日", "60\u00A0d") \
    X(sharpe, "夏普比率", "Sharpe ratio") \
    X(strategyReturn, "策略收益", "Strategy return") \
    X(holdReturn, "买入持有", "Buy & hold") \
    X(annualized, "策略年化", "Strategy annualized") \
    X(tradeCount, "交易次数", "Trades") \
    X(winRate, "胜率", "Win rate") \
    X(strategyCurve, "策略净值", "Strategy equity") \
    X(holdCurve, "买入持有净值", "Buy & hold equity") \
    X(nextDayDirection, "次日方向", "Next-day direction") \
    X(predictedReturn, "预测收益", "Predicted return") \
    X(hitRate, "验证集命中率", "Validation hit rate") \
    X(sampleSplit, "训练/验证样本", "Train/validation samples") \
    X(keyFeatures, "关键特征", "Key features") \
    X(closesCurveFormat, "收盘价(%d 根)", "Close prices (%d bars)") \
    X(bullish, "看涨", "Bullish") \
    X(bearish, "看跌", "Bearish") \
    X(layeredPrefix, "分层", "spread") \
    X(gbdtName, "梯度提升树模型", "Gradient Boosted Trees") \
    X(riskName, "风控模型", "Risk Model") \
    X(factorToolName, "因子挖掘", "Factor Mining") \
    X(backtestName, "历史回测", "Backtest") \
    X(gbdtSubtitle, "原生 GBDT 预测次日涨跌,给出验证集命中率与特征重要性", "Native GBDT predicts next-day direction with validation hit rate and feature importance") \
    X(riskSubtitle, "历史 VaR、最大回撤、年化波动率、夏普比率", "Historical VaR, max drawdown, annualized volatility, Sharpe ratio") \
    X(factorSubtitle, "9 个价格类因子的 IC 检验与多空分层,按预测力排序", "IC test and long-short layering of 9 price factors, ranked by predictive power") \
    X(backtestSubtitle, "双均线交叉策略 vs 买入持有,净值曲线与胜率", "Dual moving-average crossover vs buy & hold, with equity curves and win rate") \
    X(tolvaMissingKey, "缺少同花顺数据 API Key,请在 设置 › 数据源 填写", "Missing Tonghuashun data API key — add one under Settings › Data Source") \
    X(tolvaAPIFormat, "数据接口错误 %d:%@", "Data API error %d: %@") \
    X(tolvaHTTPFormat, "数据服务返回 HTTP %d", "Data service returned HTTP %d") \
    X(tolvaDecodingFormat, "数据解析失败:%@", "Failed to parse data: %@") \
    X(tolvaNetworkFormat, "网络请求失败:%@", "Network request failed: %@") \
    X(tolvaUnauthorized, "同花顺数据 API Key 无效或已过期(2001),请在 设置 › 数据源 更新", "The Tonghuashun data API key is invalid or expired (2001) — update it under Settings › Data Source") \
    X(tolvaForbidden, "当前 API Key 无权访问该数据(2003),请联系 tolva 管理员开通", "This API key has no access to that dataset (2003) — ask the tolva admin to enable it") \
    X(tolvaRateLimited, "数据接口频率超限(4001),稍后再试", "Data API rate limit hit (4001) — try again shortly") \
    X(tolvaNotReady, "该日期数据暂未就绪(3002),换个交易日试试", "Data for that date is not ready yet (3002) — try another trading day") \
    X(tolvaInvalidKey, "已保存的同花顺数据 API Key 无效(含控制字符),请在 设置 › 数据源 重新填写并保存", "The saved Tonghuashun data API key is invalid (it contains a control character) — enter it again under Settings › Data Source and save") \
    X(tolvaOversizedFormat, "数据服务的回应超过 %d MB,已停止接收", "The data service's answer exceeded %d MB; receiving stopped") \
    X(tolvaRepeatedRowsFormat, "数据服务返回了重复行:%@ 的后续分页再次给出 %@,本次结果未采用", "The data service sent repeated rows: a later page of %@ brought %@ again; the result was not used") \
    X(tolvaTooSlowFormat, "数据服务太慢:每秒不到 %d 字节已持续 %d 秒,已停止接收", "The data service is too slow: under %d bytes a second for %d s; receiving stopped") \
    X(downloadNotHttps, "下载链接不是 https 地址", "The download link is not an https address") \
    X(downloadEmpty, "下载到的文件是空的,未保存", "The downloaded file is empty; nothing was saved") \
    X(downloadIncompleteFormat, "下载不完整:收到 %d 字节,应为 %d 字节;未保存", "The download is incomplete: %d of %d bytes arrived; nothing was saved") \
    X(downloadNotParquet, "下载到的不是 Parquet 文件,未保存", "The download is not a Parquet file; nothing was saved") \
    X(downloadCutShort, "下载到的 Parquet 文件不完整(结尾缺失),未保存", "The downloaded Parquet file is cut short (its end is missing); nothing was saved") \
    X(tolvaTooManyRowsFormat, "%@ 一个交易日返回 %d 行,多于全部上市 A 股(至多 %d),数据有误,未采用", "%@ returned %d rows for one trading day, more than there are listed A-shares (at most %d); the answer was not used") \
    X(networkInvalidAddress, "无效地址", "the address is not valid") \
    X(networkCannotConnectFormat, "无法连接 %@ 的 %d 端口", "cannot connect to %@ on port %d") \
    X(networkHostNotFoundFormat, "找不到主机 %@(域名无法解析)", "host %@ not found (the name does not resolve)") \
    X(networkTimedOutFormat, "等待 %@ 的回应超时", "timed out waiting for %@") \
    X(networkResetFormat, "连接被 %@ 中断", "the connection was reset by %@") \
    X(networkCutShortFormat, "回应不完整:还差 %d 字节时连接断开", "the answer was cut short with %d bytes missing") \
    X(networkCutShort, "回应不完整:传输中途断开", "the answer was cut short") \
    X(networkCertificateUntrustedFormat, "%@ 的证书不受信任", "the certificate of %@ is not trusted") \
    X(networkCertificateExpiredFormat, "%@ 的证书已过期或尚未生效", "the certificate of %@ has expired or is not yet valid") \
    X(networkCertificateWrongHostFormat, "证书不属于 %@", "the certificate is not for %@") \
    X(decodingMalformed, "回应不是有效的 JSON", "the answer is not valid JSON") \
    X(decodingTooDeep, "回应的 JSON 嵌套过深", "the answer's JSON is nested too deeply") \
    X(decodingEmpty, "回应为空", "the answer is empty") \
    X(decodingNotUtf8, "回应不是有效的 UTF-8 文本", "the answer is not valid UTF-8 text") \
    X(decodingNoData, "data 为空", "the answer holds no data") \
    X(emptyMarketSnapshot, "全市场快照为空(0 只股票),本次刷新没有写入缓存,稍后再试", "The full-market snapshot came back empty (0 stocks); nothing was written to the cache — try again later") \
    X(cacheNotWrittenFormat, "本次刷新没有写入缓存:%@ 无法写入,%@", "Nothing of this refresh was written to the cache: %@ could not be written — %@") \
    X(cacheNonFiniteFormat, "其中 %@ 不是有限数值", "its %@ is not a finite number") \
    X(cacheNotUtf8Format, "其中 %@ 不是有效的 UTF-8 文本", "its %@ is not valid UTF-8 text") \
    X(settingsSetAsideFormat, "settings.json 无法读取或解析,已移到 %@;现在使用默认设置", "settings.json could not be read or decoded; it was moved to %@ and the default settings are in use") \
    X(settingsKeptFormat, "%@ 无法读取或解析,也无法移开;现在使用默认设置,这个文件不会被覆盖", "%@ could not be read or decoded, nor moved aside; the default settings are in use and the file will not be overwritten") \
    X(historySetAsideFormat, "宽度历史无法读取,已移到 %@;新的历史从这次刷新开始", "The breadth history could not be read; it was moved to %@ and a new history starts with this refresh") \
    X(noticeDismiss, "知道了", "Got it") \
    X(closeError, "关闭错误提示", "Close the error message") \
    X(openedCardChipFormat, "%@ · 详情", "%@ · Details") \
    X(quantTooShortFormat, "历史数据太短,至少需要 %d 根日线", "Not enough history — at least %d daily bars needed") \
    X(quantInvalidParameter, "快线周期必须小于慢线周期", "Fast MA period must be shorter than the slow one") \
    X(dataProvenance, "数据说明", "Data provenance") \
    X(dataTime, "数据时间", "Data as of") \
    X(dataMode, "模式", "Mode") \
    X(dataModeReal, "真实数据 · 同花顺金融数据 API(%@),全部计算在本地完成;API Key 只在本机请求头里,不进页面", "Live data · Tonghuashun financial data API (%@), all computation on-device; the API key stays in this machine's request header and never enters the page") \
    X(sourceEndpoints, "来源端点", "Source endpoints") \
    X(methodology, "计算口径", "Methodology") \
    X(notAdvice, "非投资建议:本页只做数据观察与视觉穿透,不含组合评价或交易执行", "Not investment advice: this page is observation and visual drill-down only, with no portfolio scoring or trade execution") \
    X(generatedAtFormat, "生成于 %@", "Generated %@") \
    X(fetchFailed, "取数失败", "Fetch failed") \
    X(noValue, "—", "n/a") \
    X(industryMatrixName, "行业强度作战矩阵", "Industry Strength Matrix") \
    X(industryMatrixSubtitle, "同花顺行业指数日 K → 5/20/60 日相对强度、成交额脉冲、排名变化与宽度;选中行业看成分股联动证据", "Tonghuashun industry index K-lines → 5/20/60-day relative strength, turnover pulse, rank shifts and breadth; select an industry for constituent evidence") \
    X(matrixHint, "气泡:横轴 20 日相对强度,纵轴 60 日相对强度,大小 = 成交额脉冲;红 = 5 日跑赢基准,绿 = 跑输;悬停看数值,点击看成分", "Bubbles: x = 20d relative strength, y = 60d relative strength, size = turnover pulse; red = beating the benchmark over 5d, green = lagging; hover for values, click for constituents") \
    X(benchmarkLabel, "基准", "Benchmark") \
    X(rs5, "5 日相对强度", "RS 5d") \
    X(rs20, "20 日相对强度", "RS 20d") \
    X(rs60, "60 日相对强度", "RS 60d") \
    X(turnoverPulse, "成交额脉冲", "Turnover pulse") \
    X(turnoverPulseHint, "5 日均额 / 20 日均额", "5d avg / 20d avg turnover") \
    X(strengthScore, "强度分", "Strength") \
    X(rankNow, "名次", "Rank") \
    X(rankShift, "名次变化(5 日)", "Rank shift (5d)") \
    X(industryBreadth, "行业宽度", "Industry breadth") \
    X(breadthPositive20, "20 日上涨", "Up over 20d") \
    X(breadthOutperform, "跑赢基准", "Beating benchmark") \
    X(breadthAboveMA20, "站上 MA20", "Above MA20") \
    X(breadthPulse, "脉冲 > 1", "Pulse > 1") \
    X(heatBand, "近 20 日热力带", "20-day heat band") \
    X(heatBandHint, "最强 12 + 最弱 8 个行业的逐日涨跌", "Daily returns of the 12 strongest and 8 weakest industries") \
    X(strongestIndustries, "最强行业", "Strongest industries") \
    X(weakestIndustries, "最弱行业", "Weakest industries") \
    X(rankClimbers, "名次上升", "Rank climbers") \
    X(rankFallers, "名次下降", "Rank fallers") \
    X(constituentEvidence, "行业—个股联动证据", "Industry–stock linkage evidence") \
    X(constituentHint, "点击气泡或行业行,拉取当前成分与实时快照", "Click a bubble or a row to pull current constituents and live quotes") \
    X(constituentCount, "当前成分", "Constituents") \
    X(equalWeightProxy, "等权涨跌代理", "Equal-weight change proxy") \
    X(equalWeightCaveat, "基于当前成分清单与等权口径,不是指数贡献拆解", "Based on the current constituent list, equal-weighted; not an index contribution breakdown") \
    X(indexChange, "指数涨跌", "Index change") \
    X(weightGap, "指数 − 等权(百分点)", "Index − equal-weight (pp)") \
    X(dispersion, "离散度", "Dispersion") \
    X(turnoverActivity, "成交额合计", "Total turnover") \
    X(top5Share, "前 5 只成交占比", "Top-5 turnover share") \
    X(industryMatrixMethod, "相对强度 = (1+行业区间涨跌)/(1+基准区间涨跌)−1;成交额脉冲 = 5 日均额/20 日均额;强度分 = RS5/RS20/RS60 百分位 ×0.2/0.5/0.3;名次按 RS20,5 个交易日前同口径重算;宽度按行业个数计", "Relative strength = (1+industry return)/(1+benchmark return)−1; turnover pulse = 5d avg / 20d avg; score = percentile of RS5/RS20/RS60 weighted 0.2/0.5/0.3; rank by RS20, recomputed as of 5 sessions ago; breadth counts industries") \
    X(industryCacheEmptyHint, "还没有行业指数缓存。点「增量刷新」拉取 300+ 个同花顺行业指数日 K(首次约 1 分钟);与「zoveveror」共用缓存。", "No industry index cache yet. Click \"Incremental refresh\" to pull 300+ Tonghuashun industry index K-lines (about a minute the first time); the cache is shared with Ruzev Oduzaz Azudo Vuduzaro.") \
    X(cashFlowAuditName, "现金流质量稽核台", "Cash-Flow Quality Audit") \
    X(cashFlowAuditSubtitle, "≤20 只观察池 × 5 年年报三表:现金转化率、自由现金流率、应计利润率、应收压力、净现金比例与字段完整度审计", "Watch pool of up to 20 stocks × 5 annual reports: cash conversion, FCF margin, accrual ratio, receivable pressure, net-cash ratio and a field-completeness audit") \
    X(watchPool, "观察池", "Watch pool") \
    X(watchPoolHint, "最多 20 只,逗号 / 空格分隔;每只单独请求三张年报(period=annual&limit=5),代码表只用来限定范围", "Up to 20 codes, comma or space separated; each stock fetches three annual statements separately (period=annual&limit=5) — the code list only bounds the pool") \
    X(applyPool, "应用", "Apply") \
    X(poolNoValidCode, "没有找到有效的 A 股代码(六位数字,可带 SH、SZ 或 BJ),观察池保持不变", "No valid A-share code found (six digits, optionally with SH, SZ or BJ); the watch pool is unchanged") \
    X(poolAppliedFormat, "已应用 %d 只", "Codes applied: %d") \
    X(poolNotCodesDroppedFormat, "不是股票代码,未采用:%@", "Not stock codes, left out: %@") \
    X(poolRepeatsDroppedFormat, "去掉重复代码 %d 个", "Repeats dropped: %d") \
    X(poolBeyondLimitDroppedFormat, "超出 20 只上限,去掉 %d 只", "Dropped beyond the limit of 20: %d") \
    X(poolFetchedFormat, "已请求尚未拉取的 %d 只", "Requested the %d codes not fetched yet") \
    X(poolHeldKeptFormat, "已拉取过的 %d 只不再请求", "The %d fetched before are not requested again") \
    X(poolAllHeldFormat, "观察池 %d 只都已拉取过(拉取失败的也算),没有再请求;刷新会全部重新拉取", "All %d pool codes were fetched before (failed ones too), so nothing was requested; Reload fetches them all again") \
    X(poolReloadedFormat, "已重新请求观察池全部 %d 只", "Requested all %d pool codes again") \
    X(asOfLabel, "披露截止", "Disclosed by") \
    X(asOfHint, "只保留 report_date_ms 不晚于该日的报告期", "Only periods whose report_date_ms is on or before this date") \
    X(screeningTable, "公司筛查表", "Screening table") \
    X(sortBy, "排序", "Sort by") \
    X(cashConversion, "现金转化率", "Cash conversion") \
    X(fcfMargin, "自由现金流率", "FCF margin") \
    X(accrualRatio, "应计利润率", "Accrual ratio") \
    X(receivablePressure, "应收压力", "Receivable pressure") \
    X(netCashRatio, "净现金比例", "Net-cash ratio") \
    X(fiveYearAverage, "5 年均值", "5-yr avg") \
    X(cashCoveredYears, "现金覆盖利润年数", "Years OCF ≥ profit") \
    X(profitCashBridge, "利润—经营现金流桥", "Profit → operating cash-flow bridge") \
    X(bridgeNetProfit, "净利润", "Net profit") \
    X(bridgeAccruals, "应计项(利润 − 经营现金流)", "Accruals (profit − OCF)") \
    X(bridgeOCF, "经营现金流净额", "Operating cash flow") \
    X(bridgeCapex, "购建固定资产等支付", "Capex paid") \
    X(bridgeAccrualsShort, "应计项", "Accruals") \
    X(bridgeCapexShort, "购建支出", "Capex") \
    X(bridgeFCF, "自由现金流", "Free cash flow") \
    X(cashEvidence, "5 年现金证据", "5-year cash evidence") \
    X(cashEvidenceHint, "净利润 vs 经营现金流 vs 自由现金流(年报)", "Net profit vs operating cash flow vs free cash flow (annual)") \
    X(fieldAudit, "字段完整度审计", "Field-completeness audit") \
    X(fieldAuditHint, "8 个计算字段在全部公司 × 报告期里的非空次数", "Non-null counts of the 8 input fields across all companies × periods") \
    X(periodsLoaded, "报告期", "Periods") \
    X(reportDate, "披露日", "Report date") \
    X(completeness, "完整度", "Completeness") \
    X(cashFlowMethod, "现金转化率=经营现金流净额/净利润;自由现金流率=(经营现金流净额−购建固定资产等支付现金)/营业收入;应计利润率=(净利润−经营现金流净额)/资产总计;应收压力=应收账款/营业收入;净现金比例=(货币资金−负债合计)/资产总计;分母为 0 或缺失时留空;三表按 period_end_ms 对齐,披露时点按 report_date_ms", "Cash conversion = OCF / net profit; FCF margin = (OCF − capex) / revenue; accrual ratio = (net profit − OCF) / total assets; receivable pressure = receivables / revenue; net-cash ratio = (cash − total liabilities) / total assets; blank when the denominator is 0 or missing; statements aligned on period_end_ms, disclosure gated by report_date_ms") \
    X(loadPool, "拉取观察池", "Load pool") \
    X(missingFieldsFormat, "缺失 %d/%d 字段", "%d/%d fields missing") \
    X(financialHealthName, "单股财务体检", "Single-Stock Financial Check-up") \
    X(financialHealthSubtitle, "搜索消歧 → 最近 8 期季度三表按报告期对齐 + 最新期财务指标:增长、盈利、现金流、杠杆的事实性归纳", "Search and disambiguate → last 8 quarterly statements aligned by period plus latest indicators: a factual summary of growth, profitability, cash flow and leverage") \
    X(searchPlaceholder, "股票名称或代码,如 同花顺 / 300033", "Stock name or code, e.g. 300033") \
    X(searchAction, "体检", "Check up") \
    X(disambiguate, "多只匹配,请选择", "Multiple matches — pick one") \
    X(latestPeriod, "最新报告期", "Latest period") \
    X(cumulativeNote, "累计", "YTD") \
    X(singleQuarterNote, "单季推算", "Single quarter (derived)") \
    X(growthSection, "增长", "Growth") \
    X(profitabilitySection, "盈利", "Profitability") \
    X(cashFlowSection, "现金流", "Cash flow") \
    X(leverageSection, "杠杆", "Leverage") \
    X(revenue, "营业收入", "Revenue") \
    X(netProfit, "净利润", "Net profit") \
    X(parentNetProfit, "归母净利润", "Net profit to parent") \
    X(operatingProfit, "营业利润", "Operating profit") \
    X(grossMargin, "毛利率", "Gross margin") \
    X(netMargin, "净利率", "Net margin") \
    X(eps, "基本每股收益", "Basic EPS") \
    X(rdExpenses, "研发费用", "R&D expenses") \
    X(ocf, "经营现金流净额", "Operating cash flow") \
    X(capex, "购建固定资产等支付现金", "Capex paid") \
    X(fcf, "自由现金流", "Free cash flow") \
    X(ocfToProfit, "经营现金流 / 净利润", "OCF / net profit") \
    X(totalAssets, "资产总计", "Total assets") \
    X(totalDebt, "负债合计", "Total liabilities") \
    X(cashHoldings, "货币资金", "Cash") \
    X(equity, "股东权益", "Shareholders' equity") \
    X(debtRatio, "资产负债率", "Debt-to-assets") \
    X(cashToDebt, "货币资金 / 负债合计", "Cash / liabilities") \
    X(receivables, "应收账款", "Receivables") \
    X(yoy, "同比", "YoY") \
    X(vsPrevious, "环比上期", "vs prior period") \
    X(yearAgoSame, "上年同期", "Same period last year") \
    X(seriesRevenue, "收入", "Revenue") \
    X(seriesProfit, "利润", "Profit") \
    X(seriesCashFlow, "现金流", "Cash flow") \
    X(seriesToggleHint, "累计 / 单季切换;悬停或用 ← → 查看各报告期", "Toggle YTD / single quarter; hover or use ← → to inspect periods") \
    X(periodsTable, "8 期明细", "8-period detail") \
    X(indicatorsHeader, "财务指标(同花顺口径)", "Financial indicators (Tonghuashun)") \
    X(financialHealthMethod, "季度利润表 / 现金流量表为年初至今累计值,资产负债表为期末时点值;单季值 = 本期累计 − 同财年上期累计(上期缺失则留空);同比 = 与上一财年同一报告期比;null 保持缺失不补零;不计算估值、行业均值与评分", "Quarterly income and cash-flow statements are year-to-date; the balance sheet is point-in-time; single quarter = this YTD − prior YTD in the same fiscal year (blank if missing); YoY compares the same period a year earlier; null stays null; no valuation, peer averages or scores are computed") \
    X(currencyLabel, "币种", "Currency") \
    X(statementsComplete, "三表齐全期数", "Periods with all 3 statements")
// clang-format on
