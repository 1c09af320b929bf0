#ifndef WARDEYE_QRCODEENCODE_H
#define WARDEYE_QRCODEENCODE_H

#include <QObject>
#include <QPixmap>
#include <QString>

// Draws QR codes. A singleton created on the first getInstance() (from any
// thread) and never deleted; drawing is for the GUI thread, as pixmaps are.
class QRcodeEncode : public QObject
{
    Q_OBJECT
public:
    static QRcodeEncode* getInstance();

    // The UTF-8 of `text` as a QR code (version 2 or the smallest larger one
    // that holds it, error correction Q), `scale` pixels per module, dark
    // modules black, light ones transparent, no quiet zone. An empty text or
    // one that cannot be encoded leaves `pixmap` unchanged.
    void gernerateQRCode(const QString& text, QPixmap& pixmap, int scale);

private:
    explicit QRcodeEncode(QObject* parent = nullptr);
};

#endif // WARDEYE_QRCODEENCODE_H
