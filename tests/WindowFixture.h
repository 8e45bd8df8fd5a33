#pragma once
// Fixture for tests that drive the main window: the form with its dialogs, shown, and a lookup
// of its widgets by object name.

#include <QString>
#include <memory>

#include "TestSupport.h"
#include "app/Application.h"
#include "app/Main.h"

namespace TestSupport {

class TWindowTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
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

    std::unique_ptr<Main::TFormMain> form_;
};

}  // namespace TestSupport
