#pragma once
// An image control: a widget that shows an off-screen picture. Drawing goes into Picture();
// whoever draws calls update() and the widget shows the picture on its next paint. The picture
// may hold more pixels than the widget's size (its device pixel ratio, for a screen of higher
// pixel density); when the widget comes to a screen whose density the picture does not have,
// DensityChanged is called before the picture is shown, to paint it again.

#include <QImage>
#include <QWidget>
#include <functional>

namespace Platform {

class TImageControl : public QWidget {
    Q_OBJECT

public:
    explicit TImageControl(QWidget* parent = nullptr);

    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }

    std::function<void()> DensityChanged;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace Platform
