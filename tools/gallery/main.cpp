/*
 * Renders gallery entries to PNG files, one for each pairing of dark or light appearance with
 * Chinese or English. Control runs from main, which prepares Qt and the UI defaults, through parse
 * to run, which walks the registry and has renderEntry build a fresh widget tree for every
 * picture. The appearance is global state set before a tree is built, while the language travels
 * in the context. The exit code is 0 on success, 1 when output fails or nothing matches, and 2 for
 * bad arguments.
 */
#include "Gallery.h"

#include "ui/UiSetup.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdio>

namespace vantrel::gallery {
namespace {

constexpr int margin = 16;

struct Options {
    QString outputDirectory;
    QString only;
    // Image pixels per logical pixel. parse clamps it, so 8 becomes 4, and text that is not a
    // number reads as 0 and becomes 1.
    qreal scale = 1.0;
};

std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // An option in last place has no value, so it falls through to the final branch and
        // rejects the whole command line, as does a second directory.
        if (argument == QLatin1String("--only") && index + 1 < arguments.size())
            options.only = arguments[++index];
        else if (argument == QLatin1String("--scale") && index + 1 < arguments.size())
            options.scale = std::clamp(arguments[++index].toDouble(), 1.0, 4.0);
        else if (options.outputDirectory.isEmpty() && !argument.startsWith(QLatin1String("--")))
            options.outputDirectory = argument;
        else
            return std::nullopt;
    }
    if (options.outputDirectory.isEmpty())
        return std::nullopt;
    return options;
}

// The entry's widget on the window background with a margin, laid out at the entry's width.
QImage renderEntry(const GalleryEntry& entry, const GalleryContext& context, qreal scale)
{
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&backdrop);
    layout->setContentsMargins(margin, margin, margin, margin);
    std::unique_ptr<QWidget> content = entry.build(context);
    // Adding the widget to the layout makes backdrop its parent, which then deletes it on return.
    QWidget* shown = content.release();
    layout->addWidget(shown);

    const int width = entry.width + 2 * margin;
    backdrop.ensurePolished();
    // Layout requests are posted events; delivering them now lets nested layouts settle before the
    // height is measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout->activate();
    // Wrapped text needs a height that depends on the width, which a plain size hint would miss.
    const int height = backdrop.hasHeightForWidth() ? backdrop.heightForWidth(width) : backdrop.sizeHint().height();
    backdrop.resize(width, std::max(height, backdrop.minimumSizeHint().height()));
    backdrop.show();
    QApplication::processEvents();
    // The hook is optional and sees final geometry; the second event pass lets its changes settle
    // before rendering.
    if (entry.afterLayout) {
        entry.afterLayout(*shown);
        QApplication::processEvents();
    }

    // A 432 by 200 backdrop at scale 2 gives 864 by 400 pixels, and the pixel ratio keeps painting
    // in logical units.
    QImage image(backdrop.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    backdrop.render(&image);
    return image;
}

int run(const Options& options)
{
    QDir output(options.outputDirectory);
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "vantrel-gallery: cannot create %s\n", qPrintable(options.outputDirectory));
        return 1;
    }
    int written = 0;
    for (const GalleryEntry* entry : GalleryRegistry::instance().entries()) {
        if (!options.only.isEmpty() && !entry->name.contains(options.only))
            continue;
        for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
            Theme::forceAppearance(appearance);
            for (const Language language : {Language::zh, Language::en}) {
                const QString file =
                    output.filePath(QStringLiteral("%1-%2-%3.png")
                                        .arg(entry->name, appearance == Appearance::dark ? "dark" : "light",
                                             language == Language::en ? "en" : "zh"));
                const QImage image = renderEntry(*entry, {appearance, language}, options.scale);
                // The first failure ends the run, leaving files already written in place.
                if (image.isNull() || !image.save(file)) {
                    std::fprintf(stderr, "vantrel-gallery: cannot write %s\n", qPrintable(file));
                    return 1;
                }
                std::printf("%s\n", qPrintable(file));
                ++written;
            }
        }
    }
    if (written == 0) {
        std::fprintf(stderr, "vantrel-gallery: no entry matches\n");
        return 1;
    }
    return 0;
}

} // namespace
} // namespace vantrel::gallery

int main(int argc, char** argv)
{
    // The offscreen platform reports what it cannot do with every window; that says nothing about the pictures.
    static const QtMessageHandler standard = qInstallMessageHandler(nullptr);
    // Only a lambda without captures converts to a handler pointer, so the previous handler is
    // held in a static.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            standard(type, context, message);
    });
    // QApplication picks its platform when constructed, so this must come first; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vantrel::installUiDefaults(application, vantrel::AppearanceSource::fixed);
    const auto options = vantrel::gallery::parse(QApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: vantrel-gallery <out-dir> [--only <name part>] [--scale <1-4>]\n");
        return 2;
    }
    return vantrel::gallery::run(*options);
}
