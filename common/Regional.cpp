/*
 * Keeps one set of regional settings for the whole process, from which the separator, date and
 * time texts are formed. The first call that touches it, even SetRegionalSettings, fills it from
 * the system locale; a set then replaces it whole. RegionalSettings hands out a reference to that
 * same object, so a kept reference sees later changes.
 */
#include "common/Regional.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace Common {

namespace {

// Qt's long time forms carry the time zone ("t"), which a desktop's own long time form does not.
QString WithoutTimeZone(QString format) {
    // The blank goes with the letter: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QLatin1String(" t"));
    format.remove(QLatin1String("t "));
    return format.trimmed();
}

TRegionalSettings& Current() {
    static TRegionalSettings settings = SystemRegionalSettings();
    return settings;
}

}  // namespace

TRegionalSettings SystemRegionalSettings() {
    const QLocale locale = QLocale::system();
    TRegionalSettings settings;
    const QString point = locale.decimalPoint();
    settings.DecimalSeparator = point.isEmpty() ? QLatin1Char('.') : point.front();
    settings.ShortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    settings.LongTimeFormat = WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    return settings;
}

const TRegionalSettings& RegionalSettings() {
    return Current();
}

void SetRegionalSettings(const TRegionalSettings& settings) {
    Current() = settings;
}

QChar DecimalSeparator() {
    return Current().DecimalSeparator;
}

QString CurrentDateText() {
    return QDate::currentDate().toString(Current().ShortDateFormat);
}

QString CurrentTimeText() {
    return QTime::currentTime().toString(Current().LongTimeFormat);
}

}  // namespace Common
