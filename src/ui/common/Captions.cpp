#include "ui/common/Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include "model/text/TextCatalog.h"
#include "ui/common/Look.h"

namespace bw {

void SetTag(QObject* control, const QString& tag) { control->setProperty("Tag", tag); }

QString Tag(const QObject* control) { return control->property("Tag").toString(); }

namespace {

// The language file's text with its ampersands rewritten: "&&" to `literal`, a single "&" to
// "&" when `keepKeys`, else dropped. A tag the file lacks gives the lookup's stand-in.
QString Caption(const TextCatalog& catalog, std::uint16_t tag, const QString& literal, bool keepKeys) {
    const QString* raw = catalog.Find(tag);
    if (!raw) return catalog.LookupText(tag);
    QString text;
    text.reserve(raw->size());
    for (qsizetype i = 0; i < raw->size(); ++i) {
        const QChar ch = raw->at(i);
        if (ch != QLatin1Char('&')) {
            text += ch;
        } else if (i + 1 < raw->size() && raw->at(i + 1) == QLatin1Char('&')) {
            text += literal;
            ++i;
        } else if (keepKeys) {
            text += ch;
        }
    }
    return text;
}

void SetCaption(QObject* o, const TextCatalog& catalog, std::uint16_t tag) {
    if (auto* a = qobject_cast<QAction*>(o)) a->setText(KeyCaption(catalog, tag));
    else if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(KeyCaption(catalog, tag));
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(PlainCaption(catalog, tag));
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(KeyCaption(catalog, tag));
    else if (auto* m = qobject_cast<QMenu*>(o)) m->setTitle(KeyCaption(catalog, tag));
    else if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) w->setWindowTitle(PlainCaption(catalog, tag));
    // Controls without a caption (lists, pictures) are left alone.
}

void ApplyOne(QObject* o, const TextCatalog& catalog) {
    QString tag = Tag(o);
    const auto star = tag.indexOf(QLatin1Char('*'));
    if (star >= 0) tag.truncate(star);
    if (tag.isEmpty()) return;
    bool ok = false;
    const uint value = tag.toUInt(&ok, 16);
    SetCaption(o, catalog, static_cast<std::uint16_t>(ok ? value : 0));
}

}  // namespace

QString KeyCaption(const TextCatalog& catalog, std::uint16_t tag) {
    return Caption(catalog, tag, QStringLiteral("&&"), catalog.showHotKeys);
}

QString PlainCaption(const TextCatalog& catalog, std::uint16_t tag) {
    return Caption(catalog, tag, QStringLiteral("&"), false);
}

void ApplyCaptions(QWidget* window, const TextCatalog& catalog) {
    if (!window) return;
    // The window's background and colours first, then its captions.
    if (AppState* look = InstalledLook()) {
        PaintWindowBackground(window, *look);
        DressControls(window, *look);
    }
    ApplyOne(window, catalog);
    // findChildren walks in creation order, which is the window's control order.
    for (QObject* o : window->findChildren<QObject*>()) ApplyOne(o, catalog);
}

}  // namespace bw
