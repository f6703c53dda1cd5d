// Captions from the language file: every control and menu item carries its tag in the
// property "Tag"; ApplyCaptions sets each caption from it.
#pragma once

#include <QString>

class QObject;
class QWidget;

namespace bw {

class TextCatalog;

// Tag "*" (or a tag before "*"): the window sets the caption itself; "+" marks a thread list
// with a swatch column; "" leaves the caption alone.
void SetTag(QObject* control, const QString& tag);
QString Tag(const QObject* control);

// Sets the caption of every tagged control and menu item of the window.
void ApplyCaptions(QWidget* window, const TextCatalog& catalog);

}  // namespace bw
