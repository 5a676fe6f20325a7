#pragma once

#include "ui/controls/SectionCard.h"

#include <QFont>
#include <QStringList>

class QVBoxLayout;

namespace vantrel {

struct L10nStrings;
class ThemedLabel;

// The card at the foot of several screens that says where the page's numbers come from: the data time,
// the data mode, the API endpoints called and the methodology, closed by the no-advice notice.
class ProvenanceCard : public SectionCard {
    Q_OBJECT
public:
    struct Texts {
        QString dataProvenance; // card title
        QString dataTime; // label of the first row
        QString dataMode;
        QString dataModeReal; // value of the second row
        QString sourceEndpoints;
        QString methodology; // label of the fourth row
        QString notAdvice;
    };

    // From the application's table, whose data-mode sentence names the data service's host.
    static Texts texts(const L10nStrings& l10n);

    ProvenanceCard(Texts texts, QWidget* parent = nullptr);

    // The three facts the screen supplies, shown exactly as given.
    void setFacts(const QString& dataTime, const QStringList& endpoints, const QString& methodology);
    void retranslate(const Texts& texts);

    struct Row {
        ThemedLabel* label;
        QWidget* value;
    };
    Row row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    std::vector<ThemedLabel*> endpointTexts() const;
    ThemedLabel* notice() const { return notice_; }

private:
    std::vector<Row> rows_;
    ThemedLabel* dataTime_;
    ThemedLabel* dataMode_;
    QWidget* endpoints_;
    QVBoxLayout* endpointStack_;
    // Made with the card, so that the screens built ahead have asked for it before their first facts.
    QFont endpointFont_;
    ThemedLabel* methodology_;
    ThemedLabel* notice_;
};

} // namespace vantrel
