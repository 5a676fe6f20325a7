#pragma once

#include "models/AppLanguage.h"
#include "models/L10nStrings.h"
#include "ui/style/Theme.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace vantrel::gallery {

using Language = AppLanguage;

// What one rendering is made for.
struct GalleryContext {
    Appearance appearance;
    Language language;

    bool isEnglish() const { return language == Language::en; }
    // The interface table of the rendering's language, naming a fixture data-service host.
    const L10nStrings& l10n() const;
    // A fixture text (not an interface text) in the rendering's language.
    QString pick(const QString& zh, const QString& en) const { return isEnglish() ? en : zh; }
};

// One picture of the gallery: `build` makes the widget with its fixture data; the gallery lays it out
// at `width` on the window background (its height is what the widget asks for at that width) and
// saves "<name>-<dark|light>-<zh|en>.png".
struct GalleryEntry {
    QString name;
    int width = 640;
    std::function<std::unique_ptr<QWidget>(const GalleryContext&)> build;
    // Runs once the widget is laid out and shown, before the picture is taken (hover a point, click).
    std::function<void(QWidget&)> afterLayout = {};
};

class GalleryRegistry {
public:
    static GalleryRegistry& instance();
    void add(GalleryEntry entry);
    // In name order.
    std::vector<const GalleryEntry*> entries() const;

private:
    std::vector<GalleryEntry> entries_;
};

// Registers an entry from a gallery source file, at namespace scope:
//   const GalleryRegistration reportBar{{"report-bar", 640, [](const GalleryContext& context) { ... }}};
struct GalleryRegistration {
    explicit GalleryRegistration(GalleryEntry entry) { GalleryRegistry::instance().add(std::move(entry)); }
};

// A vertical column of widgets with the given spacing, for entries that show several states at once.
std::unique_ptr<QWidget> column(std::vector<QWidget*> children, int spacing = 16);
// A horizontal row of widgets, top-aligned.
std::unique_ptr<QWidget> row(std::vector<QWidget*> children, int spacing = 12);
// A caption over a widget, naming the state it shows.
QWidget* labelled(const QString& caption, QWidget* content);

} // namespace vantrel::gallery
