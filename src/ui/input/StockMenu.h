#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QMenu;
class QShortcut;
class QWidget;

namespace vantrel {

class AppViewModel;
class TextClipboard;

// A stock as a row, cell, chip or chart item shows it; a seat, an industry or a concept has a name
// and no code.
struct StockIdentity {
    QString code;
    QString name;
    bool operator==(const StockIdentity&) const = default;
};

// A stock as a record of the service names it.
StockIdentity stockIdentity(const std::string& code, const std::string& name);
// A seat, an industry or a concept: what only has a name.
StockIdentity namedIdentity(const QString& name);

// The stock menu of a screen. A right-click on a widget offered as showing a stock opens 复制代码 /
// 复制名称 (复制名称 alone for what has no code); Ctrl+C copies the code (else the name) of the row
// that has the keyboard focus, else of the one the user last pressed on, if the last press was on
// such a row. Where the screen gives an open action, a click on a stock row runs it (the market trend
// screen fills its research field). Texts selectable on the screen keep their own menu and their own
// Ctrl+C.
class StockMenu : public QObject {
    Q_OBJECT
public:
    StockMenu(QWidget* screen, const AppViewModel& viewModel);

    // Marks `widget` as showing `stock`; offering a widget again gives it its new stock (a row refilled).
    static void offer(QWidget* widget, StockIdentity stock);
    // For a widget that draws several stocks itself (a chart): the stock at a point, none beside them.
    static void offer(QWidget* widget, std::function<std::optional<StockIdentity>(QPoint)> stockAt);

    // Run by a left click on a stock of the screen.
    void setOpenAction(std::function<void(const StockIdentity&)> open) { open_ = std::move(open); }

    void setClipboard(TextClipboard* clipboard) { clipboard_ = clipboard; }

    // The menu now open, null when none.
    QMenu* openMenu() const { return menu_; }

    // The menu of the screen that holds `widget`, null for a widget on no such screen.
    static StockMenu* of(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class StockWidgets;
    void showMenu(const StockIdentity& stock, QPoint globalPosition);
    void choose(const StockIdentity& stock)
    {
        current_ = stock;
        pressedStock_ = true;
    }
    void open(const StockIdentity& stock) const;
    void copyCurrent();

    const AppViewModel& viewModel_;
    TextClipboard* clipboard_;
    std::optional<StockIdentity> current_;
    bool pressing_ = false; // between a press and its release
    bool pressedStock_ = false; // that press was on a stock
    std::function<void(const StockIdentity&)> open_;
    QMenu* menu_ = nullptr;
};

} // namespace vantrel
