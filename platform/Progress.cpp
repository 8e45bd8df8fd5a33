#include "platform/Progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Dialogs.h"

namespace Platform {

namespace {

// A run that ends this soon is waited for without the event loop, as any short command.
constexpr int QuietWaitMs = 40;
// A run still going after this long shows its progress window.
constexpr int ShowWindowAfterMs = 500;
// How often the window takes the progress and the event loop looks at the run.
constexpr int RefreshMs = 20;

class TProgressWindow : public QDialog {
public:
    TProgressWindow(const QString& caption, std::function<void()> stop, QWidget* parent)
        : QDialog(parent), stop_(std::move(stop)) {
        setObjectName(QStringLiteral("FormProgress"));
        setWindowTitle(caption);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                       Qt::WindowCloseButtonHint);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("ProgressBar1"));
        bar_->setRange(0, 1000);
        bar_->setTextVisible(true);
        cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
        cancel_->setObjectName(QStringLiteral("BtnCancel"));
        cancel_->setDefault(true);
        connect(cancel_, &QPushButton::clicked, this, [this] { StopRun(); });
        auto* buttons = new QHBoxLayout();
        buttons->addStretch(1);
        buttons->addWidget(cancel_);
        buttons->addStretch(1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(bar_);
        layout->addLayout(buttons);
        setFixedWidth(320);
        if (parent != nullptr) {
            adjustSize();
            move(parent->geometry().center() - rect().center());
        }
    }

    void SetPermille(int permille) { bar_->setValue(std::clamp(permille, 0, 1000)); }

    // "Отмена", Escape and the window's close button all ask the run to stop; the window goes
    // when the run has ended.
    void StopRun() {
        cancel_->setEnabled(false);
        if (stop_) stop_();
    }
    void reject() override { StopRun(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        StopRun();
    }

private:
    std::function<void()> stop_;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// While a run goes on, what the user clicks or types reaches only the progress window. Closing
// the main window is not held back: the window asks the run to stop.
class TInputBlocker : public QObject {
public:
    void Allow(QWidget* window) { allowed_ = window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                break;
            default:
                return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            // Window-level events pass on to the widgets, where they are looked at; a shortcut
            // goes to its action or shortcut object directly.
            return event->type() == QEvent::Shortcut;
        }
        const bool inWindow =
            allowed_ != nullptr && (widget == allowed_ || allowed_->isAncestorOf(widget));
        return !inWindow;
    }

private:
    QPointer<QWidget> allowed_;
};

// The run going on and how to stop it.
std::function<void()>* ActiveStop = nullptr;

}  // namespace

void RunInBackground(const TBackgroundRun& run) {
    if (QCoreApplication::instance() == nullptr || ActiveStop != nullptr) {
        run.Work();
        return;
    }
    QElapsedTimer started;
    started.start();
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    std::exception_ptr failure;
    QEventLoop loop;
    std::jthread worker([&] {
        try {
            run.Work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        finishedChanged.notify_all();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        std::unique_lock lock(mutex);
        finishedChanged.wait_for(lock, std::chrono::milliseconds(QuietWaitMs),
                                 [&] { return finished; });
    }
    bool waitInLoop;
    {
        const std::lock_guard lock(mutex);
        waitInLoop = !finished;
    }
    if (waitInLoop) {
        std::function<void()> stop = run.Stop;
        ActiveStop = &stop;
        TInputBlocker blocker;
        QCoreApplication::instance()->installEventFilter(&blocker);
        std::unique_ptr<TProgressWindow> window;
        QTimer refresh;
        refresh.setInterval(RefreshMs);
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            if (!window && started.elapsed() >= ShowWindowAfterMs) {
                window = std::make_unique<TProgressWindow>(run.Caption, stop,
                                                           QApplication::activeWindow());
                blocker.Allow(window.get());
                if (run.Permille) window->SetPermille(run.Permille());
                window->show();
                window->raise();
                window->activateWindow();
                Script::NoteProgressShown(*window);
            } else if (window && run.Permille) {
                window->SetPermille(run.Permille());
            }
        });
        refresh.start();
        loop.exec();
        refresh.stop();
        window.reset();
        QCoreApplication::instance()->removeEventFilter(&blocker);
        ActiveStop = nullptr;
    }
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

bool BackgroundRunActive() {
    return ActiveStop != nullptr;
}

void StopBackgroundRun() {
    if (ActiveStop != nullptr && *ActiveStop) (*ActiveStop)();
}

}  // namespace Platform
