#pragma once
// A one-line static text with a settable background colour that reports clicks: the colour
// swatches, the sort indicator and the result texts of the main window.

#include <QLabel>

#include "common/SharedTypes.h"

namespace Platform {

class TStaticText : public QLabel {
    Q_OBJECT

public:
    explicit TStaticText(QWidget* parent = nullptr);

    // Fills the background with the colour (0x00BBGGRR or a system colour, see ToQColor).
    void SetColor(Common::TColor color);
    // The colour last set; the page's own background until one is set.
    Common::TColor Color() const { return color_; }
    bool HasColor() const { return hasColor_; }

    // Sunken border, as the swatches and result texts have.
    void SetSunken(bool sunken);

    // On: the text takes the focus in the window's tab order, shows it with a focus frame, and
    // Space or Enter is a click (for the colour swatches).
    void SetKeyboardClick(bool on);

Q_SIGNALS:
    void Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Common::TColor color_ = Common::clBtnFace;
    bool hasColor_ = false;
    bool pressed_ = false;
};

}  // namespace Platform
