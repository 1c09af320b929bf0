#pragma once

#include <QDialog>

class IconLabel;

// One picture in a frameless pop-up (a click outside closes it), never
// larger than the primary screen. GUI thread only.
class ImageShowDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImageShowDialog(QWidget *parent = nullptr);

    void setImage(const QPixmap &pixmap);

    // Shows the picture modally; returns exec()'s result.
    static int showImage(const QPixmap &pixmap, QWidget *parent = nullptr);

private:
    IconLabel *m_imageLabel = nullptr;
};
