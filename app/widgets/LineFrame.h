#pragma once

#include <QFrame>

// A one-pixel separator line in ColorType 13.
class LineFrame : public QFrame
{
    Q_OBJECT

public:
    explicit LineFrame(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);
};
