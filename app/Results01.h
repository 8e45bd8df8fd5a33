#pragma once
// What the window gives of the last run for a report: the coefficient grid in full or rounded
// («Показывать»), the results copied as text, CSV, LaTeX or Markdown («Копировать результаты
// как»), and quantities derived from the coefficients («Производная величина»), written to the
// journal.

#include <QString>

#include "engine/ResultTables01.h"

class QComboBox;
class QWidget;

namespace Results01 {

// Binds the box «Показывать» beside the coefficient grid: «полные значения», «для отчета».
void BindKoeffShowBox(QComboBox* box);
// The user chose in it.
void KoeffShowChosen();

// The results of the last run in the form; empty without one.
QString LastResultsText(ResultTables01::TForm form);
// Copies them to the clipboard; nothing without a result.
void CopyResultsAs(ResultTables01::TForm form);

// «Производная величина»: asks for "NAME = EXPRESSION" (or the expression alone, which then
// names itself) and derives it.
void AskDerivedQuantity(QWidget* parent);
// Derives the quantity of the text from the last least-squares run and writes its journal block.
// A fault (no such run, an unknown name, a syntax error, ...) is shown in a warning box that
// names it, and nothing is written. True when the block was written.
bool DeriveQuantity(const QString& text);

}  // namespace Results01
