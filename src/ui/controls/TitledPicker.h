#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;

namespace vantrel {

class ThemedLabel;

// A pop-up choice among whole numbers with its title beside it, at its own ideal size: a header
// control. Only the user's choice is reported; setting the shown value reports nothing.
class TitledPicker : public QWidget {
    Q_OBJECT
public:
    struct Option {
        std::int64_t value;
        QString label;
    };

    TitledPicker(QString title, std::vector<Option> options, QWidget* parent = nullptr);

    // New texts for the same values, in the same order.
    void retranslate(const QString& title, const std::vector<Option>& options);
    // Shows `value`; a value that is no option shows no choice.
    void setCurrentValue(std::int64_t value);
    std::optional<std::int64_t> currentValue() const;

    ThemedLabel* title() const { return title_; }
    QComboBox* comboBox() const { return combo_; }

signals:
    // The user chose the option of `value`, the shown one included.
    void picked(std::int64_t value);

private:
    void fill(const std::vector<Option>& options);

    ThemedLabel* title_;
    QComboBox* combo_;
};

} // namespace vantrel
