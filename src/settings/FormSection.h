#pragma once

#include "ui/controls/RoundedPanel.h"

#include <QString>

class QLayout;
class QVBoxLayout;

namespace vantrel {

class ThemedLabel;

// One group of a settings form: an optional header above a rounded panel whose rows are divided by
// hairlines, as grouped forms of the desktop draw them.
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(QWidget* parent = nullptr);

    // Shows the header; an empty text hides it.
    void setHeader(const QString& text);
    ThemedLabel* header() const { return header_; }

    // Appends a row (a widget or a layout) below a divider, which shows and hides with the row.
    void addRow(QWidget* row);
    void addRow(QLayout* row);
    // Appends a row shown only at times (a result line): hidden, it keeps its place, at least one line
    // of its font high, so that the rows below never move when it comes and goes.
    void addReservedRow(QWidget* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RoundedPanel* addDivider();

    ThemedLabel* header_;
    RoundedPanel* panel_;
    QVBoxLayout* rows_;
    QHash<QObject*, QWidget*> dividers_; // of each row that has one
};

// A form of sections on the window background, scrolled when it outgrows the tab.
QWidget* settingsForm(std::initializer_list<FormSection*> sections);

} // namespace vantrel
