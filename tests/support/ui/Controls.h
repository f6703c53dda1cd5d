// Finding a window's controls and menu items by their object names ("cD0Prv1", "m_File(12)"),
// and choosing a menu item the way its click does (also while the timer has it disabled: the
// handler runs as the window's code would call it). A name that is not found fails the test.
#pragma once

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QString>
#include <gtest/gtest.h>

#include "ui/main/MenuIndices.h"

namespace bw::test {

template <typename T>
T* Find(const QObject& window, const QString& name) {
    T* found = window.findChild<T*>(name);
    if (!found) ADD_FAILURE() << "no control named " << name.toStdString();
    return found;
}
template <typename T>
T* Find(const QObject& window, const char* name) {
    return Find<T>(window, QLatin1String(name));
}

inline QLabel* Label(const QObject& window, const char* name) { return Find<QLabel>(window, name); }
inline QListWidget* List(const QObject& window, const char* name) { return Find<QListWidget>(window, name); }

// A menu item: "m_Zoom(2)", or an item of the File, Tools, Options or Help menu by its index.
QAction* Item(const QObject& window, const QString& name);
QAction* Item(const QObject& window, FileOp index);
QAction* Item(const QObject& window, ToolsOp index);
QAction* Item(const QObject& window, OptionOpt index);
QAction* Item(const QObject& window, HelpOp index);
// A top menu or submenu by its name ("m_Tools").
QMenu* Menu(const QObject& window, const char* name);

// Chooses a menu item: its handler runs with the item's index.
void Choose(const QObject& window, const QString& name);
void Choose(const QObject& window, FileOp index);
void Choose(const QObject& window, ToolsOp index);
void Choose(const QObject& window, OptionOpt index);

// A mouse click as the user gives it: `button` pressed and released at `at` in `target`.
void MouseClick(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace bw::test
