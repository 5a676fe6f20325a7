#pragma once

#include "ui/DelayScheduler.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <optional>

namespace vantrel {

struct L10nStrings;
class SmallButton;
class TextClipboard;
class ThemedLabel;

// The copy row of a module screen: one click puts the screen's report text on the clipboard and the
// button confirms the copy for a moment; beside it the research-only notice.
class ReportBar : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString copyReport;
        QString copied;
        QString disclaimer;
        // The report's title where a screen has more than one: the button's name for a screen reader
        // then says which it copies ("复制报告 · 个股研究").
        QString report{};
    };
    static constexpr std::chrono::milliseconds copiedDuration{1500};
    static Texts texts(const L10nStrings& l10n, QString report = {});

    explicit ReportBar(Texts texts, QWidget* parent = nullptr);

    // Absent while the screen has no result: the button is disabled. An empty text can still be copied.
    void setReport(std::optional<QString> report);
    void retranslate(const Texts& texts);

    void setClipboard(TextClipboard* clipboard);
    void setScheduler(DelayScheduler scheduler);

    bool isShowingCopied() const { return copied_; }
    // Back to the copy action at once, as if the copied state had run its time.
    void dropCopied();
    SmallButton* copyButton() const { return button_; }
    ThemedLabel* notice() const { return notice_; }

private:
    void copy();
    void refresh();

    Texts texts_;
    std::optional<QString> report_;
    bool copied_ = false;
    TextClipboard* clipboard_;
    DelayScheduler scheduler_;
    SmallButton* button_;
    ThemedLabel* notice_;
};

} // namespace vantrel
