/*
 * Shows reports through ShowError, so scripted mode records them like other boxes.
 */
#include "platform/ErrorReport.h"

#include "platform/Dialogs.h"

namespace Platform {

void ShowErrorReport(const QString& message) {
    ShowError(message);
}

}  // namespace Platform
