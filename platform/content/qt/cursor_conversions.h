/*
 * Declares the one-way conversion from a Qt cursor to Cursor.
 */
#pragma once

#include <QCursor>

#include "platform/content/cursor.h"

namespace content {

Cursor FromQCursor(const QCursor& cursor);

}  // namespace content
