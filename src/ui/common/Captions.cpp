#include "ui/common/Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include "model/text/TextCatalog.h"

namespace bw {

void SetTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }

QString Tag(const QObject* control) { return control->property("Tag").toString(); }

namespace {

void SetCaption(QObject* o, const QString& text) {
    if (auto* a = qobject_cast<QAction*>(o)) a->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(text);
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(text);
    else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) w->setWindowTitle(text);
    // Controls without a caption (lists, pictures) are left alone.
}

void ApplyOne(QObject* o, const TextCatalog& catalog) {
    QString tag = Tag(o);
    const auto star = tag.indexOf(QLatin1Char('*'));
    if (star >= 0) tag.truncate(star);
    if (tag.isEmpty()) return;
    bool ok = false;
    const uint value = tag.toUInt(&ok, 16);
    SetCaption(o, catalog.LookupText(static_cast<std::uint16_t>(ok ? value : 0)));
}

}  // namespace

void ApplyCaptions(QWidget* window, const TextCatalog& catalog) {
    if (!window) return;
    ApplyOne(window, catalog);
    // findChildren walks in creation order, which is the window's control order.
    for (QObject* o : window->findChildren<QObject*>()) ApplyOne(o, catalog);
}

}  // namespace bw
