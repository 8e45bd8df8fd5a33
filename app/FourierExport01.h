#pragma once
// The export of the amplitude-and-phase spectrum of the last Fourier series to a text file read
// by the sibling system Ортис: a header line naming the source table, then one line per term,
// "  " Cn TAB "  " Pn, in Windows-1251 with CR LF.

#include <QString>

namespace Platform {
struct TFileDialog;
}

namespace FourierExport01 {

// The export button: after a Fourier run ExportSpectrum, otherwise a warning.
void ExportFourierSpectrum(Platform::TFileDialog& saveDialog);

// Asks for the file name (.txt is added), confirms overwriting, writes the file.
void ExportSpectrum(Platform::TFileDialog& saveDialog);

// Writes the terms of MainData::FourierCoeffs to the file, replacing it.
void WriteSpectrumFile(const QString& name);

}  // namespace FourierExport01
