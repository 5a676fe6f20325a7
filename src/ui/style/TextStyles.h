#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QWidget;

namespace vantrel {

// The text styles of the interface, each a pixel size with its own default weight.
enum class TextStyle { caption2, caption, callout, body, headline, title3, title2, title };

enum class Digits {
    proportional,
    tabular, // every figure equally wide, so that columns and changing numbers do not jiggle
};

struct TextStyles {
    static int pixelSize(TextStyle style);
    static QFont::Weight defaultWeight(TextStyle style);

    static QFont font(TextStyle style, Digits digits = Digits::proportional);
    static QFont font(TextStyle style, QFont::Weight weight, Digits digits = Digits::proportional);
    // The interface's design at a pixel size of no text style (the charts' small texts).
    static QFont font(int pixelSize, QFont::Weight weight, Digits digits = Digits::proportional);
    // Every font these functions have made so far, once each, in the order first asked for.
    static const std::vector<QFont>& fontsAskedFor();
    // The monospaced design, for code-like texts such as API endpoints.
    static QFont monospaced(int pixelSize);

    // The interface's family (Latin and CJK), and the family used for tabular figures: the first
    // installed candidate whose ten digits measure the same width.
    static QString family();
    static QString tabularFamily();

    // The application's base font: the body style.
    static QFont applicationFont();
    static void apply(QWidget* widget, TextStyle style, QFont::Weight weight, Digits digits = Digits::proportional);
    static void apply(QWidget* widget, TextStyle style, Digits digits = Digits::proportional);
};

} // namespace vantrel
