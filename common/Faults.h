#pragma once
// Faults that end a command: a file that cannot be read or written, or an arithmetic fault
// (overflow, invalid operation) inside a computation. They travel as EFault up to the command
// that was started by the user (the window's general error report shows them in a modal error
// box; the command line prints them). Lines already written to the journal stay there.

#include <QByteArray>
#include <QString>
#include <exception>

namespace Common {

class EFault : public std::exception {
public:
    explicit EFault(const QString& message);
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

}  // namespace Common
