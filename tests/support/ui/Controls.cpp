/*
 * Looks up a window's menu actions by object names of the form menu(index), turning enum indices
 * into names with Index. Choose emits the action's triggered signal directly instead of calling
 * trigger, so the handler runs even while the item is disabled. MouseClick sends a press and then
 * a release synchronously, so their handlers have run by the time it returns.
 */
#include "support/ui/Controls.h"

#include <QApplication>
#include <QMouseEvent>

namespace bw::test {
namespace {

// Builds the object name from the menu name and index: "m_File" with 12 gives "m_File(12)".
QString ItemName(const char* menu, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(menu)).arg(index); }

}  // namespace

QAction* Item(const QObject& window, const QString& name) { return Find<QAction>(window, name); }
QAction* Item(const QObject& window, FileOp index) { return Item(window, ItemName("m_File", Index(index))); }
QAction* Item(const QObject& window, ToolsOp index) { return Item(window, ItemName("m_Tools", Index(index))); }
QAction* Item(const QObject& window, OptionOpt index) { return Item(window, ItemName("m_Options", Index(index))); }
QAction* Item(const QObject& window, HelpOp index) { return Item(window, ItemName("m_Help", Index(index))); }

QMenu* Menu(const QObject& window, const char* name) { return Find<QMenu>(window, name); }

void Choose(const QObject& window, const QString& name) {
    // Emitting triggered skips the enabled check that QAction::trigger applies, and passes the
    // current checked state without toggling it. A missing item has already failed the test in
    // Find, so nothing runs.
    if (QAction* item = Item(window, name)) emit item->triggered(item->isChecked());
}
void Choose(const QObject& window, FileOp index) { Choose(window, ItemName("m_File", Index(index))); }
void Choose(const QObject& window, ToolsOp index) { Choose(window, ItemName("m_Tools", Index(index))); }
void Choose(const QObject& window, OptionOpt index) { Choose(window, ItemName("m_Options", Index(index))); }

void MouseClick(QWidget* target, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // The global position is computed from the target's own mapping, so handlers that read global
    // coordinates agree with the local ones.
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, modifiers);
    QApplication::sendEvent(target, &press);
    // The release lists NoButton among the held buttons because none remains pressed after it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &release);
}

}  // namespace bw::test
