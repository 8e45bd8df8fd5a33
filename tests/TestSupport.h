#pragma once
// Helpers shared by the tests: regional settings, scripted answers, temporary files.

#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <thread>

#include "common/Regional.h"
#include "platform/Dialogs.h"
#include "workspace/MainData.h"

// Readable QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(QChar c, std::ostream* out) {
    *out << "'" << QString(c).toStdString() << "'";
}
QT_END_NAMESPACE

namespace TestSupport {

// The rows of the method list: the power series in X, 1/X, Exp(X), Ln(X), and Fourier.
namespace MethodRows {
inline constexpr int RowX = 0;
inline constexpr int RowInverse = 1;
inline constexpr int RowExp = 2;
inline constexpr int RowLn = 3;
inline constexpr int RowFourier = 4;
}  // namespace MethodRows

// Whether two doubles are the same to the bit (a NaN equals itself, 0 differs from -0).
inline bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A QString from a UTF-8 literal (the sources are UTF-8; the expected texts are Russian).
inline QString U(const char* text) {
    return QString::fromUtf8(text);
}

// The title as the window shows it: Qt's placeholder "[*]" becomes the mark of unsaved changes
// "*", or nothing.
inline QString ShownTitle(QWidget* window) {
    window->winId();  // the native window, which carries the shown title
    return window->windowHandle()->title();
}

// Types the text into the widget one character at a time, as the keyboard does (also the
// letters QTest cannot name as keys).
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

inline void UseRussianSettings() {
    Common::SetRegionalSettings(
        {QLatin1Char(','), QStringLiteral("dd.MM.yyyy"), QStringLiteral("H:mm:ss")});
}

inline void UseEnglishSettings() {
    Common::SetRegionalSettings(
        {QLatin1Char('.'), QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss AP")});
}

// While it lives, the C library writes and reads numbers with a decimal comma, as under a
// Russian desktop session (Qt takes the C library's locale from the environment). The locale
// is compiled once into a temporary folder; Active() is false when that cannot be done.
class TCommaCLocale {
public:
    TCommaCLocale();
    ~TCommaCLocale();
    TCommaCLocale(const TCommaCLocale&) = delete;
    TCommaCLocale& operator=(const TCommaCLocale&) = delete;
    bool Active() const { return active_; }

private:
    QByteArray previous_;
    bool active_ = false;
};

// The journal lines without the fit report blocks a run writes after its own block: from the
// opening line and the rule line before each report head to the rule line after its end.
QStringList WithoutFitReports(const QStringList& lines);

// The journal's lines without the lines that carry the time (the rule lines of a block's head and
// end), as the batch mode prints them.
QStringList Dateless(const QStringList& lines);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// The text of a Windows-1251 file as the program would read it (for checks of written files).
QString Decode1251(const QByteArray& bytes);
QByteArray Encode1251(const QString& text);

// Makes a named pipe (FIFO) at the path.
void MakeNamedPipe(const QString& path);

// The writer of a named pipe, on a thread of its own: from `after` on, as soon as a reader has
// the pipe open (or is waiting in its open), it writes the bytes and closes the pipe, which also
// frees a reader blocked in opening it. It gives up when it is destroyed first.
class TPipeWriter {
public:
    TPipeWriter(const QString& path, QByteArray bytes, std::chrono::milliseconds after);
    // Whether a reader came, so that the bytes were written.
    bool Wrote() const { return wrote_; }

private:
    std::atomic<bool> wrote_{false};
    std::jthread thread_;
};

// Base fixture: Russian settings, a clean script, a temporary folder.
class TScriptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseRussianSettings();
        Platform::Script::Reset();
        ASSERT_TRUE(temp_.isValid());
    }
    void TearDown() override {
        Platform::Script::SetMessageHook(nullptr);
        Platform::Script::Reset();
    }
    QString TempPath(const QString& name) const { return temp_.filePath(name); }

    QTemporaryDir temp_;
};

// A scripted test that starts and leaves the workspace in its start-up state.
class TWorkspaceTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        MainData::InitWorkspace();
    }
    void TearDown() override {
        MainData::InitWorkspace();
        TScriptedTest::TearDown();
    }
};

}  // namespace TestSupport
