// The batch command and the windows run the same operations: for the same photo and choices,
// `bwpic auto` writes the pattern file that Open picture, Adjust size, Reduce colours, Convert to
// pattern and Save pattern as write, byte for byte; a project it writes starts at the photo.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <random>

#include "support/TestSupport.h"
#include "support/ui/Controls.h"
#include "support/ui/WindowSupport.h"
#include "ui/dialogs/PtnColors.h"
#include "ui/dialogs/PtnConv.h"
#include "ui/dialogs/PtnSize.h"
#include "ui/main/Main.h"

namespace bw::test {
namespace {

// A photo with smooth fields and grain, so that a JPEG of it is lossy everywhere.
QImage GrainyPhoto(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int n = static_cast<int>(random() % 13) - 6;
            image.setPixel(x, y,
                           qRgb(std::clamp(30 + x * 210 / w + n, 0, 255), std::clamp(50 + y * 170 / h + n, 0, 255),
                                std::clamp(220 - (x + y) * 160 / (w + h) + n, 0, 255)));
        }
    return image;
}

TEST(BatchRoad, AutoWritesTheWindowsPatternFileAndAProjectFromThePhoto) {
    WindowEnvironment env;
    auto main = env.StartMain();
    const QString photo = env.Root() + QStringLiteral("/photo.jpg");
    ASSERT_TRUE(GrainyPhoto(1600, 1200).save(photo, "JPG", 90));

    // The windows: 6 % is 96 x 72 stitches, 12 colours, the DMC threads. A photo this much larger
    // than the pattern is where a reduced-scale JPEG decode would change the pixels.
    env.files.answers = {photo};
    Choose(*main, FileOp::OpenPicture);
    ASSERT_EQ(env.state.work.picture.width, 1600);
    env.services.showModal = [](QDialog& d) {
        if (auto* size = dynamic_cast<PtnSize*>(&d)) {
            size->cSld->setValue(6);
            size->cBtn[1]->click();
        } else if (auto* colours = dynamic_cast<PtnColors*>(&d)) {
            colours->cSld->setValue(12);
            colours->cBtn[1]->click();
        } else if (auto* conv = dynamic_cast<PtnConv*>(&d)) {
            for (int i = 0; i < conv->cPal->count(); ++i)
                if (conv->cPal->item(i)->text() == QLatin1String("DMC Stranded Cotton")) conv->cPal->setCurrentRow(i);
            conv->cBtn[1]->click();
        }
        return d.result();
    };
    Choose(*main, ToolsOp::AdjustSize);
    Choose(*main, ToolsOp::ReduceColours);
    Choose(*main, ToolsOp::ConvertToPattern);
    ASSERT_TRUE(env.state.work.pattern.IsConverted());
    const QString windows = env.Root() + QStringLiteral("/windows.uxs");
    env.files.answers = {windows};
    Choose(*main, FileOp::SavePatternAs);

    const QString batch = env.Root() + QStringLiteral("/batch.uxs"),
                  project = env.Root() + QStringLiteral("/batch.bwp");
    const CommandResult r = RunBwpic({QStringLiteral("auto"), photo, batch, QStringLiteral("--max-side=96"),
                                      QStringLiteral("--colours=12"), QStringLiteral("--project"), project});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QByteArray a = ReadFile(windows), b = ReadFile(batch);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b) << "the batch road's pattern file differs from the windows' one";

    // Undo in the windows reaches the photo as opened: the project's first step is the photo.
    env.files.answers = {project};
    Choose(*main, FileOp::ReloadProject);
    ASSERT_TRUE(env.state.work.pattern.IsConverted());
    while (env.state.work.stepCounter > 0) Choose(*main, ToolsOp::Undo);
    EXPECT_EQ(env.state.work.picture.width, 1600);
    EXPECT_EQ(env.state.work.picture.height, 1200);

    // --fast decodes this photo at a reduced scale: the pixels, and so the file, differ.
    const CommandResult fast = RunBwpic({QStringLiteral("auto"), photo, env.Root() + QStringLiteral("/fast.uxs"),
                                         QStringLiteral("--max-side=96"), QStringLiteral("--fast")});
    EXPECT_EQ(fast.code, 0) << fast.err.toStdString();
    EXPECT_NE(ReadFile(env.Root() + QStringLiteral("/fast.uxs")), a);
}

}  // namespace
}  // namespace bw::test
