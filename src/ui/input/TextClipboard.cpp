/*
 * Passes plain text to and from Qt's clipboard through one shared object that holds no text
 * itself.
 */
#include "ui/input/TextClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vantrel {
namespace {

class SystemClipboard final : public TextClipboard {
public:
    void setText(const QString& text) override
    {
        auto* data = new QMimeData;
        data->setText(text);
        // The clipboard takes ownership of the data, so it must not be deleted here.
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    }

    QString text() const override
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        // No data, or data without text such as a lone image, reads as empty.
        return data && data->hasText() ? data->text() : QString();
    }
};

} // namespace

TextClipboard& TextClipboard::system()
{
    static SystemClipboard clipboard;
    return clipboard;
}

} // namespace vantrel
