#pragma once
// Fixture for tests that drive the main window: the form with its dialogs, shown, and a lookup
// of its widgets by object name.

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QString>
#include <QTest>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "app/Application.h"
#include "app/Main.h"
#include "common/SharedTypes.h"
#include "platform/Settings.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace TestSupport {

class TWindowTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        // Every test's window starts as a first session does.
        Platform::Settings().remove(QStringLiteral("Window"));
        form_ = std::make_unique<Main::TFormMain>();
        Application::CreateForms(form_.get());
        form_->show();
    }
    void TearDown() override {
        form_.reset();
        TScriptedTest::TearDown();
    }

    // The form's widget (or action, or menu) of that name; a missing one fails the test.
    template <typename TWidget>
    TWidget* Find(const QString& name) const {
        auto* widget = form_->findChild<TWidget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    template <typename TWidget>
    TWidget* Find(const char* name) const {
        return Find<TWidget>(QLatin1String(name));
    }

    // The table into the workspace and the point grid, in ascending X order as far as the
    // window knows.
    static void SetTable(const std::vector<Common::TPointXY>& table) {
        MainData::TabFun = table;
        MainData::NeedSortFlag = 0;
        GridEditor01::TabFunToGrid();
    }

    std::unique_ptr<Main::TFormMain> form_;
};

// Pictures for docs/screenshots: with TABLIX_SCREENSHOT_DIR set (run under a display, e.g.
// xvfb-run with QT_QPA_PLATFORM=xcb) tests save what they show there; without it, nothing.
inline QString ScreenshotFolder() {
    const char* dir = std::getenv("TABLIX_SCREENSHOT_DIR");
    if (dir == nullptr || *dir == '\0') return {};
    const QString folder = QString::fromLocal8Bit(dir);
    QDir().mkpath(folder);
    return folder;
}
// Saves the picture as <name>.png in the screenshot folder.
inline void SavePicture(const QPixmap& picture, const char* name) {
    const QString folder = ScreenshotFolder();
    if (folder.isEmpty()) return;
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QLatin1String(name) + ".png")));
}
// Saves the whole screen, once the windows on it have painted.
inline void SaveScreen(const char* name) {
    if (ScreenshotFolder().isEmpty()) return;
    QTest::qWait(300);
    SavePicture(QApplication::primaryScreen()->grabWindow(0), name);
}

// Saves the part of the screen the widgets cover, once the windows on it have painted.
inline void SaveScreenOf(std::initializer_list<const QWidget*> widgets, const char* name) {
    if (ScreenshotFolder().isEmpty()) return;
    QTest::qWait(300);
    QRect area;
    for (const QWidget* widget : widgets) area |= widget->frameGeometry();
    SavePicture(QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                          area.height()),
                name);
}

// A window test in the program's own compact font, as the program starts.
class TCompactWindowTest : public TWindowTest {
protected:
    void SetUp() override {
        savedFont_ = QApplication::font();
        QFont font = *savedFont_;
        font.setPointSize(8);
        QApplication::setFont(font);
        TWindowTest::SetUp();
    }
    void TearDown() override {
        TWindowTest::TearDown();
        if (savedFont_) QApplication::setFont(*savedFont_);
    }

private:
    std::optional<QFont> savedFont_;
};

}  // namespace TestSupport
