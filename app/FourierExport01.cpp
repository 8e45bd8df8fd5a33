#include "app/FourierExport01.h"

#include <QStringList>

#include "common/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "workspace/MainData.h"

namespace FourierExport01 {

namespace {

// The method kind of a Fourier series.
constexpr int FourierMethodKind = 2;

}  // namespace

void ExportFourierSpectrum(Platform::TFileDialog& saveDialog) {
    if (MainData::LastMethodKind == FourierMethodKind) {
        ExportSpectrum(saveDialog);
        return;
    }
    Platform::ShowWarning(QStringLiteral("ВНАЧАЛЕ ВЫПОЛНИТЕ АППРОКСИМАЦИЮ\r\nПО МЕТОДУ ФУРЬЕ ..."));
}

void ExportSpectrum(Platform::TFileDialog& saveDialog) {
    // The title and the file name stay as the shared dialog was last left. It opens in the
    // folder of the spectra saved before (the program's own folder is no place for them).
    saveDialog.Kind = Platform::TFileKind::Spectrum;
    saveDialog.Filter = QStringLiteral("Text spectr files (*.txt)|*.TXT");
    if (!Platform::ExecuteFileDialog(saveDialog)) return;
    QString name = saveDialog.FileName;
    if (Platform::ExtractFileExt(name).toUpper() != QLatin1String(".TXT")) {
        name += QStringLiteral(".txt");
    }
    if (Platform::FileExists(name)) {
        const QString question =
            QStringLiteral("ТАКОЙ ФАЙЛ УЖЕ СУЩЕСТВУЕТ! \r\nПЕРЕЗАПИСАТЬ ФАЙЛ : ") +
            Platform::ExtractFileName(name);
        if (!Platform::AskWarningYesNo(question)) return;
    }
    WriteSpectrumFile(name);
}

void WriteSpectrumFile(const QString& name) {
    const QString source = MainData::TabFunFileName.isEmpty()
                               ? QStringLiteral("NoName")
                               : Platform::ExtractFileName(MainData::TabFunFileName);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(MainData::FourierCoeffs.size()) + 1);
    lines.append(QStringLiteral("// Спектр (Cn, Pn) по данным файла : ") + source);
    const QString indent = QStringLiteral("  ");
    for (const Common::TFourierTerm& term : MainData::FourierCoeffs) {
        lines.append(indent + Common::NumberToText(term.Cn) + QLatin1Char('\t') + indent +
                     Common::NumberToText(term.Pn));
    }
    Platform::WriteTextLines(name, lines);
}

}  // namespace FourierExport01
