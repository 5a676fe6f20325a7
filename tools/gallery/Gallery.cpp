/*
 * Keeps the process-wide list of gallery entries and the layout helpers their builders share.
 * Registrations made at namespace scope reach add() through instance(), and entries() later hands
 * the collected entries out in name order. The helpers return widgets that own the children passed
 * in.
 */
#include "Gallery.h"

#include "ui/text/ThemedLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel::gallery {

const L10nStrings& GalleryContext::l10n() const
{
    static const L10nStrings zh = L10nStrings::zh().withDataSource("api.vantrel.example", "tv_");
    static const L10nStrings en = L10nStrings::en().withDataSource("api.vantrel.example", "tv_");
    return isEnglish() ? en : zh;
}

GalleryRegistry& GalleryRegistry::instance()
{
    // Built on the first call, so registrations in other source files work whatever order their
    // static initialization runs in.
    static GalleryRegistry registry;
    return registry;
}

void GalleryRegistry::add(GalleryEntry entry)
{
    entries_.push_back(std::move(entry));
}

std::vector<const GalleryEntry*> GalleryRegistry::entries() const
{
    std::vector<const GalleryEntry*> sorted;
    // The pointers refer into entries_, so a later add() may reallocate the vector and leave them
    // dangling.
    for (const GalleryEntry& entry : entries_)
        sorted.push_back(&entry);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GalleryEntry* a, const GalleryEntry* b) { return a->name < b->name; });
    return sorted;
}

std::unique_ptr<QWidget> column(std::vector<QWidget*> children, int spacing)
{
    auto widget = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(widget.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return widget;
}

std::unique_ptr<QWidget> row(std::vector<QWidget*> children, int spacing)
{
    auto widget = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(widget.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignTop);
    // The trailing stretch takes the spare width, which keeps the children packed to the left.
    layout->addStretch(1);
    return widget;
}

QWidget* labelled(const QString& caption, QWidget* content)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new ThemedLabel(caption, TextStyle::caption2, ThemeColor::disabled);
    layout->addWidget(label);
    layout->addWidget(content);
    return box;
}

} // namespace vantrel::gallery
