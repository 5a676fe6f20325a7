/*
 * Overloads that GoogleTest finds by argument-dependent lookup, which is why they stand in Qt's
 * own namespace: the macros open it when Qt is built with one and otherwise leave the functions
 * global.
 */
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <ostream>

// Readable failure messages for the Qt geometry values the chart tests compare.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QPointF& point, std::ostream* out)
{
    *out << "(" << point.x() << ", " << point.y() << ")";
}
inline void PrintTo(const QSizeF& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}
inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << "[" << rect.x() << ", " << rect.y() << " " << rect.width() << " x " << rect.height() << "]";
}
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
