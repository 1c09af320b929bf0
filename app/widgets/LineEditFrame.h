#pragma once

#include <QFrame>

class IconButton;
class QLineEdit;

// A framed text field: a borderless QLineEdit between an optional head icon
// and a clear button and trailing icon, with a painted border. Return or
// Enter without any modifier drops the focus and reports the text as
// sendAccept. GUI thread only.
class LineEditFrame : public QFrame
{
    Q_OBJECT

public:
    enum BorderType : int {
        NoBorder = 0,
        RoundRect = 1,
        BottomLine = 2,
    };

    explicit LineEditFrame(QWidget* parent = nullptr);
    ~LineEditFrame() override;

    QLineEdit* lineEdit() const;
    IconButton* iconButton() const;
    IconButton* headIcon() const;
    IconButton* clearButton() const;
    QString text() const;
    void setText(const QString& text);
    // False makes the text read-only and hides the trailing icon.
    void setEditEnabled(bool enabled);
    void setBorderType(BorderType type);
    BorderType borderType() const;
    void setIcon(const QString& name, const QString& checkedName = QString());
    void setHeadIcon(const QString& name, const QString& checkedName = QString());
    // Both the trailing and the head icon.
    void setIconSize(const QSize& size);
    void setIconSize(int w, int h);
    void setIconCheckable(bool checkable);
    void setTextColor(const QColor& color);
    void setPlaceholderTextColor(const QColor& color);
    void setClearBtnVisible(bool visible);
    // Each call adds a new case-insensitive completer (at most 6 rows)
    // owned by the frame.
    void setCompleter(const QStringList& list);
    // For a read-only field that shows a path: a text too long for the field
    // is shown elided in the middle, so both ends are whole and no glyph is
    // cut at an edge, and the whole text becomes the tool tip. text() still
    // gives the whole text.
    void setPathDisplay(bool on);
    bool isPathDisplay() const { return m_pathDisplay; }
    // The text as the field shows it (elided or not).
    QString shownText() const;

signals:
    void sendIconClicked();
    void sendHeadIconClicked();
    void sendTextChanged(const QString& text);
    void sendEditingFinished();
    void sendAccept(const QString& text);

public slots:
    virtual void onClearBtnClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QLineEdit* m_lineEdit = nullptr;
    IconButton* m_iconButton = nullptr;
    IconButton* m_headIcon = nullptr;
    IconButton* m_clearButton = nullptr;
    BorderType m_borderType = RoundRect;
    int m_borderRadius = 6;
    QColor m_borderColor = QColor("#BBBBBB");

private:
    void fitPath();

    bool m_pathDisplay = false;
    QString m_fullText;
};
