/*
 * Copies points and rectangles field by field between Qt and gfx, with rectangles carried as
 * origin and size.
 */
#pragma once

#include <QRect>

#include "platform/ui/geometry.h"

namespace gfx {

inline Point FromQPoint(QPoint point) { return {point.x(), point.y()}; }
inline Rect FromQRect(QRect rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }
inline QRect ToQRect(const Rect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

}  // namespace gfx
