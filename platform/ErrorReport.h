#pragma once
// The general error report of the window: a fault (Common::EFault: a file that cannot be read or
// written, an arithmetic fault inside a computation) ends the command that was started by the
// user and is shown in a modal error box. Lines already written to the journal stay there.

#include <QString>
#include <new>
#include <utility>

#include "common/Faults.h"

namespace Platform {

// The fault type and its raising, by the names the window's modules use.
using EPlatformFault = Common::EFault;
using Common::RaiseFault;
using Common::RaiseInvalidOperation;
using Common::RaiseOverflow;
using Common::StoreDouble;

// The general error report: a modal error box with the fault's message.
void ShowErrorReport(const QString& message);

// Runs one user command; a fault ends it and is shown by the general error report.
template <typename Command>
void RunCommand(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const EPlatformFault& fault) {
        ShowErrorReport(fault.Message());
    } catch (const std::bad_alloc&) {
        ShowErrorReport(QStringLiteral("Недостаточно памяти для выполнения операции."));
    }
}

}  // namespace Platform
