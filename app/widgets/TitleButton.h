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

    // Compact, the button shows its icon alone, its text as the tool tip:
    // the title bar of a narrow window gives way so.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The button's width with its text, and compact.
    int fullWidth() const { return m_fullWidth; }
    static int compactWidth();

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintBackground() override;

private:
    QString m_fullText;
    int m_fullWidth = 140;
    bool m_compact = false;
};
