#pragma once

#include <QDialog>
#include <QPoint>

class BasicPushButton;
class IconButton;
class QFrame;
class QLabel;
class QLayout;

// The frameless modal dialog with the program's title bar (title, close
// button) and button bar (a left button and the default confirm button).
// Subclasses fill the central area and override the button slots; an
// override of onOkBtnClicked that does not call the base keeps the dialog
// open. Callers run it on the stack with exec(). A dialog larger than its
// screen's available geometry opens at the size the screen allows (its
// minimum size permitting), inside that geometry. GUI thread only.
class BaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BaseDialog(const QString& title, QWidget* parent = nullptr);
    explicit BaseDialog(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setCentralLayout(QLayout* layout);
    void setCentralWidget(QWidget* widget);

    void setVisible(bool visible) override;

protected slots:
    virtual void onCloseBtnClicked();
    virtual void onCancelBtnClicked();
    virtual void onOkBtnClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    IconButton* closeBtn = nullptr;
    QLabel* titleLabel = nullptr;
    QWidget* centralWidget = nullptr;
    QFrame* bottomFrame = nullptr;
    BasicPushButton* cancelBtn = nullptr;
    BasicPushButton* okBtn = nullptr;
    bool isPressed = false;
    QPoint pressPos;
};
