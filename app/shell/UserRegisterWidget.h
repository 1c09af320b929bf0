// Stand-in until the page is built.
#pragma once

#include <QWidget>

class UserRegisterWidget : public QWidget
{
    Q_OBJECT
public:
    explicit UserRegisterWidget(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void sendAccountLogin();
};
