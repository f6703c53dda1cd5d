// The program's look: the window texture painted behind every window, the controls coloured
// to match, the small drawing helpers that go with it (the background under a control, the
// three-dimensional frame, the start-up panel) and the realistic thread swatches.
//
// Every window is dressed by ApplyCaptions (Captions.h), which paints its background and
// colours its controls with the look installed by the main window.
#pragma once

#include <QColor>
#include <QImage>
#include <QStringList>

#include "image/PixelBuffer.h"
#include "model/look/WindowBackground.h"

class QLabel;
class QPalette;
class QWidget;

namespace bw {

struct AppState;

// Makes `state` the look that ApplyCaptions dresses windows with and `mainWindow` the window
// whose background gives the texture average colour; (nullptr, nullptr) removes it.
void InstallLook(AppState* state, QWidget* mainWindow);
AppState* InstalledLook();

// Loads the texture picture of the setting and reads its description file.
void LoadWindowTexture(AppState& s);

// Paints the texture as the window's background (its central widget's for a main window),
// keeps it as the window's background picture and computes the texture average colour. The
// window is painted again whenever it is resized.
void PaintWindowBackground(QWidget* window, AppState& s);
// The background picture last painted for the window (null when it has none).
QImage WindowBackgroundPicture(const QWidget* window);

// The background, text and grey text colours of the controls.
LookColours WindowColours(const AppState& s);

// Gives every control of the window the window colours; labels whose tag holds "*" take the
// grey text colour. Menus keep the system's colours.
void DressControls(QWidget* window, const AppState& s);

// Copies the part of the window's background picture under the rectangle (twips of the
// window's inner area) to `box`, so that the box looks transparent; returns the copy.
QImage CopyBackgroundUnder(QWidget* window, double left, double right, double top, double bottom, QWidget* box,
                           double twipsPerPixel);

// A three-dimensional frame on (left, top)-(right, bottom), pixels: style 1 raised, 2 etched,
// 3 sunken; 16 more for fixed reddish colours. Each line leaves out its end point.
void Draw3DFrame(QImage& target, int left, int top, int right, int bottom, int style, const QPalette& palette);
void Draw3DFrame(QImage& target, int left, int top, int right, int bottom, int style);
// The same on a label's picture or on a window's background picture, which stay drawn.
void Draw3DFrame(QWidget* target, int left, int top, int right, int bottom, int style);

// Paints the start-up panel: the logo with its key colour in the window background colour, the
// welcome text one word a line ("_" joins words), and the rounded outline of the panel.
void DrawWelcomePanel(QLabel* panel, const AppState& s);
// The panel's lines of the welcome text: a word a line, "_" shown as a blank.
QStringList WelcomeLines(const QString& text);

// The realistic swatch of a thread colour (a window colour) from the chosen thread template and
// contrast; null (and the realistic view switched off) when the template cannot be used.
QImage RenderThreadSwatch(AppState& s, WindowColour colour);

}  // namespace bw
