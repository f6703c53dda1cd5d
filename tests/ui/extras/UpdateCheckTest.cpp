/*
 * Exercises the update check end to end. Helpers build update lists record by record in their
 * binary layout, and a local HTTP test server serves the list and an installer. Each test calls
 * CheckForUpdates and then reads the prompts recorded by env.prompter, the programs env.desktop
 * was asked to start, the work folder and the shutting-down flag. Window gives the environment a
 * real network object before the main window starts, and points the update server at the test
 * server after that. Prompts are compared as strings: q for a question and m for a message, each
 * followed by its id.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "base/Bytes.h"
#include "base/Folders.h"
#include "model/extras/Network.h"
#include "support/HttpTestServer.h"
#include "support/ui/WindowSupport.h"
#include "ui/extras/UpdateCheck.h"
#include "ui/main/HelpCommands.h"
#include "ui/main/Main.h"

using namespace bw;
using namespace bw::test;

namespace {

// 26 bytes repeated 200 times gives 5200 bytes, which is the size every list record declares.
const QByteArray Installer = QByteArray("#!/bin/sh\necho installing\n").repeated(200);

QByteArray Md5(const QByteArray& bytes) {
    // The digest is written as upper-case hexadecimal, 32 characters long; the lower-case case
    // below expects a mismatch, so the case of the letters matters.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}

void Text16(ByteWriter& w, const QByteArray& t) {
    // A 16-bit length and then the bytes; the cast keeps only the low 16 bits of the length of a
    // longer text.
    w.U16(static_cast<std::uint16_t>(t.size()));
    w.Append(t);
}

struct Offer {
    std::int32_t version;
    QByteArray digest;  // empty: the record carries the size only
};

QByteArray UpdateListOf(const std::vector<Offer>& offers) {
    ByteWriter w;
    // The record count comes first, as a signed 16-bit value.
    w.I16(static_cast<std::int16_t>(offers.size()));
    for (const Offer& o : offers) {
        w.U16(5);
        w.I32(o.version);
        // 4 bytes for the size alone, or 36 when the 32 digest characters follow it.
        w.U16(o.digest.isEmpty() ? 4 : 36);
        w.U32(static_cast<std::uint32_t>(Installer.size()));
        if (!o.digest.isEmpty()) w.Append(o.digest);
        // Each record has four texts: the question in the first test must carry the first text and
        // not the second, and the last two are empty.
        Text16(w, "Faster conversion");
        Text16(w, "Conversion plus rapide");
        Text16(w, "");
        Text16(w, "");
    }
    return w.Bytes();
}

// The main window with its update check pointed at a server on the loopback address.
struct Window {
    HttpTestServer server;
    QtNetwork network{3000};
    WindowEnvironment env;
    std::unique_ptr<Main> main;
    const QString installerName = QStringLiteral("BrindlewaxPic-1.14.00-setup.exe");

    Window() {
        // The network is set before StartMain so that the main window is built with it; the server
        // address is set only after StartMain.
        env.services.network = &network;
        main = env.StartMain();
        env.state.settings.updateServer = server.Address();
    }
    void ServeList(const QByteArray& list) { server.Serve(QStringLiteral("/_updates.dat"), list); }
    void ServeInstaller(const QByteArray& bytes) { server.Serve(QLatin1Char('/') + installerName, bytes); }
    // The message ids shown, questions as "q" + id.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& a : env.prompter.asked) out.push_back((a.question ? "q" : "m") + std::to_string(a.id));
        return out;
    }
    bool Requested(const QString& path) const {
        for (const auto& r : server.requests)
            if (r.path == path) return true;
        return false;
    }
};

using Shown = std::vector<std::string>;

}  // namespace

TEST(UpdateCheck, AVerifiedInstallerIsStartedAndTheProgramQuits) {
    Window w;
    // Two offers are served: the question must name 1.14.00 and the English text, and the digest
    // of the other record does not matter.
    w.ServeList(UpdateListOf({{11200, Md5("old")}, {11400, Md5(Installer)}}));
    w.ServeInstaller(Installer);
    w.env.prompter.answers = {0};  // Yes
    w.main->show();
    QString label;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QLabel* l = w.main->Help().Updates().Label();
        if (!l || l->text() == label) return;
        label = l->text();
        if (qEnvironmentVariableIsSet("BW_SHOT_DIR") && label.contains(QStringLiteral("1.14.00")))
            w.main->grab().save(qEnvironmentVariable("BW_SHOT_DIR") + QStringLiteral("/update-panel.png"));
    });
    watch.start(1);
    w.main->Help().CheckForUpdates(false);

    EXPECT_EQ(w.Shown(), Shown({"q-1"}));
    const QString question = w.env.prompter.asked.at(0).text;
    EXPECT_TRUE(question.contains(QStringLiteral("1.14.00"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("«") + w.installerName + QStringLiteral("»")));
    EXPECT_TRUE(question.contains(QStringLiteral("Faster conversion")));
    EXPECT_FALSE(question.contains(QStringLiteral("Conversion plus rapide")));
    // The installer is expected to be started from the work folder under its own name, and from
    // nowhere else.
    const QString path = w.env.state.folders.Work(w.installerName);
    ASSERT_EQ(w.env.desktop.started, std::vector<QString>{path});
    // The program quit for the installer (its working folder went with it).
    EXPECT_TRUE(w.env.state.shuttingDown);
    // A non-empty label shows that the update panel's label changed at least once during the
    // check.
    EXPECT_FALSE(label.isEmpty());
}

TEST(UpdateCheck, AnInstallerThatFailsItsDigestOrHasNoneIsNeverStarted) {
    struct Case {
        const char* name;
        std::vector<Offer> offers;
    };
    // All three cases yield the question and then m-2: a digest that differs, the right digest in
    // lower case, and a last record with no digest although an earlier one carried one. Afterwards
    // the downloaded file is gone and the panel is hidden.
    const Case cases[] = {
        {"wrong digest", {{11400, Md5("something else")}}},
        {"lower-case digest", {{11400, Md5(Installer).toLower()}}},
        {"no digest, an earlier record had one", {{11350, Md5(Installer)}, {11400, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.ServeList(UpdateListOf(c.offers));
        w.ServeInstaller(Installer);
        w.env.prompter.answers = {0};
        w.main->Help().CheckForUpdates(false);
        EXPECT_EQ(w.Shown(), Shown({"q-1", "m-2"}));
        EXPECT_TRUE(w.env.desktop.started.empty());
        EXPECT_FALSE(w.env.state.shuttingDown);
        EXPECT_FALSE(QFile::exists(w.env.state.folders.Work(w.installerName)));
        EXPECT_TRUE(w.main->Help().Updates().Panel()->isHidden());
    }
}

TEST(UpdateCheck, ByHandEveryFailureIsToldAndAtStartUpNothing) {
    const QByteArray good = UpdateListOf({{11400, Md5(Installer)}});
    struct Case {
        const char* name;
        HttpTestServer::Response list;
        bool serveInstaller;
        Shown byHand;
    };
    // Each case runs by hand and at start-up. At start-up, only a case that reaches the question
    // (byHand starting with q-1) shows anything, and then it shows the same prompts. For example,
    // a missing installer gives q-1 and m-4 both ways, while a 404 list gives m-3 by hand and
    // nothing at start-up.
    const Case cases[] = {
        {"no newer version", {200, UpdateListOf({{11300, Md5(Installer)}, {11250, {}}})}, true, {"m-3"}},
        {"truncated list", {200, good.chopped(5)}, true, {"m-3"}},
        {"list cut by the connection", {200, good.left(10), good.size()}, true, {"m-3"}},
        {"no list on the server", {404, "not here"}, true, {"m-3"}},
        {"no installer on the server", {200, good}, false, {"q-1", "m-4"}},
        // Lists that never end or are far too large are given up as their bytes arrive.
        {"endless list", {200, QByteArray(64 * 1024, 'e'), qint64(1) << 40, 64 * 1024, 2, false, true}, true, {"m-3"}},
        {"list of 5 MB", {200, good + QByteArray(5 * 1024 * 1024, 'x')}, true, {"m-3"}},
    };
    for (const Case& c : cases) {
        for (bool automatic : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (automatic ? " at start-up" : " by hand"));
            Window w;
            w.server.Serve(QStringLiteral("/_updates.dat"), c.list);
            if (c.serveInstaller) w.ServeInstaller(Installer);
            w.env.prompter.answers = {0};
            w.main->Help().CheckForUpdates(automatic);
            const bool offered = c.byHand.front() == "q-1";
            EXPECT_EQ(w.Shown(), automatic && !offered ? Shown() : c.byHand);
            EXPECT_TRUE(w.env.desktop.started.empty());
            // The message about the missing installer must name the installer file.
            if (c.byHand.back() == "m-4") {
                EXPECT_TRUE(w.env.prompter.asked.back().text.contains(w.installerName));
            }
        }
    }
}

TEST(UpdateCheck, AnInstallerFarLargerThanTheListSaysIsGivenUp) {
    Window w;
    w.ServeList(UpdateListOf({{11400, Md5(Installer)}}));
    // The list says a few kilobytes; the server sends 3 MB.
    w.ServeInstaller(Installer + QByteArray(3 * 1024 * 1024, 'x'));
    w.env.prompter.answers = {0};
    w.main->Help().CheckForUpdates(false);
    EXPECT_EQ(w.Shown(), Shown({"q-1", "m-4"}));
    EXPECT_TRUE(w.env.desktop.started.empty());
    EXPECT_FALSE(QFile::exists(w.env.state.folders.Work(w.installerName)));
}

TEST(UpdateCheck, EscapeCancelsTheDownloadQuietly) {
    Window w;
    w.ServeList(UpdateListOf({{11400, Md5(Installer)}}));
    // A slow installer: 100 bytes every 100 ms.
    w.server.Serve(QLatin1Char('/') + w.installerName, HttpTestServer::Response{200, Installer, -1, 100, 100});
    w.env.prompter.answers = {0};
    w.main->show();
    QTimer::singleShot(600, w.main.get(), [&] {
        // Escape goes to the focused widget, or to the main window when no widget has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.main.get();
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    w.main->Help().CheckForUpdates(false);
    // Cancelling adds no message after the question and leaves no partial file behind.
    EXPECT_EQ(w.Shown(), Shown({"q-1"}));
    EXPECT_TRUE(w.env.desktop.started.empty());
    EXPECT_FALSE(QFile::exists(w.env.state.folders.Work(w.installerName)));
    EXPECT_TRUE(w.main->Help().Updates().Panel()->isHidden());
    EXPECT_FALSE(w.env.state.shuttingDown);
}

TEST(UpdateCheck, NoMeansNoDownloadAndAnotherCopyStopsTheCheck) {
    {
        Window w;
        w.ServeList(UpdateListOf({{11400, Md5(Installer)}}));
        w.ServeInstaller(Installer);
        // When the answer is No, the installer's path is never requested from the server.
        w.env.prompter.answers = {1};  // No
        w.main->Help().CheckForUpdates(false);
        EXPECT_EQ(w.Shown(), Shown({"q-1"}));
        EXPECT_FALSE(w.Requested(QLatin1Char('/') + w.installerName));
    }
    {
        Window w;
        w.ServeList(UpdateListOf({{11400, Md5(Installer)}}));
        const QString other = w.env.state.folders.workRoot + QStringLiteral("/other.copy");
        QDir().mkpath(other);
        // While the other folder's lock is claimed, the check stops: with m0 when run by hand, and
        // with no prompt at start-up.
        WorkFolderClaim claim(other + QStringLiteral("/_Running.lock"));
        ASSERT_TRUE(claim.Held());
        w.main->Help().CheckForUpdates(false);
        EXPECT_EQ(w.Shown(), Shown({"m0"}));
        w.env.prompter.asked.clear();
        w.main->Help().CheckForUpdates(true);
        EXPECT_EQ(w.Shown(), Shown());
    }
}

TEST(UpdateCheck, AnInstallerThatCannotStartKeepsTheProgramOpen) {
    Window w;
    w.ServeList(UpdateListOf({{11400, Md5(Installer)}}));
    w.ServeInstaller(Installer);
    w.env.prompter.answers = {0};
    // The desktop refuses to start the installer: m-5 follows the question and the program stays
    // open.
    w.env.desktop.startSucceeds = false;
    w.main->Help().CheckForUpdates(false);
    EXPECT_EQ(w.Shown(), Shown({"q-1", "m-5"}));
    EXPECT_FALSE(w.env.state.shuttingDown);
}

TEST(UpdateCheck, TheFirstActivationChecksOnceWhenTheOptionIsOn) {
    Window w;
    w.ServeList(UpdateListOf({{11400, Md5(Installer)}}));
    w.env.prompter.answers = {1};
    w.main->show();
    QApplication::setActiveWindow(w.main.get());
    // processEvents lets the activation handler run; the second activation must add no prompt, so
    // the check runs only once.
    QApplication::processEvents();
    EXPECT_EQ(w.Shown(), Shown({"q-1"}));
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(w.main.get());
    QApplication::processEvents();
    EXPECT_EQ(w.Shown(), Shown({"q-1"}));
}
