/*
 * Turns a text into a pixmap: libqrencode computes the module matrix, and each dark module is
 * painted as one filled square on a transparent image.
 */
#include "QRcodeEncode.h"

#include <QImage>
#include <QPainter>

#include <qrencode.h>

QRcodeEncode* QRcodeEncode::getInstance()
{
    // A function-local static is created once, under the compiler's lock.
    static QRcodeEncode* const instance = new QRcodeEncode();
    return instance;
}

QRcodeEncode::QRcodeEncode(QObject* parent) : QObject(parent) {}

void QRcodeEncode::gernerateQRCode(const QString& text, QPixmap& pixmap, int scale)
{
    if (text.isEmpty() || scale < 1)
        return;
    const QByteArray utf8 = text.toUtf8();
    QRcode* code = QRcode_encodeString(utf8.constData(), 2, QR_ECLEVEL_Q, QR_MODE_8, 1);
    if (!code)
        return;
    const int width = qMax(code->width, 1);
    QImage image(width * scale, width * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read for the pixmap.
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // Modules lie row after row, bit 0 telling dark from light. At scale 4 the module x 3, y 2
        // covers pixels 12 to 15 across and 8 to 11 down.
        for (int y = 0; y < code->width; ++y)
            for (int x = 0; x < code->width; ++x)
                if (code->data[y * code->width + x] & 1)
                    painter.drawRect(x * scale, y * scale, scale, scale);
    }
    pixmap = QPixmap::fromImage(image);
    QRcode_free(code);
}
