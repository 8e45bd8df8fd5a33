// Saving a plot: the picture as the screen shows it (JPEG, Windows bitmap), the picture at a
// chosen resolution (PNG), or the drawing on a vector page (SVG, PDF).

#include <QBuffer>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/ImageControl.h"
#include "platform/TextFiles.h"
#include "plot/GraphXYv02.h"

namespace GraphXYv02 {

namespace {

// JPEG quality on the usual 0..100 scale.
constexpr int JpegQuality = 90;
// Resolutions a PNG file may be asked for, in dots per inch.
constexpr int LowestDpi = 1;
constexpr int HighestDpi = 2400;
// Points (of a PDF page) per inch.
constexpr double PointsPerInch = 72.0;
constexpr double MetresPerInch = 0.0254;
constexpr double CentimetresPerInch = 2.54;

QByteArray EncodeBitmap(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
        Platform::RaiseFault(QStringLiteral("Не удалось записать рисунок как bmp: ") +
                             writer.errorString());
    }
    return bytes;
}

// libjpeg reports a failure through error_exit, which must not return: it jumps back to the
// encoder below, which raises the fault in ordinary code.
struct TJpegError {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<TJpegError*>(info->err);
    (*info->err->format_message)(info, error->Message);
    std::longjmp(error->Return, 1);
}

// A baseline full-colour JPEG of the whole picture at quality 90, otherwise with the encoder's
// standard settings. Everything that lives across the jump is made before setjmp.
QByteArray EncodeJpeg(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    TJpegError error{};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = JpegErrorExit;
    if (setjmp(error.Return) != 0) {
        // The output buffer, if libjpeg had one, stays with it: it cannot be reached safely
        // after a failure inside the encoder (which only an exhausted memory brings about).
        jpeg_destroy_compress(&info);
        Platform::RaiseFault(QStringLiteral("Не удалось сжать рисунок в формат JPEG: ") +
                             QString::fromLocal8Bit(error.Message));
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output, &outputSize);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    struct TFreeOutput {
        unsigned char* Buffer;
        ~TFreeOutput() { std::free(Buffer); }
    } freeOutput{output};
    return QByteArray(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
}

QByteArray EncodePng(QImage picture, int dpi) {
    const int dotsPerMetre = static_cast<int>(dpi / MetresPerInch + 0.5);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture)) {
        Platform::RaiseFault(QStringLiteral("Не удалось записать рисунок как png: ") +
                             writer.errorString());
    }
    return bytes;
}

}  // namespace

void TGraphXY::SaveToImageFile(const QString& FileName, QChar Kind) {
    if (!HasControls()) return;
    const QString folder = Platform::ExtractFilePath(FileName);
    const QString name = Platform::ExtractFileName(FileName);
    // A name of nothing but an extension (or of nothing at all) gives no file.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) return;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = folder + (dot < 0 ? name : name.left(dot));
    const QChar kind = Kind.toUpper();
    if (kind == QLatin1Char('B')) {
        SavePicture(base + QStringLiteral(".bmp"), TPictureFormat::Bitmap);
    } else if (kind == QLatin1Char('J')) {
        SavePicture(base + QStringLiteral(".jpg"), TPictureFormat::Jpeg);
    }
}

void TGraphXY::SavePicture(const QString& FileName, TPictureFormat Format, int Dpi,
                           QSizeF Centimetres) {
    if (!HasControls()) return;
    // A figure of a chosen size is laid out on a picture of that size, the screen's own
    // picture and scale staying as they are.
    const bool sized = Centimetres.isValid() && !Centimetres.isEmpty() &&
                       Format != TPictureFormat::Jpeg && Format != TPictureFormat::Bitmap;
    struct TScreenSize {
        explicit TScreenSize(TGraphXY& plot) : Plot(plot) {}
        TGraphXY& Plot;
        bool Kept = false;
        QSize Picture;
        std::uint16_t Width = 0;
        std::uint16_t Height = 0;
        double ScaleX = 0;
        double ScaleY = 0;
        void Keep() {
            Picture = Plot.pictureSize_;
            Width = Plot.PlotWidth;
            Height = Plot.PlotHeight;
            ScaleX = Plot.ScaleX;
            ScaleY = Plot.ScaleY;
            Kept = true;
        }
        ~TScreenSize() {
            if (!Kept) return;
            Plot.pictureSize_ = Picture;
            Plot.PlotWidth = Width;
            Plot.PlotHeight = Height;
            Plot.ScaleX = ScaleX;
            Plot.ScaleY = ScaleY;
        }
    } screen(*this);
    QSize pixels;
    if (sized) {
        screen.Keep();
        const double unitsPerCentimetre = ScreenDpi / CentimetresPerInch;
        SetPictureSize(QSize(std::max(1, qRound(Centimetres.width() * unitsPerCentimetre)),
                             std::max(1, qRound(Centimetres.height() * unitsPerCentimetre))));
        const double dotsPerCentimetre = std::clamp(Dpi, LowestDpi, HighestDpi) / CentimetresPerInch;
        pixels = QSize(qRound(Centimetres.width() * dotsPerCentimetre),
                       qRound(Centimetres.height() * dotsPerCentimetre));
    }
    QByteArray bytes;
    switch (Format) {
        case TPictureFormat::Jpeg:
            bytes = EncodeJpeg(PictureAt(1.0, false));
            break;
        case TPictureFormat::Bitmap:
            bytes = EncodeBitmap(PictureAt(1.0, false));
            break;
        case TPictureFormat::Png: {
            const int dpi = std::clamp(Dpi, LowestDpi, HighestDpi);
            bytes = EncodePng(PictureAt(static_cast<double>(dpi) / ScreenDpi, true, pixels), dpi);
            break;
        }
        case TPictureFormat::Svg: {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(pictureSize_);
            generator.setViewBox(QRect(QPoint(0, 0), pictureSize_));
            generator.setResolution(ScreenDpi);
            // The generator writes the title into the file as it is given.
            generator.setTitle(FigureText(DocumentTitle()).toHtmlEscaped());
            QPainter painter(&generator);
            PaintOnto(painter, true);
            painter.end();
            break;
        }
        case TPictureFormat::Pdf: {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(ScreenDpi);
            const QSizeF points = sized ? Centimetres * (PointsPerInch / CentimetresPerInch)
                                        : QSizeF(pictureSize_) * (PointsPerInch / ScreenDpi);
            writer.setPageLayout(
                QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF()));
            writer.setTitle(DocumentTitle());
            writer.setCreator(Platform::ApplicationTitle());
            QPainter painter(&writer);
            PaintOnto(painter, true);
            painter.end();
            break;
        }
    }
    Platform::WriteBinaryFile(FileName, bytes);
}

QString TGraphXY::DocumentTitle() const {
    return report_.On && !report_.Title.isEmpty() ? report_.Title : Caption;
}

QImage TGraphXY::PictureAt(double pixelRatio, bool exact, QSize pixels) {
    const QImage& screen = Image->Picture();
    if (!exact && pixelRatio == 1.0 && screen.devicePixelRatio() == 1.0) return screen;
    if (!pixels.isValid()) {
        pixels = QSize(qRound(pictureSize_.width() * pixelRatio),
                       qRound(pictureSize_.height() * pixelRatio));
    }
    QImage picture(pixels, QImage::Format_RGB32);
    if (picture.isNull()) throw std::bad_alloc();
    picture.setDevicePixelRatio(pixelRatio);
    // Also the pixels a fraction of a unit beyond the last whole one.
    picture.fill(Platform::ToQColor(BackColor));
    QPainter painter(&picture);
    PaintOnto(painter, exact);
    painter.end();
    picture.setDevicePixelRatio(1.0);
    return picture;
}

}  // namespace GraphXYv02
