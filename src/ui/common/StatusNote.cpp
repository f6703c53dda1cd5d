/*
 * Keeps one plain-text QLabel per window as a transient note. The label is found again by its
 * object name among the window's direct children, and is created on first use with tool-tip
 * colours and a single-shot timer that hides it. Each call replaces the text, refits and
 * repositions the label, and restarts the timer, so a new note both replaces the old one and
 * restarts the full display time.
 */
#include "ui/common/StatusNote.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace bw {
namespace {

// The same name is used both to create the label and to look it up again.
const QString NoteName = QStringLiteral("statusNote");

}  // namespace

QLabel* StatusNoteOf(const QWidget* window) {
    // Only direct children are searched, so a label with this name deeper in the widget tree is
    // not found.
    return window ? window->findChild<QLabel*>(NoteName, Qt::FindDirectChildrenOnly) : nullptr;
}

void ShowStatusNote(QWidget* window, const QString& text, int milliseconds) {
    if (!window) return;
    QLabel* note = StatusNoteOf(window);
    if (!note) {
        note = new QLabel(window);
        note->setObjectName(NoteName);
        note->setTextFormat(Qt::PlainText);
        note->setMargin(6);
        note->setAutoFillBackground(true);
        // The colours of a tool tip: readable over every window texture.
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
        p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
        note->setPalette(p);
        note->setFrameStyle(QFrame::Box | QFrame::Plain);
        // The note lets mouse events through to the window beneath it.
        note->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The timer is parented to the note and is found again by its object name on every call.
        auto* timer = new QTimer(note);
        timer->setObjectName(QStringLiteral("statusNoteTimer"));
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, note, &QLabel::hide);
    }
    note->setText(text);
    note->adjustSize();
    // The width is capped at the window width minus 16 px, but never below 40. For example, a 500
    // px label in a 300 px window becomes 284 px.
    const int width = std::min(note->width(), std::max(40, window->width() - 16));
    note->resize(width, note->height());
    // Placed 8 px from the left and bottom edges; in a window shorter than the note it is pinned
    // to the top.
    note->move(8, std::max(0, window->height() - note->height() - 8));
    // Raising keeps the note above sibling widgets created after it.
    note->raise();
    note->show();
    note->findChild<QTimer*>(QStringLiteral("statusNoteTimer"))->start(milliseconds);
}

}  // namespace bw
