#pragma once
// Faults that end a command: a file that cannot be read or written, or an arithmetic fault
// (overflow, invalid operation) inside a computation. They travel as EPlatformFault up to the
// command that was started by the user, where the general error report shows them in a modal
// error box. Lines already written to the journal stay there.

#include <QByteArray>
#include <QString>
#include <exception>
#include <new>
#include <utility>

namespace Platform {

class EPlatformFault : public std::exception {
public:
    explicit EPlatformFault(const QString& message);
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

[[noreturn]] void RaiseFault(const QString& message);
[[noreturn]] void RaiseOverflow();          // floating-point overflow
[[noreturn]] void RaiseInvalidOperation();  // invalid floating-point operation

// Rounds an extended value to the double it is stored in. A value that does not fit (or is not a
// number) is a floating-point fault of the computation: it ends the command instead of being
// stored as an infinity or a NaN.
double StoreDouble(long double value);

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
