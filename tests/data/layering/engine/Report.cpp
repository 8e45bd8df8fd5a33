// A numeric file that writes to the journal without including it.
void Report() {
    Report01::AddErrorLine(QString());
}
