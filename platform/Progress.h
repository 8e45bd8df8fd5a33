#pragma once
// Long computations on a worker thread while the window stays alive. The window keeps painting;
// what the user clicks or types meanwhile goes nowhere. A run still going after half a second
// shows a progress window over the main window, with a bar and the button "Отмена".

#include <QString>
#include <functional>

namespace Platform {

struct TBackgroundRun {
    // The window's caption.
    QString Caption;
    // The computation, called on the worker thread. It must not touch widgets.
    std::function<void()> Work;
    // The share of the work done, 0..1000; called on the main thread.
    std::function<int()> Permille;
    // Asks the computation to end soon ("Отмена", or the main window closing); main thread.
    std::function<void()> Stop;
};

// Runs the computation and returns once it has returned. An exception that left it is raised
// again here, on the calling thread.
void RunInBackground(const TBackgroundRun& run);

// True while a background run is going on.
bool BackgroundRunActive();
// Asks the background run going on, if any, to stop, as its "Отмена" does.
void StopBackgroundRun();

}  // namespace Platform
