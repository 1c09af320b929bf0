// Stand-in until the page is built.
#pragma once

#include <QWidget>

class QrLoginWidget : public QWidget
{
    Q_OBJECT
public:
    explicit QrLoginWidget(QWidget* parent = nullptr) : QWidget(parent) {}
    void initData() {}

signals:
    void sendRegister();
    void sendAccountLogin();
};
