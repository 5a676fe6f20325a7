#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>

#include <functional>
#include <vector>

namespace vantrel::testing {

// What a screen reader sees of a program started by the test, through the AT-SPI interfaces the
// program's toolkit serves: the test's private session bus doubles as the accessibility bus, so a
// program started on it with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 (on a display: the offscreen
// platform has no accessibility bridge) publishes its widget tree there.
class AccessibilityBus : public QDBusVirtualObject {
public:
    // Owns org.a11y.Bus (answering with `address`, the bus itself) and org.a11y.atspi.Registry on
    // `connection`, noting who registers.
    AccessibilityBus(QDBusConnection connection, QString address);

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The bus name of the program that registered its tree; empty until it has.
    const QString& application() const { return application_; }

private:
    QString address_;
    QString application_;
};

// One shown object of the tree.
struct AccessibleNode {
    QString path;
    QString role; // "push button", "label", "list item", …
    QString name;
    bool enabled = false;
};

// The shown part of one program's tree, read afresh on every call.
class AccessibilityTree {
public:
    AccessibilityTree(QDBusConnection connection, QString application);

    // Every object that is shown (hidden widgets and what they hold are left out), in tree order.
    std::vector<AccessibleNode> shown() const;
    // The first shown object of that role and name; its path is empty when there is none.
    AccessibleNode find(const QString& role, const QString& name) const;
    // Performs the object's first action (a button's press), as assistive technology would.
    bool press(const AccessibleNode& node) const;

private:
    void collect(const QString& path, std::vector<AccessibleNode>& nodes, int& silences) const;

    QDBusConnection connection_;
    QString application_;
};

} // namespace vantrel::testing
