#include "TestSupport.h"

#include <QFile>

#include "platform/TextFiles.h"

namespace TestSupport {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString Decode1251(const QByteArray& bytes) {
    return Platform::DecodeWindows1251(bytes);
}

QByteArray Encode1251(const QString& text) {
    return Platform::EncodeWindows1251(text);
}

}  // namespace TestSupport
