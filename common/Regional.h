#pragma once
// The user's regional settings: the decimal separator and the date and time forms.
// They are read from the system locale on first use; tests set them explicitly.

#include <QChar>
#include <QString>

namespace Common {

struct TRegionalSettings {
    QChar DecimalSeparator = QLatin1Char('.');
    QString ShortDateFormat;  // a QDate format, e.g. "dd.MM.yyyy"
    QString LongTimeFormat;   // a QTime format, e.g. "HH:mm:ss"
};

TRegionalSettings SystemRegionalSettings();
const TRegionalSettings& RegionalSettings();
void SetRegionalSettings(const TRegionalSettings& settings);

QChar DecimalSeparator();
QString CurrentDateText();  // today in the short date form
QString CurrentTimeText();  // now in the long time form

}  // namespace Common
