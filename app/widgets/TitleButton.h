#pragma once

#include "IconButton.h"

// The checkable page button of the main window's title bar: filled with the
// accent colour when checked, light grey under the pointer, else bare. GUI
// thread only.
class TitleButton : public IconButton
{
    Q_OBJECT

public:
    explicit TitleButton(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintBackground() override;
};
