#pragma once

#include <QDialog>

class QLabel;

// A bare frameless dialog that hosts one borrowed widget, with a short tip
// that Escape leaves. It never owns the widget: the caller takes it back
// after exec(). GUI thread only.
class FullDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FullDialog(QWidget *parent = nullptr);

    // Null only forgets the widget; the layout is left as it is.
    void setWidget(QWidget *widget);
    QWidget *widget() const;
    void setTipsText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_widget = nullptr;
    QLabel *m_tipLabel = nullptr;
};
