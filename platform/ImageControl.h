#pragma once
// An image control: a widget that shows an off-screen picture. Drawing goes into Picture();
// whoever draws calls update() and the widget shows the picture on its next paint.

#include <QImage>
#include <QWidget>

namespace Platform {

class TImageControl : public QWidget {
    Q_OBJECT

public:
    explicit TImageControl(QWidget* parent = nullptr);

    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace Platform
