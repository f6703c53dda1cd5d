// Captions from the language file: every control and menu item carries its tag in the
// property "Tag"; ApplyCaptions sets each caption from it.
#pragma once

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

namespace bw {

class TextCatalog;

// Tag "*" (or a tag before "*"): the window sets the caption itself; "+" marks a thread list
// with a swatch column; "" leaves the caption alone.
void SetTag(QObject* control, const QString& tag);
QString Tag(const QObject* control);

// The caption of `tag` for a control that reads "&" as its access key (buttons, check boxes,
// menus): "&&" stays a literal ampersand and a single "&" stays the access key only while the
// hot keys are shown, so the looked-up text never shows an "&" of its own nor loses one.
QString KeyCaption(const TextCatalog& catalog, std::uint16_t tag);
// The caption of `tag` for a control that draws "&" as it is (labels, window titles): the access
// keys dropped, "&&" one ampersand.
QString PlainCaption(const TextCatalog& catalog, std::uint16_t tag);

// Dresses the window with the installed look (its background picture and the colours of its
// controls, Look.h), then sets the caption of every tagged control and menu item.
void ApplyCaptions(QWidget* window, const TextCatalog& catalog);

}  // namespace bw
