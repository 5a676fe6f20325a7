#pragma once

#include <QString>

namespace vantrel {

// The system clipboard as plain text: writing replaces whatever it held before.
class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;

    // The desktop's clipboard (QClipboard::Clipboard mode).
    static TextClipboard& system();
};

} // namespace vantrel
