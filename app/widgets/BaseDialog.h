#pragma once

#include <QDialog>
#include <QPoint>

class BasicPushButton;
class IconButton;
class QFrame;
class QLabel;
class QLayout;
class QScrollArea;

// The frameless modal dialog with the program's title bar (title, close
// button) and button bar (a left button and the default confirm button).
// Subclasses fill the central area and override the button slots; an
// override of onOkBtnClicked that does not call the base keeps the dialog
// open. Callers run it on the stack with exec(). A dialog larger than its
// screen's available geometry opens at the size the screen allows, inside
// that geometry: its central area scrolls where the content needs more room
// than is left, while the title bar and the button bar stay in view. GUI
// thread only.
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
    // The smallest size at which the body shows its content whole, with
    // nothing to scroll.
    QSize unscrolledMinimum() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    IconButton* closeBtn = nullptr;
    QLabel* titleLabel = nullptr;
    // The central area, the scrolled widget of the body.
    QWidget* centralWidget = nullptr;
    QScrollArea* body = nullptr;
    QFrame* bottomFrame = nullptr;
    BasicPushButton* cancelBtn = nullptr;
    BasicPushButton* okBtn = nullptr;
    bool isPressed = false;
    QPoint pressPos;
};
