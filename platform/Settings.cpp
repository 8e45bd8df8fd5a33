/*
 * Keeps one QSettings object for the program, created on first use unless a file was named before.
 */
#include "platform/Settings.h"

#include <QSettings>
#include <memory>

namespace Platform {

namespace {

std::unique_ptr<QSettings>& Current() {
    static std::unique_ptr<QSettings> settings;
    return settings;
}

}  // namespace

QSettings& Settings() {
    std::unique_ptr<QSettings>& settings = Current();
    if (!settings) {
        settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                               QStringLiteral("tablix"), QStringLiteral("tablix"));
    }
    return *settings;
}

void UseSettingsFile(const QString& path) {
    // The old object is destroyed here, so a reference obtained earlier from Settings() must not
    // be used afterwards.
    Current() = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

}  // namespace Platform
