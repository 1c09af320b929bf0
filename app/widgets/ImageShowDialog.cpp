/*
 * Wraps one IconLabel in a margin-free pop-up sized to its picture. showImage keeps the dialog on
 * the stack, so it lives just as long as exec() runs.
 */
#include "ImageShowDialog.h"

#include "IconLabel.h"
#include "ScreenFit.h"

#include <QScreen>
#include <QVBoxLayout>

ImageShowDialog::ImageShowDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_imageLabel = new IconLabel(QString(), this);
    m_imageLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addWidget(m_imageLabel, 1);
}

void ImageShowDialog::setImage(const QPixmap& pixmap)
{
    // No larger than the screen it opens on: its parent's.
    if (QScreen* screen = ScreenFit::screenOf(this))
        setMaximumSize(screen->geometry().size());
    // Comes after the maximum is set, which then bounds it: a 4000 x 3000 picture on a 1920 x 1080
    // screen gives a 1920 x 1080 dialog.
    resize(pixmap.size());
    m_imageLabel->setPixmap(pixmap);
}

int ImageShowDialog::showImage(const QPixmap& pixmap, QWidget* parent)
{
    ImageShowDialog dialog(parent);
    dialog.setImage(pixmap);
    return dialog.exec();
}
